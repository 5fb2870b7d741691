// Scene, template and resource files: every field kind, copies of them, the build
// list, named resources, and errors that name the file, the object and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core_probe.h"
#include "engine/core/asset.h"
#include "engine/core/assets.h"
#include "engine/core/json_input.h"
#include "engine/core/scenes.h"
#include "engine/core/template_ref.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"

namespace core_test {

// Checks how JSON text and files become objects, templates, assets and scenes, and how bad input
// is reported. The types declared first give the loader one field of each kind to fill; the
// function at the end registers them under the names the JSON uses, so it has to run before a test
// loads such data. SceneFileTest feeds in-memory text to the loader and reads the shared test
// assets, while BuildListTest writes its own assets folder into a temporary directory. Errors
// arrive as DataError, or as a log entry when a scene load was deferred to a frame, and the tests
// compare their wording.
enum class Mode { Glide, Dive, Land };

}  // namespace core_test

// A specialization has to stand in a namespace that encloses engine, so core_test is closed above
// and reopened below. It must also be seen before Kinds describes its Mode field.
template <>
struct engine::EnumNames<core_test::Mode> {
  // The names stand in the order of the enumerators: "Dive" at index 1 loads as Mode::Dive.
  // Reordering or inserting an enumerator needs the same change here. With three names, the number
  // 3 is the first one out of range.
  static constexpr const char* kNames[] = {"Glide", "Dive", "Land"};
};

namespace core_test {

// A plain struct, neither component nor asset, that is loaded in place as a nested group of
// fields. An error inside it adds its own step to the path, as in "field 'm_gear': field
// 'm_length'".
struct Gear {
  float m_length = 0.0f;
  std::vector<int> m_steps;
  static void DescribeFields(engine::FieldBuilder<Gear>& f) {
    f.Add("m_length", &Gear::m_length).Add("m_steps", &Gear::m_steps);
  }
};

// An asset with plain values, a template reference and a link to another asset of its own class,
// so one load by name can pull in a template and a second asset.
class Tuning : public engine::Asset {
 public:
  static void DescribeFields(engine::FieldBuilder<Tuning>& f) {
    f.Add("m_speed", &Tuning::m_speed)
        .Add("m_title", &Tuning::m_title)
        .Add("m_prefab", &Tuning::m_prefab)
        .Add("m_next", &Tuning::m_next);
  }
  float m_speed = 0.0f;
  std::string m_title;
  engine::Ref<engine::SceneObject> m_prefab;
  std::shared_ptr<Tuning> m_next;
};

// One field of every kind a scene file can set.
class Kinds : public engine::Component {
 public:
  // The strings are the keys a file uses under "fields". A key not listed here is refused with "no
  // such field", so a new member needs an entry before a scene can set it.
  static void DescribeFields(engine::FieldBuilder<Kinds>& f) {
    f.Add("m_int", &Kinds::m_int)
        .Add("m_long", &Kinds::m_long)
        .Add("m_float", &Kinds::m_float)
        .Add("m_double", &Kinds::m_double)
        .Add("m_bool", &Kinds::m_bool)
        .Add("m_text", &Kinds::m_text)
        .Add("m_v2", &Kinds::m_v2)
        .Add("m_v3", &Kinds::m_v3)
        .Add("m_v4", &Kinds::m_v4)
        .Add("m_color", &Kinds::m_color)
        .Add("m_mode", &Kinds::m_mode)
        .Add("m_object", &Kinds::m_object)
        .Add("m_transform", &Kinds::m_transform)
        .Add("m_probe", &Kinds::m_probe)
        .Add("m_tuning", &Kinds::m_tuning)
        .Add("m_objects", &Kinds::m_objects)
        .Add("m_later", &Kinds::m_later)
        .Add("m_floats", &Kinds::m_floats)
        .Add("m_gear", &Kinds::m_gear)
        .Add("m_gears", &Kinds::m_gears);
  }
  int m_int = 0;
  // Wider than int on purpose: the tests load 5000000000, which does not fit in 32 bits.
  long long m_long = 0;
  float m_float = 0.0f;
  double m_double = 0.0;
  bool m_bool = false;
  std::string m_text;
  glm::vec2 m_v2{0.0f};
  glm::vec3 m_v3{0.0f};
  glm::vec4 m_v4{0.0f};
  // A file may give three or four numbers; with three, alpha becomes 1.
  engine::Color m_color;
  Mode m_mode = Mode::Glide;
  // Written as "#id" for an object in the same file or "template:NAME" for a template's root.
  engine::Ref<engine::SceneObject> m_object;
  engine::Ref<engine::Transform> m_transform;
  // The file names an object, not a component: "#anchor" resolves to the Probe on that object, and
  // an object without one is an error.
  engine::Ref<Probe> m_probe;
  // Written as a bare resource name. The asset is shared by whoever refers to it, so a copied
  // component points to the same Tuning.
  std::shared_ptr<Tuning> m_tuning;
  std::vector<engine::Ref<engine::SceneObject>> m_objects;
  // Unlike m_object, this keeps only the template's name until Load() is called, though the name
  // is checked while the file loads.
  engine::TemplateRef m_later;
  std::vector<float> m_floats;
  Gear m_gear;
  std::vector<Gear> m_gears;
};

namespace {

using engine::DataError;
using engine::Json;
using engine::Ref;
using engine::SceneObject;

class SceneFileTest : public CoreSceneTest {
 protected:
  // The path is only a label for error messages; no such file is opened. The returned objects are
  // not live until they are passed to World::Activate.
  engine::LoadedObjects Load(const std::string& text) {
    return engine::LoadObjectJson(Json::parse(text), "levels/test.json", engine_->Assets());
  }
  // The message of the DataError that loading text raises, or "" when it loads.
  std::string ErrorOf(const std::string& text) {
    // Only DataError is turned into text. Another exception type leaves the function and fails the
    // test, so a loader that lets a foreign exception through is noticed.
    try {
      Load(text);
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  }
};

// The references to "#anchor" come before the child that defines that id, so loading this text
// needs ids resolved after the objects are built. The id and the name differ in case, which keeps
// a lookup by name from passing as one by id.
const char* const kAllKinds = R"({"objects": [
  {"id": "plane", "name": "Plane", "components": [{"type": "CoreTestKinds", "fields": {
     "m_int": -7, "m_long": 5000000000, "m_float": 1.5, "m_double": 0.25, "m_bool": true, "m_text": "wing",
     "m_v2": [1, 2], "m_v3": [1, 2, 3], "m_v4": [1, 2, 3, 4], "m_color": [0.5, 0.25, 1], "m_mode": "Dive",
     "m_object": "#anchor", "m_transform": "#anchor", "m_probe": "#anchor", "m_tuning": "tuning",
     "m_objects": ["#anchor", null, "template:pair"], "m_later": "template:later", "m_floats": [0.5, 1],
     "m_gear": {"m_length": 2, "m_steps": [1, 2, 3]}, "m_gears": [{"m_length": 1}, {"m_steps": [4]}]}}],
   "children": [{"id": "anchor", "name": "Anchor", "components": [{"type": "CoreTestProbe"}]}]}
]})";

TEST_F(SceneFileTest, EveryFieldKindLoads) {
  const auto loaded = Load(kAllKinds);
  // The list is flat, with a parent before its child: the plane is entry 0 and the anchor, though
  // nested, is entry 1.
  ASSERT_EQ(loaded.objects.size(), 2u);
  const SceneObject& plane = *loaded.objects[0];
  const SceneObject& anchor = *loaded.objects[1];
  EXPECT_FALSE(plane.IsLive());
  const Kinds& k = *plane.GetComponent<Kinds>();
  EXPECT_EQ(k.m_int, -7);
  EXPECT_EQ(k.m_long, 5000000000LL);
  EXPECT_EQ(k.m_float, 1.5f);
  EXPECT_EQ(k.m_double, 0.25);
  EXPECT_TRUE(k.m_bool);
  EXPECT_EQ(k.m_text, "wing");
  EXPECT_EQ(k.m_v2, glm::vec2(1, 2));
  EXPECT_EQ(k.m_v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(k.m_v4, glm::vec4(1, 2, 3, 4));
  // The file gives only [0.5, 0.25, 1]; the fourth value is the default alpha.
  EXPECT_EQ(k.m_color, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(k.m_mode, Mode::Dive);
  EXPECT_EQ(k.m_object.Get(), &anchor);
  EXPECT_EQ(k.m_transform.Get(), &anchor.GetTransform());
  EXPECT_EQ(k.m_probe.Get(), anchor.GetComponent<Probe>().Get());
  ASSERT_TRUE(k.m_tuning);
  EXPECT_EQ(k.m_tuning->m_title, "fast");
  ASSERT_EQ(k.m_objects.size(), 3u);
  // A null entry keeps its place in the list as an empty reference, so the template after it stays
  // at index 2.
  EXPECT_FALSE(k.m_objects[1]);
  EXPECT_TRUE(k.m_objects[2] == engine_->Assets().Template("pair"));
  // A later template is checked now but read on first use, then shared.
  EXPECT_EQ(k.m_later.Name(), "later");
  // Has to be checked before the Load() below, which changes the answer.
  EXPECT_FALSE(k.m_later.IsLoaded());
  const Ref<SceneObject> later = k.m_later.Load();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Name(), "Later");
  EXPECT_FALSE(later->IsLive());
  EXPECT_TRUE(k.m_later.IsLoaded());
  EXPECT_TRUE(k.m_later.Load() == later);
  // The database hands out the same root the reference loaded, so both routes share one template.
  EXPECT_TRUE(engine_->Assets().Template("later") == later);
  EXPECT_EQ(k.m_floats, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(k.m_gear.m_length, 2.0f);
  EXPECT_EQ(k.m_gear.m_steps, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(k.m_gears.size(), 2u);
  EXPECT_EQ(k.m_gears[1].m_steps, std::vector<int>{4});
}

TEST_F(SceneFileTest, ACopyCarriesEveryFieldKind) {
  auto loaded = Load(kAllKinds);
  engine::World& world = engine_->GetWorld();
  // The objects go live in the active scene first, so the copy is made from a live original.
  world.Activate(loaded.objects, *world.ActiveScene());
  Ref<SceneObject> copy = world.Instantiate(*loaded.objects[0]);
  const Kinds& original = *loaded.objects[0]->GetComponent<Kinds>();
  const Kinds& k = *copy->GetComponent<Kinds>();
  // The copy brings its children along. This is the copied anchor, a different object from
  // loaded.objects[1], and the reference checks below depend on that difference.
  SceneObject& copiedAnchor = copy->GetTransform().Child(0)->Owner();
  EXPECT_EQ(k.m_int, original.m_int);
  EXPECT_EQ(k.m_long, original.m_long);
  EXPECT_EQ(k.m_float, original.m_float);
  EXPECT_EQ(k.m_text, original.m_text);
  EXPECT_EQ(k.m_v4, original.m_v4);
  EXPECT_EQ(k.m_color, original.m_color);
  EXPECT_EQ(k.m_mode, original.m_mode);
  // References that pointed inside the copied tree now point to the matching object in the copy.
  // If they kept their old target, a copy would act on the original's children.
  EXPECT_EQ(k.m_object.Get(), &copiedAnchor);
  EXPECT_EQ(k.m_transform.Get(), &copiedAnchor.GetTransform());
  EXPECT_EQ(k.m_probe.Get(), copiedAnchor.GetComponent<Probe>().Get());
  EXPECT_EQ(k.m_tuning, original.m_tuning);  // assets are shared, not copied
  EXPECT_EQ(k.m_objects[0].Get(), &copiedAnchor);
  // The template lies outside the copied tree, so this reference keeps its target.
  EXPECT_TRUE(k.m_objects[2] == original.m_objects[2]);
  EXPECT_EQ(k.m_later.Name(), original.m_later.Name());
  EXPECT_FALSE(k.m_later.IsLoaded()) << "copying a reference reads no template";
  EXPECT_TRUE(k.m_later.Load() == original.m_later.Load());
  EXPECT_EQ(k.m_gears[1].m_steps, original.m_gears[1].m_steps);
  EXPECT_EQ(k.m_gear.m_steps, original.m_gear.m_steps);
}

// Each error names the file, the object, the component and the field, and what is
// wrong with the value.
TEST_F(SceneFileTest, ErrorsNameTheFileTheObjectAndTheField) {
  // Splices a text of fields into a file with one CoreTestKinds component. The child "plain"
  // carries no component, which makes it an existing target of the wrong sort for m_probe and
  // m_later.
  auto kinds = [](const std::string& fields) {
    return R"({"objects": [{"id": "p", "name": "Plane", "components": [{"type": "CoreTestKinds", "fields": )" + fields +
           R"(}], "children": [{"id": "plain", "name": "Plain"}]}]})";
  };
  const std::string field = "levels/test.json: object 'Plane', component 'CoreTestKinds', field ";
  struct Case {
    std::string text;
    std::string message;
  };
  // Paths in the messages count from zero and grow with each level. For {"m_gears": [{},
  // {"m_steps": [1, 2.5]}]} the wrong value is step 1 of gear 1, giving "[1]: field 'm_steps':
  // [1]". When the name itself is unusable, the object is called 'Object' instead.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "Plane", "components": [{"type": "Nope"}]}]})",
       "levels/test.json: object 'Plane': unknown component type 'Nope'"},
      {R"({"objects": [], "Objects": [{"name": "Plane"}]})",
       "levels/test.json: unknown key \"Objects\" (the file holds \"objects\")"},
      {kinds(R"({"m_nope": 1})"), field + "'m_nope': no such field"},
      {kinds(R"({"m_int": "3"})"), field + "'m_int': expected an integer, got a text"},
      {kinds(R"({"m_int": 1.5})"), field + "'m_int': expected an integer, got a number"},
      {kinds(R"({"m_int": 9999999999})"), field + "'m_int': integer 9999999999 is out of range"},
      {kinds(R"({"m_float": 1e300})"), field + "'m_float': number 1e+300 is out of range"},
      {kinds(R"({"m_bool": 1})"), field + "'m_bool': expected a boolean, got an integer"},
      {kinds(R"({"m_text": null})"), field + "'m_text': expected a text, got null"},
      {kinds(R"({"m_v3": [1, 2]})"), field + "'m_v3': expected a vector of 3 numbers, got an array of 2"},
      {kinds(R"({"m_v2": [1, "2"]})"), field + "'m_v2': expected numbers in a vector of 2 numbers, got a text"},
      {kinds(R"({"m_color": "red"})"), field + "'m_color': expected a colour [r, g, b] or [r, g, b, a], got a text"},
      {kinds(R"({"m_mode": "Loop"})"), field + "'m_mode': unknown enumeration name 'Loop'"},
      {kinds(R"({"m_mode": 3})"), field + "'m_mode': enumeration value 3 is out of range"},
      {kinds(R"({"m_object": "#ghost"})"), field + "'m_object': no object with id 'ghost'"},
      {kinds(R"({"m_object": "plain"})"),
       field + "'m_object': 'plain' is not an object reference (\"#id\" or \"template:NAME\")"},
      {kinds(R"({"m_object": 4})"),
       field + "'m_object': expected an object reference (\"#id\" or \"template:NAME\"), got an integer"},
      {kinds(R"({"m_probe": "#plain"})"), field + "'m_probe': object 'Plain' has no component of the field's type"},
      {kinds(R"({"m_later": "#plain"})"),
       field + "'m_later': '#plain' is not a template reference (\"template:NAME\")"},
      {kinds(R"({"m_later": 4})"),
       field + "'m_later': expected a template reference (\"template:NAME\"), got an integer"},
      {kinds(R"({"m_later": "template:../scenes/order"})"),
       field + "'m_later': template name '../scenes/order' is not a valid asset name"},
      {kinds(R"({"m_later": "template:ghost"})"),
       field + "'m_later': no template named 'ghost' (" +
           (engine_->Config().assetsDir / "templates" / "ghost.json").string() + ")"},
      {kinds(R"({"m_tuning": "not_json"})"), ""},  // checked by prefix below
      {kinds(R"({"m_floats": [1, "x"]})"), field + "'m_floats': [1]: expected a number, got a text"},
      {kinds(R"({"m_gear": {"m_length": true}})"),
       field + "'m_gear': field 'm_length': expected a number, got a boolean"},
      {kinds(R"({"m_gears": [{}, {"m_steps": [1, 2.5]}]})"),
       field + "'m_gears': [1]: field 'm_steps': [1]: expected an integer, got a number"},
      {kinds(R"([1])"),
       "levels/test.json: object 'Plane', component 'CoreTestKinds', expected an object of fields, got an array"},
      {R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
       "levels/test.json: object 'B': id 'a' is used twice"},
      {R"({"objects": [{"id": "", "name": "A"}]})", "levels/test.json: object 'A': \"id\" must be a non-empty text"},
      {R"({"objects": [{"name": "A", "colour": "red"}]})", "levels/test.json: object 'A': unknown key \"colour\""},
      {R"({"objects": [{"name": 5}]})", "levels/test.json: object 'Object': \"name\" must be a text"},
      {R"({"objects": [{"name": "A", "active": "yes"}]})",
       "levels/test.json: object 'A': \"active\" must be a boolean"},
      {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
       "levels/test.json: object 'A': expected a position [x, y, z], got an array of 2"},
      {R"({"objects": [{"name": "A", "components": [{"type": "CoreTestProbe", "field": {}}]}]})",
       "levels/test.json: object 'A', component 'CoreTestProbe': unknown key \"field\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "CoreTestProbe", "enabled": 0}]}]})",
       "levels/test.json: object 'A', component 'CoreTestProbe': \"enabled\" must be a boolean"},
      {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
       "levels/test.json: object 'A': a component needs a \"type\" text"},
      {R"({"objects": [{"name": "A", "components": {}}]})",
       "levels/test.json: object 'A': \"components\" must be an array"},
      {R"({"objects": [{"name": "A", "children": [3]}]})",
       "levels/test.json: an entry of \"objects\" or \"children\" is not an object"},
      {R"({"objects": {}})", "levels/test.json: the file needs an \"objects\" array"},
      {R"([])", "levels/test.json: the file needs an \"objects\" array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = ErrorOf(c.text);
    // An empty message marks the case whose full text is not fixed here. Only its start is
    // compared, which still fails if the text loads, because ErrorOf then returns "".
    if (c.message.empty())
      EXPECT_EQ(message.rfind(field + "'m_tuning': ", 0), 0u) << message;
    else
      EXPECT_EQ(message, c.message);
  }
  // These messages hold more than the part of interest, so a fragment is searched for. This one
  // completes the case that the table checks only by its start.
  EXPECT_NE(ErrorOf(kinds(R"({"m_tuning": "not_json"})")).find("not_json.json: not valid JSON"), std::string::npos);
  EXPECT_NE(ErrorOf(kinds(R"({"m_tuning": "ghost"})")).find("no resource asset named 'ghost'"), std::string::npos);
  EXPECT_NE(ErrorOf(kinds(R"({"m_object": "template:ghost"})")).find("no template named 'ghost'"), std::string::npos);
}

TEST_F(SceneFileTest, FilesThatCannotBeReadAreErrorsNamingThem) {
  // Nothing creates this file, so opening it fails with the system's own reason, which the message
  // must carry.
  const auto missing = temp_.Path() / "missing.json";
  EXPECT_THROW(
      {
        try {
          engine::LoadObjectFile(missing, engine_->Assets());
        } catch (const DataError& e) {
          EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be read (No such file or directory)");
          // Thrown again so that EXPECT_THROW sees it; swallowing it here would make the check
          // fail even when the text is right.
          throw;
        }
      },
      DataError);
  // Broken syntax, and a number beyond a double, which the parser reports differently.
  for (const char* text : {"{\"objects\": [", "{\"objects\": [{\"position\": [1e999, 0, 0]}]}"}) {
    const auto broken = temp_.Path() / "broken.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // loader opens the file. Opening it again in the second round discards the first text.
    std::ofstream(broken) << text;
    try {
      engine::LoadObjectFile(broken, engine_->Assets());
      ADD_FAILURE() << "loaded a broken file: " << text;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(broken.string() + ": not valid JSON: ", 0), 0u) << e.what();
    }
  }
}

TEST_F(SceneFileTest, DeeplyNestedFilesAreErrorsNamingThem) {
  // 20 000 objects, each the child of the one before.
  std::string deep = R"({"objects": [)";
  // Each object adds two levels, its own braces and its "children" array. With the outer object
  // and the "objects" array that makes 40 002 levels, while the limit of 64 is already passed at
  // the 32nd object.
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
  // Closes the array and the braces of each object, innermost first; the line after closes the
  // outer pair. The text is valid JSON, so only its depth can be refused.
  for (int i = 0; i < 20000; ++i) deep += "]}";
  deep += "]}";
  const auto root = temp_.Path() / "assets";
  for (const char* kind : {"scenes", "templates", "resources"}) {
    std::filesystem::create_directories(root / kind);
    std::ofstream(root / kind / "deep.json") << deep;
  }
  // A database of its own over the temporary folder, so the deep files need not be in the engine's
  // assets.
  engine::AssetDatabase assets(root);
  struct Case {
    std::filesystem::path file;
    std::function<void()> load;
  };
  const Case cases[] = {
      {root / "scenes" / "deep.json", [&] { engine::LoadObjectFile(root / "scenes" / "deep.json", assets); }},
      {root / "templates" / "deep.json", [&] { assets.Template("deep"); }},
      {root / "resources" / "deep.json", [&] { assets.LoadResource("deep"); }},
  };
  // Scenes, templates and resources enter through different calls, but each has to give the same
  // message with its own path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      c.load();
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.file.string() + ": arrays and objects nested more than 64 deep");
    }
  }
}

TEST_F(SceneFileTest, ObjectsBuiltInCodeAreHeldToTheSameNestingLimit) {
  // Builds from the inside out: one leaf, then levels - 1 parents around it, so nested(1) is a
  // single object and nested(3) is a chain of three.
  const auto nested = [](int levels) {
    Json object = {{"name", "leaf"}};
    for (int i = 1; i < levels; ++i) object = {{"name", "n"}, {"children", Json::array({object})}};
    return Json{{"objects", Json::array({object})}};
  };
  // The limit itself is still allowed, and one more level is refused below. Here objects are
  // counted, not brackets: 64 objects make 129 nested arrays and objects, more than a file may
  // hold, so this tree can only come from code.
  EXPECT_EQ(
      engine::LoadObjectJson(nested(engine::MAX_JSON_DEPTH), "levels/test.json", engine_->Assets()).objects.size(),
      static_cast<std::size_t>(engine::MAX_JSON_DEPTH));
  try {
    engine::LoadObjectJson(nested(engine::MAX_JSON_DEPTH + 1), "levels/test.json", engine_->Assets());
    ADD_FAILURE() << "loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), "levels/test.json: objects nested deeper than 64 levels");
  }
}

TEST_F(SceneFileTest, TemplatesHoldOneRootAndCannotContainThemselves) {
  // Returns "" when the template loads, in which case the searches below find nothing and fail.
  auto message = [&](const std::string& name) {
    try {
      engine_->Assets().Template(name);
    } catch (const DataError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_NE(message("two_roots").find("two_roots.json: a template holds exactly one root object"), std::string::npos);
  // The template refers to itself, so reading it would never end unless the loader noticed that it
  // was already being read.
  EXPECT_NE(message("itself").find("template 'itself' contains itself"), std::string::npos) << message("itself");
  EXPECT_NE(message("ghost").find("no template named 'ghost'"), std::string::npos);
  // A template name may not climb out of the templates folder, even towards a file of another
  // kind.
  EXPECT_NE(message("../scenes/order").find("is not a valid asset name"), std::string::npos);
  // A template is read once and then shared.
  EXPECT_TRUE(engine_->Assets().Template("pair") == engine_->Assets().Template("pair"));
}

TEST_F(SceneFileTest, NamedResourcesLoadOnceWithTheirFields) {
  auto tuning = engine::Resources::Load<Tuning>("tuning");
  ASSERT_TRUE(tuning);
  EXPECT_EQ(tuning->Name(), "tuning");
  EXPECT_EQ(tuning->m_speed, 2.5f);
  EXPECT_EQ(tuning->m_title, "fast");
  // The static Resources call and the engine's own database give the same template, so they work
  // on one shared store.
  EXPECT_TRUE(tuning->m_prefab == engine_->Assets().Template("pair"));
  ASSERT_TRUE(tuning->m_next);
  EXPECT_EQ(tuning->m_next->m_title, "slow");
  EXPECT_EQ(engine::Resources::Load<Tuning>("tuning"), tuning);
  // "slow" was first loaded as the m_next of "tuning"; asking for it by name returns that same
  // asset instead of reading a second one.
  EXPECT_EQ(engine::Resources::Load<Tuning>("slow"), tuning->m_next);
  // A direct load of an unknown name gives null, so callers have to test the result. The same name
  // in a component's field is an error instead.
  EXPECT_EQ(engine::Resources::Load<Tuning>("ghost"), nullptr);

  struct Case {
    const char* name;
    const char* message;
  };
  // A resource that exists but cannot be used throws, unlike a missing one. Only fragments are
  // compared, since the messages may begin with the file's path.
  for (const Case& c : {Case{"not_json", "not_json.json: not valid JSON"},
                        Case{"unknown_type", "unknown_type.json: unknown asset type 'NoSuchAsset'"},
                        Case{"bad_field", "bad_field.json: field 'm_speed': expected a number, got a text"},
                        Case{"misspelled_fields",
                             "misspelled_fields.json: unknown key \"Fields\" (the file holds "
                             "\"type\" and \"fields\")"},
                        Case{"../scenes/build", "resource name '../scenes/build' is not a valid asset name"}}) {
    SCOPED_TRACE(c.name);
    try {
      engine::Resources::Load<Tuning>(c.name);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneFileTest, TheBuildListNamesScenesByIndex) {
  engine::SceneManager& scenes = engine_->Scenes();
  EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"order.json", "next.json", "duplicate.json", "broken.json"}));
  EXPECT_EQ(scenes.SceneCount(), 4);
  // No scene from the list has been loaded yet, which is reported as -1.
  EXPECT_EQ(scenes.ActiveBuildIndex(), -1);
  std::vector<int> loads;
  scenes.AddLoadedListener([&](int index) { loads.push_back(index); });
  scenes.LoadSceneNow(1);
  EXPECT_EQ(scenes.ActiveBuildIndex(), 1);
  EXPECT_EQ(engine_->GetWorld().ActiveScene()->BuildIndex(), 1);
  // Four scenes make 0 to 3 the valid indices. A refused request throws at once and, as checked
  // below, leaves no load pending.
  EXPECT_THROW(scenes.LoadScene(4), std::out_of_range);
  EXPECT_THROW(scenes.LoadScene(-1), std::out_of_range);
  EXPECT_FALSE(scenes.HasPendingLoad());
  // Only asks for the load. Scene 1 stays active until the frame has run, so code after this call
  // still works in the old scene.
  scenes.LoadScene(0);
  EXPECT_TRUE(scenes.HasPendingLoad());
  EXPECT_EQ(scenes.ActiveBuildIndex(), 1);
  RunFrames(1);
  EXPECT_EQ(scenes.ActiveBuildIndex(), 0);
  // The listener heard both the immediate and the deferred load, in the order they took place.
  EXPECT_EQ(loads, (std::vector<int>{1, 0}));
}

// A scene file that cannot be used leaves the current scene as it was, whether it was
// asked for now (an error to the caller) or at the end of a frame (an error logged).
TEST_F(SceneFileTest, ABrokenSceneLeavesTheCurrentSceneInPlace) {
  engine::SceneManager& scenes = engine_->Scenes();
  scenes.LoadSceneNow(1);
  // Kept as a handle to an object of the current scene: it turns empty if the object is destroyed,
  // so testing it again at the end shows whether the scene survived.
  Ref<SceneObject> n = engine_->GetWorld().Find("N");
  ASSERT_TRUE(n);
  const std::string expected = (engine_->Config().assetsDir / "scenes" / "broken.json").string() +
                               ": object 'X': unknown component type 'NoSuchComponent'";
  try {
    scenes.LoadSceneNow(3);
    ADD_FAILURE() << "loaded a broken scene";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  // The index is valid, so this call does not throw; the failure appears only when the frame
  // carries out the load, and goes to the log.
  scenes.LoadScene(3);
  // The second frame shows that a failed load is not tried again: the log must hold exactly one
  // message.
  RunFrames(2);
  EXPECT_TRUE(n);
  EXPECT_EQ(scenes.ActiveBuildIndex(), 1);
  EXPECT_EQ(Probe::EventsOf("n:destroy").size(), 0u);
  EXPECT_EQ(log_->Messages(), (std::vector<std::string>{"scene load failed: " + expected}));
}

class BuildListTest : public CoreTest {
 protected:
  // Points the engine at a folder that does not exist until a test writes it, so each test decides
  // what the build list holds.
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = CoreTest::MakeConfig();
    config.assetsDir = temp_.Path() / "assets";
    return config;
  }
};

TEST_F(BuildListTest, AnUnusableBuildListIsAnErrorNamingIt) {
  const auto folder = temp_.Path() / "assets" / "scenes";
  const auto file = folder / "build.json";
  struct Case {
    const char* text;  // nullptr: no file at all
    std::string message;
  };
  // Each message is the text that follows the path of the build list. The last two entries try to
  // leave the scenes folder, by a relative and by an absolute path.
  for (const Case& c :
       {Case{nullptr, ": cannot be read"}, Case{"{\"scenes\": [", ": not valid JSON"},
        Case{"{\"levels\": []}", ": needs a \"scenes\" array of file names"},
        Case{"{\"scenes\": [], \"scene\": [\"game.json\"]}", ": unknown key \"scene\" (the file holds \"scenes\")"},
        Case{"{\"scenes\": [3]}", ": every scene entry must be a file name"},
        Case{"{\"scenes\": [\"../../prefs.sqlite\"]}",
             ": scene entry '../../prefs.sqlite' is not a file name in the scenes folder"},
        Case{"{\"scenes\": [\"/etc/hosts\"]}", ": scene entry '/etc/hosts' is not a file name in the scenes folder"}}) {
    SCOPED_TRACE(c.message);
    // Clears the file of the case before. The nullptr case relies on this, as it needs the file to
    // be absent.
    std::filesystem::remove_all(folder);
    if (c.text) {
      std::filesystem::create_directories(folder);
      std::ofstream(file) << c.text;
    }
    // A new engine for each case, so that a build list read earlier cannot answer for this one.
    RestartEngine();
    try {
      engine_->Scenes().BuildList();
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + c.message, 0), 0u) << e.what();
    }
  }
}

TEST_F(BuildListTest, AListedSceneThatIsMissingIsAnError) {
  const auto folder = temp_.Path() / "assets" / "scenes";
  std::filesystem::create_directories(folder);
  // The list itself is valid here, so the error has to name the scene file and not build.json.
  std::ofstream(folder / "build.json") << R"({"scenes": ["gone.json"]})";
  try {
    engine_->Boot();
    ADD_FAILURE() << "booted without a scene";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), (folder / "gone.json").string() + ": cannot be read (No such file or directory)");
  }
}

// Loads a later template before its scene goes live, as a scene's controller does with
// what its first frame needs.
class Preloading : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<Preloading>& f) { f.Add("m_needed", &Preloading::m_needed); }
  engine::TemplateRef m_needed;

 protected:
  // An exception from this load passes out through the scene load, which is how a broken template
  // stops the scene before it replaces the current one.
  void Preload() override { m_needed.Load(); }
};

// A malformed later template is reported naming its file when it is read: a scene
// whose components preload it fails to load and the current scene stays; a scene
// that only names it loads.
TEST_F(BuildListTest, AMalformedLaterTemplateIsAnErrorNamingItsFileWhenRead) {
  const auto assets = temp_.Path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  // A template name may contain a folder: "levels/broken" is read from
  // templates/levels/broken.json.
  std::filesystem::create_directories(assets / "templates" / "levels");
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": ["a.json", "named.json", "needed.json"]})";
  std::ofstream(assets / "scenes" / "a.json") << R"({"objects": [{"name": "A"}]})";
  std::ofstream(assets / "scenes" / "named.json")
      << R"({"objects": [{"name": "Named", "components": [{"type": "CoreTestKinds", "fields": {"m_later": "template:levels/broken"}}]}]})";
  std::ofstream(assets / "scenes" / "needed.json")
      << R"({"objects": [{"name": "Needed", "components": [{"type": "CoreTestPreloading", "fields": {"m_needed": "template:levels/broken"}}]}]})";
  const auto broken = assets / "templates" / "levels" / "broken.json";
  // The file exists but is cut short. Its presence satisfies the check made on the name, so the
  // fault shows only when the template is read.
  std::ofstream(broken) << R"({"objects": [)";
  engine::SceneManager& scenes = engine_->Scenes();
  scenes.LoadSceneNow(0);
  try {
    scenes.LoadSceneNow(2);
    ADD_FAILURE() << "loaded a scene whose preloaded template is broken";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(broken.string() + ": not valid JSON", 0), 0u) << e.what();
  }
  // The failed load removed nothing and left nothing behind: the old scene's object is still there
  // and the new scene's is not.
  EXPECT_TRUE(engine_->GetWorld().Find("A"));
  EXPECT_FALSE(engine_->GetWorld().Find("Needed"));

  scenes.LoadSceneNow(1);
  const auto named = engine_->GetWorld().Find("Named")->GetComponent<Kinds>();
  // The scene loaded although its template is broken, because Kinds does not preload it; the error
  // comes at the first use.
  EXPECT_THROW(named->m_later.Load(), DataError);
  // A failed read leaves the reference unloaded instead of marking it done, so it can be tried
  // again.
  EXPECT_FALSE(named->m_later.IsLoaded());

  // The same name must now load, although reading it has failed twice, so a failure may not be
  // remembered by the database.
  std::ofstream(broken) << R"({"objects": [{"name": "Mended"}]})";
  scenes.LoadSceneNow(2);
  EXPECT_TRUE(engine_->GetWorld().Find("Needed"));
  EXPECT_TRUE(engine_->GetWorld().Find("Needed")->GetComponent<Preloading>()->m_needed.IsLoaded());
}

}  // namespace

// The classes this file's tests name in data or reach by their run-time class.
void RegisterCoreSceneFileTypes() {
  engine::RegisterComponent<Kinds>("CoreTestKinds");
  engine::RegisterComponent<Preloading>("CoreTestPreloading");
  engine::RegisterAsset<Tuning>("CoreTestTuning");
}

}  // namespace core_test
