/*
 * Turns objects into JSON text and back, and checks the round trip, the handling of null, the
 * exact text, the errors and the class registry. STORAGE writes indented text with type names and
 * without null members, while a default serializer writes compact text with nulls and without type
 * names. Type names are resolved through the registry, so RegisterSerialJsonTypes has to run
 * before the tests. A failure arrives as a SerialError, whose path tells where in the data it
 * happened and whose reason tells why.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/serial/json_serializer.h"
#include "serial_test_types.h"

namespace serial_tests {

namespace {

// A derived class that nobody registered.
struct Triangle : Shape {};

// Registered under a module of its own.
struct Marker {
  // An empty description is enough, since the marker is only looked up by its name and module.
  static void DescribeFields(engine::FieldBuilder<Marker>&) {}
};

// The dynamic type of a held shape; typeid of a dereferenced smart pointer would be an
// operand with side effects.
const std::type_info& HeldType(const Shape& shape) { return typeid(shape); }

// Returns a pointer to T itself, so a caller can set members of the derived class before storing
// the object as a Shape.
template <class T>
std::shared_ptr<T> Make(const std::string& name) {
  auto shape = std::make_shared<T>();
  shape->m_name = name;
  return shape;
}

// Builds one drawing that covers the hard cases together: derived objects behind base pointers, an
// object nested in another, a null element, both kinds of map key and a collection behind an
// interface. m_spare stays null. Tests rely on the values and positions, so a change here has to
// be carried into their expectations.
Drawing FullDrawing() {
  Drawing drawing;
  drawing.m_version = 3;
  auto circle = Make<Circle>("sun");
  circle->m_radius = 2.5f;
  drawing.m_main = circle;
  auto square = Make<Square>("box");
  square->m_inner = Make<Circle>("dot");
  // The positions matter: 1 is a plain Shape that needs no type name, 2 is null, and 3 is the
  // circle whose size the test of non-finite numbers overwrites.
  drawing.m_shapes = {square, Make<Shape>("plain"), nullptr, Make<Circle>("moon")};
  drawing.m_counts = {{"b", 2}, {"a", 1}};
  drawing.m_labels = {{10, "ten"}, {2, "two"}};
  drawing.m_layer = 4;
  auto scores = std::make_shared<Scores>();
  scores->assign({5, 6, 7});
  drawing.m_scores = scores;
  return drawing;
}

// Shared by the tests and const, so no test can change the settings for the next.
const serial::JsonSerializer STORAGE(serial::Settings::Storage());

TEST(SerialRoundTrip, DerivedObjectsInBaseMembersListsAndCollectionsComeBackAsTheirClasses) {
  const std::string text = STORAGE.Serialize(FullDrawing());
  const auto copy = STORAGE.Deserialize<Drawing>(text);

  EXPECT_EQ(copy.m_version, 3);
  auto* main = dynamic_cast<Circle*>(copy.m_main.get());
  // A null here would mean the object came back as a plain Shape. ASSERT stops the test before the
  // pointer is used.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->m_name, "sun");
  EXPECT_FLOAT_EQ(main->m_radius, 2.5f);

  ASSERT_EQ(copy.m_shapes.size(), 4u);
  auto* square = dynamic_cast<Square*>(copy.m_shapes[0].get());
  ASSERT_NE(square, nullptr);
  EXPECT_NE(dynamic_cast<Circle*>(square->m_inner.get()), nullptr);
  // The exact class is compared, because a dynamic_cast to Shape would also accept a Circle.
  EXPECT_EQ(HeldType(*copy.m_shapes[1]), typeid(Shape));
  EXPECT_EQ(copy.m_shapes[2], nullptr);
  // A cast to a reference throws when the class is wrong, so this line needs no null check before
  // it.
  EXPECT_EQ(dynamic_cast<Circle&>(*copy.m_shapes[3]).m_name, "moon");

  EXPECT_EQ(copy.m_counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(copy.m_labels, (std::map<int, std::string>{{2, "two"}, {10, "ten"}}));
  EXPECT_EQ(copy.m_layer, 4);
  ASSERT_NE(dynamic_cast<Scores*>(copy.m_scores.get()), nullptr);
  EXPECT_EQ(copy.m_scores->Total(), 18);

  // Catches what the checks above leave out, such as m_size: a member lost in reading would fall
  // back to its default and alter the text wherever the two differ.
  EXPECT_EQ(STORAGE.Serialize(copy), text) << "a second round gives the same text";
}

TEST(SerialRoundTrip, TypeNamesStandWhereTheRunTimeClassDiffersAndNowhereElse) {
  const engine::Json json = STORAGE.ToJson(FullDrawing());
  EXPECT_FALSE(json.contains("$type")) << "the top level carries none";
  EXPECT_EQ(json["m_main"].begin().key(), "$type") << "\"$type\" comes first";
  EXPECT_EQ(json["m_main"]["$type"], "SerialTests.Circle, wingline");
  EXPECT_EQ(json["m_shapes"][0]["$type"], "SerialTests.Square, wingline");
  EXPECT_FALSE(json["m_shapes"][1].contains("$type")) << "a Shape where a Shape is declared";
  EXPECT_EQ(json["m_shapes"][2], nullptr) << "null elements stay";
  // A JSON array has no place for a type name, so a collection behind an interface is wrapped in
  // an object with its elements under "$values".
  EXPECT_EQ(json["m_scores"],
            engine::Json::parse(R"({"$type": "SerialTests.Scores, wingline", "$values": [5, 6, 7]})"));
}

TEST(SerialRoundTrip, TheTopLevelIsWrittenAsItsRunTimeClassAndReadAsTheClassAsked) {
  // Declared as Shape and holding a Circle: m_radius in the text shows that the run-time class was
  // written. With no "$type" at the top, the reader has to be told the class.
  std::shared_ptr<Shape> shape = Make<Circle>("top");
  const std::string text = STORAGE.Serialize(shape);
  EXPECT_EQ(text.find("$type"), std::string::npos);
  EXPECT_NE(text.find("m_radius"), std::string::npos);

  const auto fresh = STORAGE.DeserializeAs<Shape>(text, typeid(Circle));
  ASSERT_NE(dynamic_cast<Circle*>(fresh.get()), nullptr);
  EXPECT_EQ(fresh->m_name, "top");
  // The same text read as a Shape gives a plain Shape; m_radius is then a member the class does
  // not describe and is passed over.
  EXPECT_EQ(HeldType(*STORAGE.DeserializeAs<Shape>(text, typeid(Shape))), typeid(Shape));
}

TEST(SerialRoundTrip, NoContentGivesNullForObjectsAndAnErrorForValues) {
  // Blank text and the word null both count as no value. A pointer becomes null and an optional
  // becomes empty, but an int has no such state, so reading one throws.
  EXPECT_EQ(STORAGE.DeserializeAs<Shape>("", typeid(Circle)), nullptr);
  EXPECT_EQ(STORAGE.DeserializeAs<Shape>(" null ", typeid(Circle)), nullptr);
  EXPECT_EQ(STORAGE.Deserialize<std::shared_ptr<Drawing>>(" \n"), nullptr);
  EXPECT_FALSE(STORAGE.Deserialize<std::optional<int>>(""));
  EXPECT_THROW(STORAGE.Deserialize<int>(""), serial::SerialError);
}

TEST(SerialNulls, NullMembersAreLeftOutWhenWritingAndUnassignedWhenReading) {
  Drawing drawing;
  drawing.m_main = nullptr;
  const engine::Json json = STORAGE.ToJson(drawing);
  for (const char* member : {"m_main", "m_layer", "m_scores", "m_spare"}) EXPECT_FALSE(json.contains(member)) << member;
  // An empty list is a value, not a null, and is therefore written.
  EXPECT_TRUE(json.contains("m_shapes"));

  const auto read = STORAGE.Deserialize<Drawing>(R"({"m_version": null, "m_main": null, "m_layer": null})");
  // The null leaves the 7 from the member's initialiser untouched instead of setting 0.
  EXPECT_EQ(read.m_version, 7);
  EXPECT_NE(read.m_main, nullptr) << "null leaves the constructed object in place";
}

TEST(SerialNulls, DefaultSettingsWriteNullsAndNoTypeNames) {
  Drawing drawing;
  drawing.m_main = Make<Circle>("c");
  const engine::Json json = serial::JsonSerializer().ToJson(drawing);
  EXPECT_EQ(json["m_spare"], nullptr);
  EXPECT_EQ(json["m_layer"], nullptr);
  EXPECT_FALSE(json["m_main"].contains("$type"));
  // The members of the run-time class are written even without its name, so this text alone does
  // not tell a reader which class it came from.
  EXPECT_TRUE(json["m_main"].contains("m_radius")) << "the run-time class's members";
}

TEST(SerialText, ASmallObjectIsIndentedByTwoBlanks) {
  Square square;
  square.m_name = "box";
  square.m_size = 2.0f;
  auto inner = Make<Circle>("dot");
  inner->m_radius = 0.5f;
  square.m_inner = inner;
  // Members come in the order of the Add calls in DescribeFields, not by alphabet. Whole floats
  // keep their ".0", so m_size reads 2.0 while the integer m_corners reads 4.
  EXPECT_EQ(STORAGE.Serialize(square),
            "{\n"
            "  \"m_name\": \"box\",\n"
            "  \"m_size\": 2.0,\n"
            "  \"m_corners\": 4,\n"
            "  \"m_inner\": {\n"
            "    \"$type\": \"SerialTests.Circle, wingline\",\n"
            "    \"m_name\": \"dot\",\n"
            "    \"m_size\": 1.0,\n"
            "    \"m_radius\": 0.5\n"
            "  }\n"
            "}");
}

// A process locale that writes a comma as the decimal separator.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SerialText, CompactDefaultTextOfSingleValuesUsesAPointWhateverTheLocale) {
  // The new locale takes ownership of the facet, so nothing has to delete it. It differs from the
  // classic one only in number punctuation. The previous locale is kept because the change holds
  // for the whole process.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const serial::JsonSerializer compact;
  EXPECT_EQ(compact.Serialize(3.0f), "3.0");
  EXPECT_EQ(compact.Serialize(0.25f), "0.25");
  // The float is written with the fewest digits that read back as the same float. Widened to
  // double first, it would show digits such as 0.10000000149.
  EXPECT_EQ(compact.Serialize(0.1f), "0.1");
  EXPECT_EQ(compact.Serialize(-1.5e20f), "-1.5e+20");
  EXPECT_EQ(compact.Serialize(2.0), "2.0");
  EXPECT_EQ(compact.Serialize(30), "30");
  EXPECT_EQ(compact.Serialize(true), "true");
  EXPECT_EQ(compact.Serialize(std::string("a \"b\"")), "\"a \\\"b\\\"\"");
  EXPECT_EQ(compact.Serialize(std::optional<int>()), "null");
  EXPECT_EQ(compact.Serialize(std::shared_ptr<Shape>()), "null");
  EXPECT_EQ(compact.Serialize(Make<Shape>("s")), R"({"m_name":"s","m_size":1.0})");
  EXPECT_FLOAT_EQ(compact.Deserialize<float>("0.75"), 0.75f);
  // A failed EXPECT does not leave the function, so this line is still reached. A failed ASSERT
  // above would return early and leave the comma in place for later tests.
  std::locale::global(previous);
}

// JSON has no number for them, and null would read back as no value: writing one is
// an error that names the value, whatever else the text holds.
TEST(SerialText, ANumberThatIsNotFiniteIsNeverWritten) {
  struct Case {
    float value;
    const char* reason;
  };
  for (const Case& c : {Case{std::numeric_limits<float>::quiet_NaN(), "the number NaN has no JSON form"},
                        Case{std::numeric_limits<float>::infinity(), "the number infinity has no JSON form"},
                        Case{-std::numeric_limits<float>::infinity(), "the number -infinity has no JSON form"}}) {
    SCOPED_TRACE(c.reason);
    Drawing drawing = FullDrawing();
    // Index 3 is the circle named "moon", which gives the path "$.m_shapes[3].m_size" expected
    // below. The drawing is built anew for each value.
    drawing.m_shapes[3]->m_size = c.value;
    // Both settings are tried, since neither the one that omits nulls nor the one that writes them
    // may let the value through.
    for (const serial::JsonSerializer& serializer : {STORAGE, serial::JsonSerializer()}) {
      try {
        serializer.Serialize(drawing);
        // Reached only when nothing was thrown. An exception of another type passes the catch and
        // fails the test as well.
        ADD_FAILURE() << "no error";
      } catch (const serial::SerialError& e) {
        EXPECT_EQ(e.Path(), "$.m_shapes[3].m_size");
        EXPECT_EQ(e.Reason(), c.reason);
      }
    }
    try {
      // A value with no object around it has the bare root "$" as its path.
      serial::JsonSerializer().Serialize(c.value);
      ADD_FAILURE() << "no error";
    } catch (const serial::SerialError& e) {
      EXPECT_EQ(e.Path(), "$");
      EXPECT_EQ(e.Reason(), c.reason);
    }
  }
}

TEST(SerialReading, MembersTheClassDoesNotDescribeAreIgnored) {
  // Unknown members are skipped together with whatever they hold, here a whole array, and the
  // members after them are still read.
  const auto read = STORAGE.Deserialize<Drawing>(R"({"m_old": [1, 2], "m_version": 9, "m_main": {"m_gone": true}})");
  EXPECT_EQ(read.m_version, 9);
  EXPECT_EQ(HeldType(*read.m_main), typeid(Shape));
}

// Hands out circles that already carry a radius, as a container would inject one.
class CircleMaker : public serial::IObjectCreator {
 public:
  // Null means that this creator declines and the serializer builds the object itself. The result
  // is an untyped pointer, so it has to point to an object of exactly the class asked for.
  // Converting from shared_ptr<Circle> keeps the right deleter.
  std::shared_ptr<void> Create(const serial::ClassInfo& cls) override {
    if (cls.type != typeid(Circle)) return nullptr;
    ++made;
    auto circle = std::make_shared<Circle>();
    circle->m_radius = 9.0f;
    return circle;
  }
  int made = 0;
};

TEST(SerialReading, ObjectCreatorsMakeTheObjectsOfTheirClassesAndTheTextFillsThem) {
  // The test keeps its own pointer to the maker so that it can read the count after the serializer
  // has used it.
  auto maker = std::make_shared<CircleMaker>();
  serial::Settings settings = serial::Settings::Storage();
  settings.creators.push_back(maker);
  const serial::JsonSerializer reader(settings);
  const auto read = reader.Deserialize<Drawing>(
      R"({"m_main": {"$type": "SerialTests.Circle, wingline", "m_name": "made"}, "m_shapes": [{"m_name": "plain"}]})");
  EXPECT_EQ(maker->made, 1);
  const auto& circle = dynamic_cast<const Circle&>(*read.m_main);
  EXPECT_EQ(circle.m_name, "made");
  // The text names no radius, so the creator's 9 must survive the filling, while m_name is taken
  // from the text.
  EXPECT_FLOAT_EQ(circle.m_radius, 9.0f);
  EXPECT_EQ(HeldType(*read.m_shapes.at(0)), typeid(Shape));
}

TEST(SerialErrors, EachReadingErrorNamesThePathOfTheOffendingValue) {
  // In a path a field is written as .name, a list element as [2] and a map entry as ['b']. A wrong
  // "$type" is reported at the object that holds it. For broken JSON the path leads to the value
  // being read: "tru" fails inside m_name, while the stray comma fails in m_counts itself, because
  // no new key had begun. 1e999 is too large for a double and counts as broken too.
  struct Case {
    const char* text;
    const char* path;
    const char* reason;  // a part of the reason
  };
  const std::vector<Case> cases = {
      {R"({"m_shapes": [{}, {}, {"$type": "SerialTests.Hexagon, wingline"}]})", "$.m_shapes[2]",
       "unknown \"$type\" 'SerialTests.Hexagon, wingline'"},
      {R"({"m_shapes": [{"m_name": 5}]})", "$.m_shapes[0].m_name", "expected a text, got an integer"},
      {R"({"m_main": {"$type": "SerialTests.Square, wingline", "m_inner": {"m_size": "big"}}})",
       "$.m_main.m_inner.m_size", "expected a number"},
      {R"({"m_counts": {"a": 1, "b": "two"}})", "$.m_counts['b']", "expected an integer"},
      {R"({"m_labels": {"x": "ten"}})", "$.m_labels['x']", "not an integer"},
      {R"({"m_version": [7]})", "$.m_version", "expected an integer, got an array"},
      {R"({"m_main": {"$type": 5}})", "$.m_main", "\"$type\" must be a text"},
      {R"({"m_main": {"$type": "SerialTests.Scores, wingline", "$values": []}})", "$.m_main",
       "'SerialTests.Scores, wingline' is not a kind of 'SerialTests.Shape, wingline'"},
      {R"({"m_scores": {"$type": "SerialTests.Scores, wingline"}})", "$.m_scores", "\"$values\" is missing"},
      {R"({"m_scores": {}})", "$.m_scores", "is abstract and the value has no \"$type\""},
      {R"({"m_shapes": [{"m_name": "a"}, {"m_name": tru}]})", "$.m_shapes[1].m_name", "broken JSON"},
      {R"({"m_counts": {"a": 1,}})", "$.m_counts", "broken JSON"},
      {"abc", "$", "broken JSON"},
      {R"({"m_version": 1e999})", "$.m_version", "broken JSON"},
      {"[1, 2]", "$", "expected an object of fields, got an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      STORAGE.Deserialize<Drawing>(c.text);
      ADD_FAILURE() << "no error";
    } catch (const serial::SerialError& e) {
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
      // rfind with start 0 can only match at the front, so this tests that the message begins with
      // the path and a colon.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(SerialErrors, APathOrReasonOfAHugeTextIsCutAndSaysHowMuchWasLeftOut) {
  // A path of up to 16 steps is shown whole. A longer one keeps its first eight and last eight, so
  // 20 steps leave out 4. The named ends show that both sides are kept.
  std::vector<std::string> deep(20, "[0]");
  deep[0] = "m_first";
  deep[19] = "m_last";
  std::string sixteenPath = "$";
  for (int i = 0; i < 16; ++i) sixteenPath += "[1]";
  struct Case {
    std::vector<std::string> steps;
    std::string path;
  };
  const std::vector<Case> cases = {
      {{}, "$"},
      {{"m_shapes", "[2]", "['a']"}, "$.m_shapes[2]['a']"},
      {std::vector<std::string>(16, "[1]"), sixteenPath},
      {deep, "$.m_first[0][0][0][0][0][0][0]...(4 more levels)...[0][0][0][0][0][0][0].m_last"},
      {{std::string(50, 'k')}, "$." + std::string(40, 'k') + "...(50 characters in all)"},
  };
  for (const Case& c : cases) EXPECT_EQ(serial::FormatPath(c.steps), c.path);
  // The reason has 12 characters before the x's, 1000 of them and a closing quote, 1013 in all. It
  // is cut after 240, which leaves 240 - 12 = 228 x's.
  const serial::SerialError error("$", "last read: '" + std::string(1000, 'x') + "'");
  EXPECT_EQ(error.Reason(), "last read: '" + std::string(228, 'x') + "...(1013 characters in all)");
  EXPECT_EQ(std::string(error.what()), "$: " + error.Reason());
}

TEST(SerialErrors, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  std::string text;
  // The text is valid JSON, 200 objects deep with null inside, so only the depth limit of 64 can
  // refuse it.
  for (int i = 0; i < 200; ++i) text += R"({"m_next": )";
  text += "null";
  for (int i = 0; i < 200; ++i) text += "}";
  try {
    STORAGE.Deserialize<Node>(text);
    ADD_FAILURE() << "no error";
  } catch (const serial::SerialError& e) {
    EXPECT_NE(e.Reason().find("nested more than 64"), std::string::npos) << e.what();
  }
  std::string shallow = R"({"m_value": 1, "m_next": {"m_value": 2}})";
  EXPECT_EQ(STORAGE.Deserialize<Node>(shallow).m_next->m_value, 2);
}

TEST(SerialErrors, WritingOrReadingAnUnregisteredClassIsAnError) {
  Drawing drawing;
  // Deriving from a registered class is not enough: with no entry of its own, the triangle has no
  // name to write, and reading cannot make one either.
  drawing.m_main = std::make_shared<Triangle>();
  EXPECT_THROW(STORAGE.Serialize(drawing), serial::SerialError);
  EXPECT_THROW(STORAGE.DeserializeAs<Shape>("{}", typeid(Triangle)), serial::SerialError);
}

TEST(SerialRegistry, NamesAreFullNameCommaBlankModuleAndRegisteredOnce) {
  ASSERT_NE(serial::ClassRegistry::Instance().Find("SerialTests.Circle, wingline"), nullptr);
  ASSERT_NE(serial::ClassRegistry::Instance().Find("SerialTests.Marker, tests"), nullptr);
  EXPECT_THROW(serial::RegisterClass<Circle>("SerialTests.Round"), std::logic_error) << "class taken";
  EXPECT_THROW(serial::RegisterClass<Triangle>("SerialTests.Circle"), std::logic_error) << "name taken";
  // A comma separates the name from the module in "$type", so a name that holds one could not be
  // told apart again.
  EXPECT_THROW(serial::RegisterClass<Triangle>("SerialTests.Bad, name"), std::logic_error);
  EXPECT_THROW(serial::RegisterClass<Triangle>(""), std::logic_error);
  // The refused registrations must leave nothing behind, because the registry is shared by the
  // whole process.
  EXPECT_EQ(serial::ClassRegistry::Instance().Find(typeid(Triangle)), nullptr);
}

}  // namespace

// The classes this file's tests name in data or reach by their run-time class.
void RegisterSerialJsonTypes() {
  // The second type argument names the base, which lets a "$type" stand where that base is
  // declared. The module is "wingline" unless one is given. A repeated call would throw, since
  // names and classes can be taken once. Triangle must stay out, because tests need a class
  // without an entry.
  serial::RegisterClass<Shape>("SerialTests.Shape");
  serial::RegisterClass<Circle, Shape>("SerialTests.Circle");
  serial::RegisterClass<Square, Shape>("SerialTests.Square");
  serial::RegisterClass<Scores, IScores>("SerialTests.Scores");
  serial::RegisterClass<Marker>("SerialTests.Marker", "tests");
}

}  // namespace serial_tests
