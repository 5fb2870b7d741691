#include <gtest/gtest.h>

#include "engine/core/fields.h"

namespace {

class NoReferences : public engine::WriteContext, public engine::ReadContext {
 public:
  std::string ObjectKey(const engine::SceneObject&) override { return ""; }
  std::string AssetKey(const engine::Asset&) override { return ""; }
  engine::Ref<engine::SceneObject> ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Asset> ResolveAsset(const std::string&, const std::type_info&) override { return nullptr; }
};

TEST(FloatCodec, WritesTheShortestDecimalAndReadsTheSameFloatBack) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"}, {3.0f, "3.0"}, {0.25f, "0.25"}, {-1234.5f, "-1234.5"}, {1e-7f, "1e-07"}, {16777216.0f, "16777216.0"},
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
