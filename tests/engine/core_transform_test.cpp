// Transforms: Euler degrees and quaternions, the hierarchy, re-parenting, look-at.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::EulerToQuat;
using engine::QuatToEuler;
using engine::Transform;

// Compares component by component with an absolute tolerance, so one failure still lets the other
// components report. The default suits positions and unit vectors; checks on angles in degrees
// pass the looser 1e-3.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A transform's local matrix composed afresh from its local values.
glm::mat4 ComposeLocal(const Transform& t) {
  // Scale applies first, then rotation, then translation. It is built from the local values alone,
  // without LocalMatrix, so it can serve as an independent reference for the matrices the
  // transform hands out.
  return glm::scale(glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()),
                    t.LocalScale());
}

// Two quaternions name the same rotation when they agree up to sign.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  // The dot product of unit quaternions is the cosine of half the angle between them, which is
  // flat near 1. A tolerance of 1e-5 therefore still accepts rotations about half a degree apart.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

TEST(EulerAngles, AxesTurnTheWayTheDataExpects) {
  // s is 0.5 and c about 0.866, so a pitch of 30 degrees must take (0, 0, 1) to (0, -0.5, 0.866).
  const float s = std::sin(glm::radians(30.0f));
  const float c = std::cos(glm::radians(30.0f));
  struct Case {
    const char* name;
    glm::vec3 euler;
    glm::vec3 axis;
    glm::vec3 turned;
  };
  for (const Case& k : {
           // A positive pitch tips the nose (+Z) down towards -Y.
           Case{"pitch", {30, 0, 0}, {0, 0, 1}, {0, -s, c}},
           // A positive yaw turns the nose right, towards +X.
           Case{"yaw", {0, 30, 0}, {0, 0, 1}, {s, 0, c}},
           // A positive roll turns +X towards +Y.
           Case{"roll", {0, 0, 30}, {1, 0, 0}, {c, s, 0}},
           // Z, then X, then Y: pitching the nose straight down, then yawing, leaves it down.
           Case{"order", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
           Case{"order of roll", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
       }) {
    SCOPED_TRACE(k.name);
    // The two order cases fail if the axes are applied in another sequence. For (0, 90, 90), roll
    // first takes +X to +Y, which the yaw then leaves alone; yaw first would take +X to -Z, which
    // the roll would leave there.
    ExpectNear(EulerToQuat(k.euler) * k.axis, k.turned);
  }
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
  for (const glm::vec3& euler :
       {glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(350, 0, 0), glm::vec3(-30, 200, 45),
        glm::vec3(89.9f, 10, 0), glm::vec3(90, 30, 0), glm::vec3(-90, 0, 40), glm::vec3(270, 180, 90),
        glm::vec3(0, -720, 0), glm::vec3(120, 0, 0)}) {
    SCOPED_TRACE(testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
    // The angles may come back different: a pitch of 120 alone is the same rotation as (60, 180,
    // 180), and at a pitch of 90 or -90 yaw and roll turn about the same line. So the loop checks
    // the range of each angle and compares the rotations rather than the triples.
    const glm::vec3 back = QuatToEuler(EulerToQuat(euler));
    for (int i = 0; i < 3; ++i) {
      // The range is half open: 0 is allowed and 360 is not, so a tiny negative angle must not
      // round up to 360 when it is wrapped.
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectSameRotation(EulerToQuat(back), EulerToQuat(euler));
  }
  // Away from the poles the angles themselves come back, within [0, 360).
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(QuatToEuler(EulerToQuat({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

// The flight reads its pitch alone every frame; it must be the full conversion's x.
TEST(EulerAngles, ThePitchAloneIsTheFullConversionsFirstAngleBitForBit) {
  // Besides plain angles the list holds a negative zero, both poles, a quaternion that is not of
  // unit length and the negated identity, where two ways of computing the pitch could differ in
  // rounding, clamping or sign.
  for (const glm::quat& rotation :
       {EulerToQuat({0, 0, 0}), EulerToQuat({-0.0f, 0, 0}), EulerToQuat({12.5f, 0, 0}), EulerToQuat({-37, 0, 0}),
        EulerToQuat({89.99f, 20, 5}), EulerToQuat({90, 0, 0}), EulerToQuat({-90, 40, 0}), EulerToQuat({200, 33, -12}),
        glm::quat(0.7f, 0.1f, -0.2f, 0.3f), glm::quat(-1.0f, 0.0f, 0.0f, 0.0f)}) {
    SCOPED_TRACE(testing::Message() << rotation.w << ", " << rotation.x << ", " << rotation.y << ", " << rotation.z);
    // Comparing the bits tells 0.0 from -0.0, which a float comparison treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(engine::QuatToPitch(rotation)),
              std::bit_cast<std::uint32_t>(QuatToEuler(rotation).x));
  }
}

// Replays and reports depend on every bit of a rotation, signs of zero included.
TEST(EulerAngles, AreTheProductOfTheThreeAxisTurnsBitForBit) {
  // The reference multiplies yaw by pitch by roll, so the roll acts on a vector first, and
  // normalizes at the end. EulerToQuat has to match its rounding as well as its value, so a
  // reordered product or a skipped normalization can fail here.
  const auto full = [](const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
  };
  // Zeros of both signs appear on different axes because multiplying by a zero turn can still flip
  // the sign of a zero component. With 1e-30 the angles are not zero, but the product of two such
  // half-angle sines underflows to zero in a float.
  for (const glm::vec3& euler :
       {glm::vec3(0, 0, 0), glm::vec3(-0.0f, -0.0f, -0.0f), glm::vec3(0, 0, 28), glm::vec3(-0.0f, 0, -17.5f),
        glm::vec3(0, -0.0f, 150), glm::vec3(-110, 0, 0), glm::vec3(0, 200, -0.0f), glm::vec3(10, 20, 30),
        glm::vec3(-30, 0, 45), glm::vec3(1e-30f, 0, -1e-30f), glm::vec3(-0.0f, -0.0f, 28), glm::vec3(-0.0f, -0.0f, -6),
        glm::vec3(-0.0f, 33, -0.0f), glm::vec3(-5, -0.0f, -0.0f), glm::vec3(0, -0.0f, -359), glm::vec3(-0.0f, 0, 400),
        glm::vec3(0, 0, 180)}) {
    SCOPED_TRACE(testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
    const glm::quat fast = EulerToQuat(euler);
    const glm::quat expected = full(euler);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(fast[i]), std::bit_cast<std::uint32_t>(expected[i]));
  }
}

class TransformTest : public testing_support::EngineTest {
 protected:
  // Without a parent the object becomes a root. Names need not be unique, as tests call this
  // repeatedly with the same one. The reference must not be used once its object is destroyed.
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return engine_->GetWorld().CreateObject(name, parent)->GetTransform();
  }
};

TEST_F(TransformTest, WorldValuesComposeDownTheHierarchy) {
  Transform& root = Make("root");
  root.SetLocalPosition({1, 0, 0});
  root.SetLocalEulerAngles({0, 90, 0});
  root.SetLocalScale({2, 2, 2});
  Transform& child = Make("child", &root);
  // The root scales (0, 0, 1) to (0, 0, 2), turns it to (2, 0, 0) and adds its own position (1, 0,
  // 0), which gives (3, 0, 0).
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.Position(), {3, 0, 0});  // local +Z of the root is world +X
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

  // Going back to local space undoes the root's steps in reverse: (1, 4, 0) less (1, 0, 0) is (0,
  // 4, 0), the yaw leaves it alone, and halving gives (0, 2, 0).
  child.SetPosition({1, 4, 0});
  ExpectNear(child.LocalPosition(), {0, 2, 0});
  child.SetEulerAngles({0, 0, 0});
  // To face along the world axes under a root yawed by 90, the child needs a local yaw of -90,
  // which reads back as 270.
  ExpectNear(child.LocalEulerAngles(), {0, 270, 0}, 1e-3f);
  ExpectNear(child.EulerAngles(), {0, 0, 0}, 1e-3f);

  // The step is one world unit although the root scales by 2: the own space of a translation
  // follows the rotation but not the scale.
  child.Translate({0, 0, 1});  // along its own forward, which is now world +Z
  ExpectNear(child.Position(), {1, 4, 1});
  child.Translate({1, 0, 0}, engine::Space::World);
  ExpectNear(child.Position(), {2, 4, 1});
  child.Rotate({0, 90, 0}, engine::Space::World);
  ExpectNear(child.Forward(), {1, 0, 0});
}

// Every change of a world pose raises its stamp, whatever changed it and wherever up
// the hierarchy; reading a pose does not.
TEST_F(TransformTest, TheWorldStampRisesWithEveryChangeOfTheWorldPose) {
  Transform& root = Make("root");
  Transform& child = Make("child", &root);
  Transform& other = Make("other");
  // The entries run in order on the same three objects, so each starts from the pose the previous
  // one left. Reordering them can turn a change into a no-op or aim it at the wrong parent.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"local position",
       [&] {
         child.SetLocalPosition({1, 2, 3});
       }},
      {"local rotation",
       [&] {
         child.SetLocalRotation(EulerToQuat({0, 10, 0}));
       }},
      {"local Euler angles",
       [&] {
         child.SetLocalEulerAngles({5, 0, 0});
       }},
      {"local scale",
       [&] {
         child.SetLocalScale({2, 2, 2});
       }},
      {"position",
       [&] {
         child.SetPosition({4, 0, 0});
       }},
      {"rotation",
       [&] {
         child.SetRotation(EulerToQuat({0, 0, 30}));
       }},
      {"Euler angles",
       [&] {
         child.SetEulerAngles({0, 45, 0});
       }},
      {"translate",
       [&] {
         child.Translate({0, 0, 1});
       }},
      {"rotate in its own space",
       [&] {
         child.Rotate({0, 5, 0});
       }},
      {"rotate in world space",
       [&] {
         child.Rotate({0, 5, 0}, engine::Space::World);
       }},
      {"look at",
       [&] {
         child.LookAt({10, 10, 10});
       }},
      {"the parent moves",
       [&] {
         root.SetLocalPosition({0, 7, 0});
       }},
      {"the parent turns",
       [&] {
         root.Rotate({0, 0, 15});
       }},
      {"a new parent", [&] { child.SetParent(&other); }},
      {"the new parent moves",
       [&] {
         other.SetPosition({1, 1, 1});
       }},
      {"a new parent, pose kept locally", [&] { child.SetParent(&root, false); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const std::uint64_t before = child.WorldStamp();
    (void)child.Position();
    (void)child.Rotation();
    (void)child.LocalToWorld();
    // The reads above may fill kept values, and that must not count as a change.
    EXPECT_EQ(child.WorldStamp(), before) << "reading changes nothing";
    change();
    // The check is for a greater stamp, not for a step of one. It also covers the switch to
    // another parent that keeps the world pose, so a raised stamp means the pose may have changed,
    // not that its numbers differ.
    EXPECT_GT(child.WorldStamp(), before);
  }
  // The last entry put the child back under root, so moving other must no longer reach it.
  const std::uint64_t before = child.WorldStamp();
  other.SetPosition({9, 9, 9});
  EXPECT_EQ(child.WorldStamp(), before) << "a former parent no longer counts";
}

// The scale stamp rises with what changes the world scale, up the chain, and with
// nothing else.
TEST_F(TransformTest, TheScaleStampRisesWithTheWorldScaleOnly) {
  Transform& root = Make("root");
  Transform& child = Make("child", &root);
  Transform& other = Make("other");
  // The order matters here too: the third entry moves the child from root to other, which makes
  // other the parent in the later entries and root the former one. That move keeps the local
  // scale, so the world scale goes from (6, 2, 2) to (2, 2, 2).
  const struct {
    const char* name;
    std::function<void()> change;
    bool rises;
  } changes[] = {
      {"own scale",
       [&] {
         child.SetLocalScale({2, 2, 2});
       },
       true},
      {"the parent's scale",
       [&] {
         root.SetLocalScale({3, 1, 1});
       },
       true},
      {"a new parent", [&] { child.SetParent(&other, false); }, true},
      {"a move",
       [&] {
         child.SetPosition({4, 0, 0});
       },
       false},
      {"a turn",
       [&] {
         child.Rotate({0, 30, 0});
       },
       false},
      {"the parent moves and turns",
       [&] {
         other.SetLocalPosition({0, 7, 0});
         other.SetLocalEulerAngles({10, 0, 0});
       },
       false},
      {"the former parent's scale",
       [&] {
         root.SetLocalScale({5, 5, 5});
       },
       false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const std::uint64_t before = child.ScaleStamp();
    c.change();
    if (c.rises)
      EXPECT_GT(child.ScaleStamp(), before);
    else
      EXPECT_EQ(child.ScaleStamp(), before);
  }
}

// World values are kept between reads: after any change up the chain, a read gives
// what composing the chain afresh gives.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Transform& top = Make("top");
  Transform& middle = Make("middle", &top);
  Transform& child = Make("child", &middle);
  Transform& other = Make("other");
  // The offset makes the later move under this parent shift the chain; at the origin, a stale
  // position could go unnoticed.
  other.SetLocalPosition({0, -3, 2});
  // With the child away from its parent's origin, a turn or scale further up also moves its
  // position.
  child.SetLocalPosition({0, 0, 1});
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the top moves",
       [&] {
         top.SetLocalPosition({1, 2, 3});
       }},
      {"the top turns",
       [&] {
         top.SetLocalEulerAngles({0, 90, 0});
       }},
      {"the top scales",
       [&] {
         top.SetLocalScale({2, 1, 2});
       }},
      {"the middle turns",
       [&] {
         middle.Rotate({30, 0, 0});
       }},
      {"the child moves in the world",
       [&] {
         child.SetPosition({4, 0, 0});
       }},
      {"the middle turns in the world",
       [&] {
         middle.SetRotation(EulerToQuat({0, 0, 45}));
       }},
      {"the middle gets a new parent", [&] { middle.SetParent(&other, false); }},
      {"the new parent moves",
       [&] {
         other.SetLocalPosition({5, 5, 5});
       }},
      {"the middle becomes a root", [&] { middle.SetParent(nullptr, false); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    (void)child.Position();
    (void)child.Rotation();
    (void)child.WorldToLocal();
    // The reads just before give the transforms a chance to keep values from the old state, so a
    // change that fails to invalidate them shows up below as a stale result.
    change();
    ExpectNear(glm::vec3(top.LocalMatrix()[3]), glm::vec3(ComposeLocal(top)[3]));
    glm::mat4 matrix = ComposeLocal(child);
    glm::quat rotation = child.LocalRotation();
    // Walks from the direct parent up to the root, putting each ancestor on the left, since the
    // outermost transform applies last. Rotations are multiplied separately because the top's
    // uneven scale skews the matrix, and no clean rotation could be read from it.
    for (const Transform* t = child.Parent(); t; t = t->Parent()) {
      matrix = ComposeLocal(*t) * matrix;
      rotation = t->LocalRotation() * rotation;
    }
    for (int column = 0; column < 4; ++column) {
      ExpectNear(glm::vec3(child.LocalToWorld()[column]), glm::vec3(matrix[column]));
      ExpectNear(glm::vec3(child.WorldToLocal()[column]), glm::vec3(glm::inverse(matrix)[column]));
    }
    ExpectNear(child.Position(), glm::vec3(matrix[3]));
    ExpectSameRotation(child.Rotation(), rotation);
  }
}

// Re-parenting keeps the world pose unless asked not to, with parents that move,
// turn and scale, and when becoming a root.
TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
  struct Case {
    const char* name;
    glm::vec3 parentPosition;
    glm::vec3 parentEuler;
    glm::vec3 parentScale;
  };
  // The parent scale is uniform, so a local scale can cancel it exactly: under a scale of 2 the
  // child needs 0.5 to keep a world scale of 1.
  for (const Case& c :
       {Case{"moved", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Case{"turned", {0, 2, 0}, {30, 60, 10}, {1, 1, 1}},
        Case{"scaled", {1, 1, 1}, {0, 45, 0}, {2, 2, 2}}}) {
    SCOPED_TRACE(c.name);
    Transform& parent = Make("parent");
    parent.SetPosition(c.parentPosition);
    parent.SetEulerAngles(c.parentEuler);
    parent.SetLocalScale(c.parentScale);
    Transform& t = Make("t");
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({10, 20, 30});
    const glm::quat rotation = t.Rotation();

    // In the moved case the local position has to become (-4, 2, 3) for the world position to stay
    // at (1, 2, 3) under a parent at (5, 0, 0).
    t.SetParent(&parent);
    EXPECT_EQ(t.Parent(), &parent);
    ExpectNear(t.Position(), {1, 2, 3});
    ExpectSameRotation(t.Rotation(), rotation);
    ExpectNear(t.LossyScale(), {1, 1, 1});

    t.SetParent(nullptr);
    EXPECT_EQ(t.Parent(), nullptr);
    ExpectNear(t.Position(), {1, 2, 3});
    ExpectSameRotation(t.Rotation(), rotation);

    // Without keeping the pose the local values stay and the world pose moves.
    const glm::vec3 local = t.LocalPosition();
    // As a root its local values equal its world pose, so in the moved case the local (1, 2, 3)
    // now lands at (6, 2, 3) in the world.
    t.SetParent(&parent, false);
    ExpectNear(t.LocalPosition(), local);
    ExpectNear(t.Position(), parent.TransformPoint(local));
  }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  Transform& root = Make("root");
  Transform& a = Make("a", &root);
  Transform& b = Make("b", &root);
  Transform& c = Make("c", &a);
  EXPECT_EQ(root.Children(), (std::vector<Transform*>{&a, &b}));
  // A re-parented child goes to the end of the new parent's list and leaves the old one, so a has
  // no children left.
  c.SetParent(&root);
  EXPECT_EQ(root.Children(), (std::vector<Transform*>{&a, &b, &c}));
  EXPECT_EQ(a.ChildCount(), 0u);
  EXPECT_EQ(c.Root(), &root);
  EXPECT_TRUE(c.IsChildOf(root));
  EXPECT_FALSE(root.IsChildOf(c));
  // c is below root at this point, so accepting this would close a loop and walks up the parents
  // would never end. The next line covers the shortest loop, a transform under itself.
  EXPECT_THROW(root.SetParent(&c), std::invalid_argument);
  EXPECT_THROW(root.SetParent(&root), std::invalid_argument);
  // There are three children with indices 0 to 2, so 3 is the first index out of range.
  EXPECT_THROW(root.Child(3), std::out_of_range);
  // Destroying a child removes it from its parent's list.
  engine_->GetWorld().DestroyImmediate(a.Owner());
  EXPECT_EQ(root.Children(), (std::vector<Transform*>{&b, &c}));
}

TEST_F(TransformTest, LookAtTurnsTheForwardAxisToTheTarget) {
  struct Case {
    glm::vec3 from;
    glm::vec3 target;
  };
  // The cases include a half turn and targets straight above and below, where the view line is
  // parallel to the world's up axis and a cross product of the two gives no right axis.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 5}}, Case{{1, 2, 3}, {-4, 0, 8}}, Case{{0, 0, 0}, {0, 0, -1}},
                        Case{{0, 0, 0}, {0, 10, 0}}, Case{{0, 0, 0}, {0, -3, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", " << c.target.z);
    Transform& t = Make("eye");
    t.SetPosition(c.from);
    t.LookAt(c.target);
    ExpectNear(t.Forward(), glm::normalize(c.target - c.from));
    // Up stays in the vertical plane through the view line, on the upper side.
    EXPECT_NEAR(glm::dot(t.Right(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    // Looking straight up or down leaves the up axis horizontal with a y of 0, so the bound allows
    // for rounding just below it.
    EXPECT_GE(t.Up().y, -1e-4f);
    EXPECT_FALSE(std::isnan(t.Rotation().w));
  }
  // A turned parent does not change where the child looks.
  Transform& parent = Make("parent");
  // The target is a world position, so the parent's turn has to be taken out of the child's local
  // rotation.
  parent.SetEulerAngles({20, 40, 60});
  Transform& child = Make("child", &parent);
  child.LookAt({3, 3, 3});
  ExpectNear(child.Forward(), glm::normalize(glm::vec3(3, 3, 3) - child.Position()));
  // Looking at its own position changes nothing.
  const glm::quat before = child.Rotation();
  // The direction to the target has zero length here, and normalizing it would give NaN, so the
  // rotation must stay as it was.
  child.LookAt(child.Position());
  ExpectSameRotation(child.Rotation(), before);
}

}  // namespace
