/*
 * Checks two parts of the field system: minimum list lengths and the text form of floats. In the
 * first test a type describes its fields, ReadFields fills an object from JSON, and CheckFields
 * then judges the result, so a short list is reported only after reading. The second sends floats
 * through the codec to JSON text and back. Both pass a context that resolves nothing, since the
 * data holds no references.
 */
#include <gtest/gtest.h>

#include "engine/core/fields.h"

namespace {

// Reading and writing require a context even for plain numbers. This one serves as both and
// answers every lookup with an empty key or null.
class NoReferences : public engine::WriteContext, public engine::ReadContext {
 public:
  std::string ObjectKey(const engine::SceneObject&) override { return ""; }
  std::string AssetKey(const engine::Asset&) override { return ""; }
  engine::Ref<engine::SceneObject> ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Asset> ResolveAsset(const std::string&, const std::type_info&) override { return nullptr; }
};

// Lists read at fixed positions, one with a minimum and one without.
struct Effects {
  std::vector<int> m_smoke;
  std::vector<int> m_sparks;
  static void DescribeFields(engine::FieldBuilder<Effects>& f) {
    // Only m_smoke carries a minimum, so an empty m_sparks passes.
    f.Add("m_smoke", &Effects::m_smoke, engine::MinCount{3}).Add("m_sparks", &Effects::m_sparks);
  }
};

TEST(FieldChecks, AListShorterThanItsMinimumIsAnErrorNamingTheField) {
  const engine::FieldList fields = engine::DescribeFieldsOf<Effects>();
  struct Case {
    const char* data;
    const char* error;  // nullptr: passes
  };
  const Case cases[] = {
      {R"({"m_smoke": [1, 2, 3]})", nullptr},
      {R"({"m_smoke": [1, 2, 3, 4], "m_sparks": []})", nullptr},
      {R"({"m_smoke": [1]})", "field 'm_smoke': needs at least 3 elements, got 1"},
      {R"({"m_smoke": []})", "field 'm_smoke': needs at least 3 elements, got 0"},
      // A list the data leaves out is as short as an empty one.
      {R"({"m_sparks": [1, 2, 3]})", "field 'm_smoke': needs at least 3 elements, got 0"},
  };
  NoReferences context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // A new object per case keeps elements read earlier from hiding a list that the data leaves
    // out.
    Effects effects;
    engine::ReadFields(fields, &effects, engine::Json::parse(c.data), context);
    if (!c.error) {
      EXPECT_NO_THROW(engine::CheckFields(fields, &effects));
      continue;
    }
    try {
      engine::CheckFields(fields, &effects);
      ADD_FAILURE() << "no error";
    } catch (const engine::FieldError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
      EXPECT_EQ(e.Path(), std::vector<std::string>{"m_smoke"});
    }
  }
}

// Widening 0.1f to double would print extra digits such as 0.10000000149; the text must be the
// shortest that still restores the same float. Whole values keep their ".0".
TEST(FloatCodec, WritesTheShortestDecimalAndReadsTheSameFloatBack) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},         {3.0f, "3.0"},    {0.25f, "0.25"},
      {-1234.5f, "-1234.5"}, {1e-7f, "1e-07"}, {16777216.0f, "16777216.0"},
  };
  NoReferences context;
  for (const auto& [value, text] : cases) {
    const engine::Json written = engine::Codec<float>::Write(value, context);
    EXPECT_EQ(written.dump(), text) << value;
    float back = 0.0f;
    engine::Codec<float>::Read(back, engine::Json::parse(written.dump()), context);
    EXPECT_EQ(back, value);
  }
}

}  // namespace
