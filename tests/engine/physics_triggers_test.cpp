// Trigger enter and leave: timing to the step, several triggers, tags, the kinematic
// plane against static triggers, scaled and rotated shapes.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace {

using engine::Axis;
using physics_testing::PhysicsTest;
using physics_testing::TriggerRecord;

using TriggerTest = PhysicsTest;

// A body starts at x = -3.05 and glides along +x through a 2-unit trigger box at the
// origin (x in [-1, 1]). After the step of frame f it is at -3.05 + speed * 0.02 * (f + 1),
// so with half-width h it enters on the first frame with x + h > -1 and leaves on the
// first with x - h >= 1. Every boundary is missed by at least 0.05.
struct PassCase {
  const char* name;
  std::function<void(engine::SceneObject&)> addCollider;
  float speed;
  long enterFrame;
  long leaveFrame;
};

TEST_F(TriggerTest, BodyPassingThroughABoxEntersAndLeavesOnTheExactSteps) {
  const std::vector<PassCase> cases = {
      {"sphere r 0.5", [](engine::SceneObject& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(0.5f); }, 10.0f,
       7, 22},
      {"box 0.6 wide",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
       },
       10.0f, 8, 21},
      {"capsule along x, 1.4 long",
       [](engine::SceneObject& o) {
         auto capsule = o.AddComponent<engine::CapsuleCollider>();
         capsule->SetRadius(0.25f);
         capsule->SetHeight(1.4f);
         capsule->SetDirection(Axis::X);
       },
       10.0f, 6, 23},
      {"cylinder along x, 1 long, slower",
       [](engine::SceneObject& o) {
         auto cylinder = o.AddComponent<engine::CylinderCollider>();
         cylinder->SetRadius(0.3f);
         cylinder->SetHeight(1.0f);
         cylinder->SetDirection(Axis::X);
       },
       5.0f, 15, 45},
      {"trigger sphere on the body",
       [](engine::SceneObject& o) {
         auto sphere = o.AddComponent<engine::SphereCollider>();
         sphere->SetRadius(0.5f);
         sphere->SetIsTrigger(true);
       },
       10.0f, 7, 22},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto box = BoxTrigger("Box", {0, 0, 0}, {2, 2, 2});
    auto mover = Object("Mover", {-3.05f, 0, 0});
    Glider(*mover, {c.speed, 0, 0});
    c.addCollider(*mover);
    auto boxLog = Listen(*box);
    auto moverLog = Listen(*mover);
    Steps(static_cast<int>(c.leaveFrame) + 10);
    EXPECT_EQ(boxLog->records,
              (std::vector<TriggerRecord>{{"enter", "Mover", c.enterFrame}, {"leave", "Mover", c.leaveFrame}}));
    EXPECT_EQ(moverLog->records,
              (std::vector<TriggerRecord>{{"enter", "Box", c.enterFrame}, {"leave", "Box", c.leaveFrame}}));
  }
}

TEST_F(TriggerTest, TwoTriggersAtOnce) {
  // A spans x in [-1, 1], B in [0, 2], C sits exactly on A with another tag.
  auto a = BoxTrigger("A", {0, 0, 0}, {2, 2, 2}, "Ring");
  auto b = BoxTrigger("B", {1, 0, 0}, {2, 2, 2}, "Cylinder");
  auto c = BoxTrigger("C", {0, 0, 0}, {2, 2, 2}, "Finish");
  auto mover = Object("Mover", {-3.05f, 0, 0});
  Glider(*mover, {10, 0, 0});
  mover->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto log = Listen(*mover);
  // Edges at x + 0.5 > -1 (A, C: frame 7), x + 0.5 > 0 (B: frame 12),
  // x - 0.5 >= 1 (A, C: frame 22), x - 0.5 >= 2 (B: frame 27).
  Steps(13);
  EXPECT_EQ(Physics().TriggerContacts(*mover->GetComponent<engine::Collider>()).size(), 3u);
  Steps(20);
  EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "A", 7},
                                                      {"enter", "C", 7},
                                                      {"enter", "B", 12},
                                                      {"leave", "A", 22},
                                                      {"leave", "C", 22},
                                                      {"leave", "B", 27}}));
}

TEST_F(TriggerTest, TagComparesExactlyAndCaseSensitively) {
  struct TagCase {
    const char* tag;
    const char* compared;
    bool matches;
  };
  const std::vector<TagCase> cases = {
      {"wall", "wall", true},     {"wall", "Wall", false},  {"Water", "water", false},
      {"Water", "Water", true},   {"Rock", "Rock ", false}, {"LandingStrip", "Landingstrip", false},
      {"Finish", "Finish", true}, {"", "", true},           {"Ring", "", false},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " vs " + c.compared);
    RestartEngine();
    BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2}, c.tag);
    auto probe = Probe("Probe", {0, 0, 0});
    std::vector<bool> results;
    std::string seenTag;
    Listen(*probe)->reaction = [&](engine::Collider& other, bool) {
      results.push_back(other.CompareTag(c.compared));
      seenTag = other.Tag();
    };
    Steps(1);
    EXPECT_EQ(results, std::vector<bool>{c.matches});
    EXPECT_EQ(seenTag, c.tag);
  }
}

// Moves its object along +x by speed each frame, as the flight controller moves the plane.
class FlyAlongX : public engine::Component {
 public:
  float speed = 0;

 protected:
  void OnUpdate() override {
    GetTransform().Translate({speed * engine::Time::DeltaTime(), 0, 0}, engine::Space::World);
  }
};

TEST_F(TriggerTest, KinematicPlaneMovedByItsTransformMeetsStaticTriggers) {
  struct PlaneCase {
    const char* name;
    bool hasBody;
    bool planeIsTrigger;
    bool meets;
  };
  const std::vector<PlaneCase> cases = {
      {"solid collider, kinematic body", true, false, true},
      {"trigger collider, kinematic body", true, true, true},
      // Two static volumes never meet: a moving collider needs a body.
      {"solid collider, no body", false, false, false},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    BoxTrigger("Ring", {2, 0, 0}, {1, 4, 4}, "Ring");
    auto plane = Object("Plane", {-1.03f, 0, 0});
    auto box = plane->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(c.planeIsTrigger);
    if (c.hasBody) Kinematic(*plane);
    plane->AddComponent<FlyAlongX>()->speed = 10;
    auto log = Listen(*plane);
    // The step of frame f sees the plane moved f times by 0.2: x = -1.03 + 0.2 f.
    // It overlaps the ring (x in [1.5, 2.5]) while x + 0.5 > 1.5 and x - 0.5 < 2.5.
    Steps(30);
    if (c.meets)
      EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "Ring", 11}, {"leave", "Ring", 21}}));
    else
      EXPECT_TRUE(log->records.empty());
  }
}

TEST_F(TriggerTest, PlaneAtSixtyFramesASecondMeetsEachTriggerOnce) {
  BoxTrigger("Ring", {5, 0, 0}, {1, 4, 4}, "Ring");
  BoxTrigger("Finish", {10, 0, 0}, {1, 4, 4}, "Finish");
  auto plane = Object("Plane", {0, 0, 0});
  plane->AddComponent<engine::BoxCollider>()->SetSize({1, 0.5f, 2});
  Kinematic(*plane);
  plane->AddComponent<FlyAlongX>()->speed = 6;
  auto log = Listen(*plane);
  std::vector<float> enterPositions;
  log->reaction = [&](engine::Collider&, bool enter) {
    if (enter) enterPositions.push_back(plane->GetTransform().Position().x);
  };
  RunFrames(180);  // 3 s: the plane flies 18 units
  std::vector<std::string> sequence;
  for (const auto& r : log->records) sequence.push_back(r.kind + " " + r.other);
  EXPECT_EQ(sequence, (std::vector<std::string>{"enter Ring", "leave Ring", "enter Finish", "leave Finish"}));
  // Each enter comes on the first step that overlaps: at most the distance flown
  // between two steps (two frames of 0.1 units when a frame has no step) past the edge.
  ASSERT_EQ(enterPositions.size(), 2u);
  EXPECT_GT(enterPositions[0] + 0.5f, 4.5f);
  EXPECT_LE(enterPositions[0] + 0.5f, 4.5f + 0.2f + 1e-4f);
  EXPECT_GT(enterPositions[1] + 0.5f, 9.5f);
  EXPECT_LE(enterPositions[1] + 0.5f, 9.5f + 0.2f + 1e-4f);
}

// A static trigger of one shape kind on an object with a transform, tested with a
// tiny probe (radius 0.05) at a point.
struct ShapeCase {
  const char* name;
  std::function<void(engine::SceneObject&)> addCollider;
  glm::vec3 scale;
  glm::vec3 euler;
  glm::vec3 probe;
  bool inside;
};

void Box(engine::SceneObject& o, glm::vec3 size, glm::vec3 center = {}) {
  auto box = o.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  box->SetIsTrigger(true);
}

void Sphere(engine::SceneObject& o, float radius) {
  auto sphere = o.AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(true);
}

void Axial(engine::SceneObject& o, bool capsule, float radius, float height, Axis axis) {
  engine::Ref<engine::AxialCollider> shape;
  if (capsule)
    shape = o.AddComponent<engine::CapsuleCollider>();
  else
    shape = o.AddComponent<engine::CylinderCollider>();
  shape->SetRadius(radius);
  shape->SetHeight(height);
  shape->SetDirection(axis);
  shape->SetIsTrigger(true);
}

TEST_F(TriggerTest, CollidersFollowTheirObjectsScaleAndRotation) {
  const glm::vec3 one(1.0f);
  const auto unitBox = [](engine::SceneObject& o) { Box(o, {1, 1, 1}); };
  const auto shiftedBox = [](engine::SceneObject& o) { Box(o, {1, 1, 1}, {1, 0, 0}); };
  const auto sphere = [](engine::SceneObject& o) { Sphere(o, 0.5f); };
  const auto capsuleY = [](engine::SceneObject& o) { Axial(o, true, 0.5f, 2.0f, Axis::Y); };
  const auto cylinderX = [](engine::SceneObject& o) { Axial(o, false, 0.5f, 2.0f, Axis::X); };
  const std::vector<ShapeCase> cases = {
      {"box stretched 4 along x, inside", unitBox, {4, 1, 1}, {}, {1.8f, 0, 0}, true},
      {"box stretched 4 along x, past its end", unitBox, {4, 1, 1}, {}, {2.2f, 0, 0}, false},
      {"box stretched along x turned 90 about y, along z", unitBox, {4, 1, 1}, {0, 90, 0}, {0, 0, -1.8f}, true},
      {"box stretched along x turned 90 about y, along x", unitBox, {4, 1, 1}, {0, 90, 0}, {1.8f, 0, 0}, false},
      {"box with its centre scaled too, far side", shiftedBox, {2, 2, 2}, {}, {2.9f, 0, 0}, true},
      {"box with its centre scaled too, near origin", shiftedBox, {2, 2, 2}, {}, {0.9f, 0, 0}, false},
      {"box mirrored by a negative scale", unitBox, {-2, 1, 1}, {}, {-0.9f, 0, 0}, true},
      {"sphere takes the largest scale factor", sphere, {1, 3, 1}, {}, {0, 0, 1.4f}, true},
      {"sphere beyond the stretched radius", sphere, {1, 3, 1}, {}, {0, 0, 1.6f}, false},
      {"capsule stretched along its axis", capsuleY, {1, 3, 1}, {}, {0, 2.9f, 0}, true},
      {"capsule beyond its stretched end", capsuleY, {1, 3, 1}, {}, {0, 3.1f, 0}, false},
      {"capsule keeps its radius across", capsuleY, {1, 3, 1}, {}, {0.6f, 0, 0}, false},
      {"cylinder along x turned 90 about z, along y", cylinderX, one, {0, 0, 90}, {0, 0.9f, 0}, true},
      {"cylinder along x turned 90 about z, along x", cylinderX, one, {0, 0, 90}, {0.9f, 0, 0}, false},
      {"cylinder's flat end is not rounded", cylinderX, one, {}, {0.98f, 0.42f, 0}, true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto volume = Object("Volume", {0, 0, 0});
    volume->GetTransform().SetLocalScale(c.scale);
    volume->GetTransform().SetEulerAngles(c.euler);
    c.addCollider(*volume);
    auto probe = Probe("Probe", c.probe, 0.01f);
    Steps(1);
    EXPECT_EQ(Physics().TriggerContacts(*probe->GetComponent<engine::Collider>()).size(), c.inside ? 1u : 0u);
  }
}

TEST_F(TriggerTest, ScaleFromAParentAndScaleChangesAtRunTimeApply) {
  auto parent = Object("Parent", {0, 0, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  auto volume = Object("Volume", {0, 0, 0});
  volume->GetTransform().SetParent(&parent->GetTransform(), false);
  Box(*volume, {1, 1, 1});
  auto probe = Probe("Probe", {1.5f, 0, 0});
  auto log = Listen(*probe);
  Steps(1);
  EXPECT_TRUE(log->records.empty());  // half-size 1 after the parent's scale
  parent->GetTransform().SetLocalScale({4, 4, 4});
  Steps(1);
  volume->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  Steps(1);
  EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "Volume", 1}, {"leave", "Volume", 2}}));
}

// The same on a body's side: a kinematic probe grows into a still volume by its own
// scale, then shrinks out of it by its parent's. (The body comes first, so that its
// collider never stood still on its own.)
TEST_F(TriggerTest, ABodysScaleChangesAtRunTimeApply) {
  BoxTrigger("Volume", {0, 0, 0}, {1, 1, 1});
  auto parent = Object("Parent", {0, 0, 0});
  auto probe = Object("Probe", {1.5f, 0, 0});
  probe->GetTransform().SetParent(&parent->GetTransform());
  Kinematic(*probe);
  probe->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto log = Listen(*probe);
  Steps(2);
  EXPECT_TRUE(log->records.empty()) << "radius 0.5 at 1.5 is clear of the half-size 0.5";
  probe->GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f});
  Steps(1);
  parent->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  probe->GetTransform().SetPosition({1.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "Volume", 2}, {"leave", "Volume", 3}}));
}

// A collider already in the world takes a setting changed at run time from the next
// step on: a probe just outside the old shape is inside the new one.
TEST_F(TriggerTest, SettingsChangedAtRunTimeGiveTheNewShape) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject&)> addCollider;
    std::function<void(engine::SceneObject& volume, engine::SceneObject& scaledParent)> change;
    glm::vec3 probe;
  };
  const auto box = [](engine::SceneObject& o) { Box(o, {1, 1, 1}); };
  const auto sphere = [](engine::SceneObject& o) { Sphere(o, 0.5f); };
  const auto capsule = [](engine::SceneObject& o) { Axial(o, true, 0.5f, 2.0f, Axis::Y); };
  const auto cylinder = [](engine::SceneObject& o) { Axial(o, false, 0.5f, 2.0f, Axis::Y); };
  const auto axial = [](engine::SceneObject& o) { return o.GetComponent<engine::AxialCollider>(); };
  const std::vector<Case> cases = {
      {"box size",
       box,
       [](engine::SceneObject& v, engine::SceneObject&) {
         v.GetComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
       },
       {1.5f, 0, 0}},
      {"sphere radius",
       sphere,
       [](engine::SceneObject& v, engine::SceneObject&) { v.GetComponent<engine::SphereCollider>()->SetRadius(2); },
       {1.5f, 0, 0}},
      {"capsule radius",
       capsule,
       [&](engine::SceneObject& v, engine::SceneObject&) { axial(v)->SetRadius(2); },
       {1.5f, 0, 0}},
      {"cylinder height",
       cylinder,
       [&](engine::SceneObject& v, engine::SceneObject&) { axial(v)->SetHeight(4); },
       {0, 1.5f, 0}},
      {"cylinder direction",
       cylinder,
       [&](engine::SceneObject& v, engine::SceneObject&) { axial(v)->SetDirection(Axis::X); },
       {0.9f, 0, 0}},
      {"solid box made a trigger",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
       },
       [](engine::SceneObject& v, engine::SceneObject&) { v.GetComponent<engine::Collider>()->SetIsTrigger(true); },
       {1.5f, 0, 0}},
      {"moved under a scaled parent",
       box,
       [](engine::SceneObject& v, engine::SceneObject& p) { v.GetTransform().SetParent(&p.GetTransform(), false); },
       {1.5f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto scaledParent = Object("Parent", {0, 0, 0});
    scaledParent->GetTransform().SetLocalScale({4, 4, 4});
    auto volume = Object("Volume", {0, 0, 0});
    c.addCollider(*volume);
    auto probe = Probe("Probe", c.probe, 0.01f);
    const auto contacts = [&] { return Physics().TriggerContacts(*probe->GetComponent<engine::Collider>()).size(); };
    Steps(2);
    ASSERT_EQ(contacts(), 0u);
    c.change(*volume, *scaledParent);
    Steps(1);
    EXPECT_EQ(contacts(), 1u);
  }
}

// A static trigger is placed again only when it moved, and then it is met where it is
// now: moved itself, moved with an ancestor (one it has stood under all along or one
// it was moved under later), or given another centre.
TEST_F(TriggerTest, AStaticTriggerThatMovesIsMetWhereItIsNow) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject& parent, engine::SceneObject& volume)> move;
  };
  const std::vector<Case> cases = {
      {"itself",
       [](engine::SceneObject&, engine::SceneObject& v) {
         v.GetTransform().SetPosition({10, 0, 0});
       }},
      {"with its parent",
       [](engine::SceneObject& p, engine::SceneObject&) {
         p.GetTransform().SetPosition({10, 0, 0});
       }},
      {"by its centre",
       [](engine::SceneObject&, engine::SceneObject& v) {
         v.GetComponent<engine::Collider>()->SetCenter({10, 0, 0});
       }},
      {"with an ancestor it was put under after it stood still",
       [this](engine::SceneObject& p, engine::SceneObject&) {
         auto carrier = Object("Carrier", {0, 0, 0});
         p.GetTransform().SetParent(&carrier->GetTransform());
         Steps(2);
         carrier->GetTransform().SetPosition({10, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto parent = Object("Parent", {0, 0, 0});
    auto volume = BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2});
    volume->GetTransform().SetParent(&parent->GetTransform());
    auto here = Probe("Here", {0, 0, 0}, 0.01f);
    auto there = Probe("There", {10, 0, 0}, 0.01f);
    Steps(3);
    auto contacts = [&](engine::SceneObject& probe) {
      return Physics().TriggerContacts(*probe.GetComponent<engine::Collider>()).size();
    };
    ASSERT_EQ(contacts(*here), 1u);
    ASSERT_EQ(contacts(*there), 0u);
    c.move(*parent, *volume);
    Steps(1);
    EXPECT_EQ(contacts(*here), 0u);
    EXPECT_EQ(contacts(*there), 1u);
  }
}

// A small tilted box sinking into a thin volume thousands of times its size, far
// from the world's origin (the plane going under the sea's surface): one enter, and no
// leave while it is inside. Each case is a shape the volume can have.
TEST_F(TriggerTest, ASmallBoxSinkingIntoAHugeThinVolumeEntersOnce) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject&)> addVolume;
  };
  const std::vector<Case> cases = {
      {"box",
       [](engine::SceneObject& o) {
         o.AddComponent<engine::BoxCollider>()->SetSize({4000, 4, 3200});
       }},
      {"cylinder",
       [](engine::SceneObject& o) {
         auto cylinder = o.AddComponent<engine::CylinderCollider>();
         cylinder->SetRadius(1500.0f);
         cylinder->SetHeight(4.0f);
       }},
  };
  // The box's lowest corner is 2.4 below its centre; it sinks from touching the surface
  // to 2 deep, a hundredth of a unit a step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto volume = Object("Sea", {0, -2, 1400});
    c.addVolume(*volume);
    volume->GetComponent<engine::Collider>()->SetIsTrigger(true);
    auto diver = Object("Diver", {0, 2.4f, 137.85f});
    diver->GetTransform().SetEulerAngles({27.7f, 0, 0});
    diver->AddComponent<engine::BoxCollider>()->SetSize({4.5f, 2, 6.5f});
    Glider(*diver, {0, -0.5f, 0.25f});
    auto log = Listen(*volume);
    Steps(200);
    ASSERT_FALSE(log->records.empty());
    EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "Diver", log->records[0].frame}}));
  }
}

// Boxes meet exactly at their outlines: touching faces do not overlap, the smallest
// overlap does, and a rotated box is tested on its edges, not on its bounds.
TEST_F(TriggerTest, BoxesOverlapExactlyAtTheirOutlines) {
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool inside;
  };
  const Case cases[] = {
      {"faces touching", {2.0f, 0, 0}, {0, 0, 0}, false},
      {"overlap by a hair", {1.999f, 0, 0}, {0, 0, 0}, true},
      {"corner into the face, turned 45 degrees", {2.4f, 0, 0}, {0, 0, 45}, true},
      {"corner short of the face, turned 45 degrees", {2.45f, 0, 0}, {0, 0, 45}, false},
      {"edge against edge, bounds overlapping", {1.9f, 1.9f, 0}, {0, 0, 45}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto volume = BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2});
    auto body = Object("Body", c.position);
    body->GetTransform().SetEulerAngles(c.euler);
    body->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    Glider(*body, {0, 0, 0});
    auto log = Listen(*volume);
    Steps(2);
    EXPECT_EQ(log->records.size(), c.inside ? 1u : 0u);
  }
}

}  // namespace
