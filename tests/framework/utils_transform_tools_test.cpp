#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/core/utils/transform_tools.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Core::Utils::TransformTools;

// Counts how often its object was switched off.
class DisableCounter : public engine::Component {
 public:
  int disabled = 0;

 protected:
  void OnDisable() override { ++disabled; }
};

class TransformToolsTest : public testing_support::EngineTest {};

TEST_F(TransformToolsTest, LiveChildrenHideAtOnceAndGoAtTheEndOfTheFrameTest) {
  engine::World& world = engine::World::Get();
  auto parent = world.CreateObject("parent");
  std::vector<engine::Ref<engine::SceneObject>> children;
  for (const char* name : {"a", "b", "c"}) children.push_back(world.CreateObject(name, &parent->GetTransform()));
  auto counter = children[1]->AddComponent<DisableCounter>();

  TransformTools::RemoveAllChildren(parent->GetTransform());

  EXPECT_EQ(parent->GetTransform().ChildCount(), 3u);
  for (const auto& child : children) {
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->ActiveSelf());
  }
  EXPECT_EQ(counter->disabled, 1);

  RunFrames(1);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_TRUE(parent);
}

TEST_F(TransformToolsTest, ChildrenOfAnObjectBeingBuiltGoAtOnceTest) {
  engine::World& world = engine::World::Get();
  auto parent = world.NewObject("prototype");
  auto first = world.NewObject("first");
  auto second = world.NewObject("second");
  first->GetTransform().SetParent(&parent->GetTransform());
  second->GetTransform().SetParent(&parent->GetTransform());

  TransformTools::RemoveAllChildren(parent->GetTransform());

  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(TransformToolsTest, ATransformWithoutChildrenIsLeftAloneTest) {
  auto lonely = engine::World::Get().CreateObject("lonely");
  TransformTools::RemoveAllChildren(lonely->GetTransform());
  RunFrames(1);
  EXPECT_TRUE(lonely);
  EXPECT_TRUE(lonely->ActiveSelf());
}

}  // namespace
