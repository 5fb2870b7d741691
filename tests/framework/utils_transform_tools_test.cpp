/*
 * Covers removing the children of a transform and computing the scale that fits one box into
 * another. Removal works in two ways: children of live objects are switched off at once and leave
 * at the end of the frame, while those of objects still being built are gone when the call
 * returns. Seeing the first way needs a look inside the frame, which ChildRemover takes from its
 * own update. The scale tests need no engine and compare plain boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/core/utils/transform_tools.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Core::Utils::TransformTools;

// Removes the children of its own object in its first per-frame call and notes what
// the children look like for the rest of that frame.
class ChildRemover : public engine::Component {
 public:
  std::size_t childCountAfterRemoval = 0;
  // Stays -1 until the removal has run, so it also serves as the flag for having run.
  int activeAfterRemoval = -1;

 protected:
  void OnUpdate() override {
    // A second frame would otherwise replace the recorded counts with those of an object that has
    // no children left.
    if (activeAfterRemoval >= 0) return;
    engine::Transform& transform = GetTransform();
    Vesko::Core::Utils::TransformTools::RemoveAllChildren(transform);
    childCountAfterRemoval = transform.ChildCount();
    activeAfterRemoval = 0;
    // Runs in the same update as the removal, while the children are still attached, and counts
    // those not yet switched off.
    for (engine::Transform* child : transform.Children()) activeAfterRemoval += child->Owner().ActiveSelf() ? 1 : 0;
  }
};

class TransformToolsTest : public testing_support::EngineTest {};

TEST_F(TransformToolsTest, LiveChildrenHideAtOnceAndGoAtTheEndOfTheFrameTest) {
  engine::World& world = engine::World::Get();
  auto parent = world.CreateObject("parent");
  std::vector<engine::Ref<engine::SceneObject>> children;
  for (const char* name : {"a", "b", "c"}) children.push_back(world.CreateObject(name, &parent->GetTransform()));
  auto remover = parent->AddComponent<ChildRemover>();

  RunFrames(1);
  EXPECT_EQ(remover->childCountAfterRemoval, 3u);
  EXPECT_EQ(remover->activeAfterRemoval, 0);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
  // A reference to a destroyed object tests false, even though this vector still holds it.
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_TRUE(parent);
}

TEST_F(TransformToolsTest, ChildrenOfAnObjectBeingBuiltGoAtOnceTest) {
  // NewObject is used here instead of CreateObject, which is what makes these objects count as
  // under construction.
  engine::World& world = engine::World::Get();
  auto parent = world.NewObject("prototype");
  auto first = world.NewObject("first");
  auto second = world.NewObject("second");
  first->GetTransform().SetParent(&parent->GetTransform());
  second->GetTransform().SetParent(&parent->GetTransform());

  TransformTools::RemoveAllChildren(parent->GetTransform());

  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
  // No frame has run since the removal, so the destruction cannot have been postponed.
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(TransformToolsTest, ATransformWithoutChildrenIsLeftAloneTest) {
  auto lonely = engine::World::Get().CreateObject("lonely");
  TransformTools::RemoveAllChildren(lonely->GetTransform());
  // A removal that wrongly took the object itself might only show at the end of the frame.
  RunFrames(1);
  EXPECT_TRUE(lonely);
  EXPECT_TRUE(lonely->ActiveSelf());
}

}  // namespace

namespace {

using engine::Bounds;

TEST(TransformToolsScale, SmallestAxisRatioWinsAndCentresPlayNoPartTest) {
  struct Case {
    Bounds object;
    Bounds border;
    float expected;
  };
  // The scale is the smallest of border size divided by object size per axis. In the first row
  // that is the least of 4/2, 4/4 and 4/8, so 0.5.
  const Case cases[] = {
      {Bounds({0, 0, 0}, {2, 4, 8}), Bounds({0, 0, 0}, {4, 4, 4}), 0.5f},
      {Bounds({9, -3, 1}, {2, 4, 8}), Bounds({-5, 5, 5}, {4, 4, 4}), 0.5f},
      {Bounds({0, 0, 0}, {1, 1, 1}), Bounds({0, 0, 0}, {3, 6, 9}), 3.0f},
      {Bounds({0, 0, 0}, {4, 1, 1}), Bounds({0, 0, 0}, {2, 2, 2}), 0.5f},
      {Bounds({0, 0, 0}, {-2, 2, 2}), Bounds({0, 0, 0}, {4, 4, 4}), 2.0f},  // sizes count by magnitude
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TransformTools::Calculate3DObjectScale(c.object, c.border), c.expected);
}

TEST(TransformToolsScale, AnAxisWithoutSizeGivesNoLimitOnThatAxisTest) {
  // The flat axis gives 4/0, which is infinity and never the smallest, so the 2 of the other axes
  // wins.
  EXPECT_FLOAT_EQ(TransformTools::Calculate3DObjectScale(Bounds({0, 0, 0}, {2, 0, 2}), Bounds({0, 0, 0}, {4, 4, 4})),
                  2.0f);
  // With no axis setting a limit, infinity itself is returned, and callers have to expect it.
  EXPECT_TRUE(
      std::isinf(TransformTools::Calculate3DObjectScale(Bounds({0, 0, 0}, {0, 0, 0}), Bounds({0, 0, 0}, {4, 4, 4}))));
}

}  // namespace
