// Rigid bodies: forces and impulses, gravity, drag, kinematic motion, contacts with
// static colliders, template copies and scene data.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/scenes.h"
#include "physics_fixture.h"

namespace {

using physics_testing::PhysicsTest;
using physics_testing::TriggerRecord;

constexpr float GRAVITY = 9.81f;
// Must equal the fixture's STEP, because the expected values below are worked out from it by hand.
constexpr float DT = 0.02f;

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ForceModesChangeTheVelocityOfAOneStepPush) {
  struct ForceCase {
    engine::ForceMode mode;
    float expectedVelocityX;  // 7 units along x on a body of mass 2
  };
  // Impulse and Force divide by the mass, while VelocityChange and Acceleration ignore it; Force
  // and Acceleration are also scaled by the step. With 7 units and mass 2 this gives 3.5, 7, 0.07
  // and 0.14.
  const std::vector<ForceCase> cases = {
      {engine::ForceMode::Impulse, 7.0f / 2.0f},
      {engine::ForceMode::VelocityChange, 7.0f},
      {engine::ForceMode::Force, 7.0f / 2.0f * DT},
      {engine::ForceMode::Acceleration, 7.0f * DT},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A new engine for each case keeps the previous body out of the world.
    RestartEngine();
    auto object = Object("Parachutist", {0, 10, 0});
    auto body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(2);
    body->AddForce({7, 0, 0}, c.mode);
    Steps(1);
    const glm::vec3 velocity = body->Velocity();
    EXPECT_NEAR(velocity.x, c.expectedVelocityX, 1e-5f);
    EXPECT_NEAR(velocity.y, -GRAVITY * DT, 1e-5f);
    // Written back to the transform: one step at the new velocity.
    const glm::vec3 position = object->GetTransform().Position();
    EXPECT_NEAR(position.x, c.expectedVelocityX * DT, 1e-5f);
    // Gravity changes the speed before the move, so even the first step drops the body by 9.81 *
    // 0.02 * 0.02, about 0.0039.
    EXPECT_NEAR(position.y, 10 - GRAVITY * DT * DT, 1e-5f);
    // A force lasts one step; an impulse is kept.
    Steps(1);
    // If the push were applied again, Force would show 0.14 here instead of 0.07.
    EXPECT_NEAR(body->Velocity().x, c.expectedVelocityX, 1e-5f);
  }
}

TEST_F(BodyTest, GravityDragAndVelocity) {
  auto falling = Object("Falling", {0, 0, 0});
  auto fallingBody = falling->AddComponent<engine::Rigidbody>();
  auto floating = Object("Floating", {0, 0, 0});
  auto floatingBody = Glider(*floating, {3, 0, 0});
  auto dragged = Object("Dragged", {0, 0, 0});
  auto draggedBody = Glider(*dragged, {3, 0, 0});
  draggedBody->SetDrag(1.0f);
  Steps(10);
  // Each step adds g dt to the speed, then moves by the new speed: y = -g dt^2 n(n+1)/2.
  EXPECT_NEAR(fallingBody->Velocity().y, -GRAVITY * DT * 10, 1e-4f);
  // Ten steps give 10 * 11 / 2 = 55, a drop of about 0.216.
  EXPECT_NEAR(falling->GetTransform().Position().y, -GRAVITY * DT * DT * 55, 1e-4f);
  EXPECT_EQ(floatingBody->Velocity(), glm::vec3(3, 0, 0));
  EXPECT_NEAR(floating->GetTransform().Position().x, 0.6f, 1e-5f);
  // Drag divides the speed by 1 + drag * dt in each step, here 1.02, so ten steps bring 3 down to
  // about 2.46.
  EXPECT_NEAR(draggedBody->Velocity().x, 3.0f / std::pow(1.0f + DT, 10.0f), 1e-4f);
}

// Bodies that join without a shape wait to enter Bullet's world until something else
// changes it: whichever of them leaves first, in whatever order, the others fall as
// bodies do, and one that gets its collider meanwhile meets what it should.
TEST_F(BodyTest, ShapelessBodiesThatLeaveOrGetAColliderBeforeTheStepFallAsEver) {
  for (const bool firstLeaves : {true, false}) {
    SCOPED_TRACE(firstLeaves ? "the first leaves" : "the last leaves");
    RestartEngine();
    auto first = Object("First", {0, 0, 0});
    first->AddComponent<engine::Rigidbody>();
    auto last = Object("Last", {5, 0, 0});
    last->AddComponent<engine::Rigidbody>();
    auto shaped = Object("Shaped", {10, 0, 0});
    auto shapedBody = shaped->AddComponent<engine::Rigidbody>();
    // The collider is added after the body has already joined without a shape, which is the change
    // of state this test is about.
    shaped->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    // The floor spans y from -1.5 to -0.5, and its top just meets the sphere's lowest point. Being
    // a trigger, it reports the contact without slowing the fall, so the shaped body can be held
    // to the same speed as the other one.
    BoxTrigger("Floor", {10, -1, 0}, {4, 1, 4});
    // No step has run yet, so the body leaves while the others may still be waiting to enter.
    World().DestroyImmediate(firstLeaves ? *first : *last);
    const auto& stays = firstLeaves ? last : first;
    auto log = Listen(*shaped);
    Steps(10);
    EXPECT_NEAR(stays->GetComponent<engine::Rigidbody>()->Velocity().y, -GRAVITY * DT * 10, 1e-4f);
    EXPECT_NEAR(stays->GetTransform().Position().y, -GRAVITY * DT * DT * 55, 1e-4f);
    EXPECT_NEAR(shapedBody->Velocity().y, -GRAVITY * DT * 10, 1e-4f);
    ASSERT_FALSE(log->records.empty());
    EXPECT_EQ(log->records.front().kind, "enter");
  }
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndIgnorePushes) {
  auto plane = Object("Plane", {0, 0, 0});
  auto body = Kinematic(*plane);
  body->AddForce({100, 0, 0}, engine::ForceMode::Impulse);
  // Neither the impulse nor the set velocity may move a kinematic body; the next step must leave
  // it at the origin.
  body->SetVelocity({5, 5, 5});
  Steps(1);
  EXPECT_EQ(plane->GetTransform().Position(), glm::vec3(0, 0, 0));
  plane->GetTransform().SetPosition({0.1f, 0, 0});
  Steps(1);
  // A move of 0.1 in one step of 0.02 s reads as 5 units per second.
  EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f);
  // The comparison is exact because the transform leads here: the step must leave the position
  // just as it was set.
  EXPECT_EQ(plane->GetTransform().Position(), glm::vec3(0.1f, 0, 0));
}

// A kinematic body's velocity is its move over the last step, whenever it is read:
// read at once or only after later steps, and with or without a dynamic body in the
// world (which changes how the step keeps it).
TEST_F(BodyTest, AKinematicVelocityIsTheLastStepsMoveWheneverItIsRead) {
  struct VelocityCase {
    const char* what;
    bool dynamicNeighbour;
    bool readBetween;  // read after the moving step too
    int stillSteps;    // steps without a move before the read
    float expectedX;
  };
  const VelocityCase cases[] = {
      {"read after the move", false, false, 0, 5.0f},    {"read twice", false, true, 0, 5.0f},
      {"read after a still step", false, true, 1, 0.0f}, {"read late", false, false, 2, 0.0f},
      {"beside a falling body", true, true, 0, 5.0f},    {"beside it, after a still step", true, false, 1, 0.0f},
  };
  for (const VelocityCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    auto plane = Object("Plane", {0, 0, 0});
    auto body = Kinematic(*plane);
    // The neighbour is 50 units away, so it changes what the world holds without touching the
    // plane.
    if (c.dynamicNeighbour) Object("Parachutist", {50, 10, 0})->AddComponent<engine::Rigidbody>();
    // One step at the starting place gives the following move a position to be measured from.
    Steps(1);
    plane->GetTransform().SetPosition({0.1f, 0, 0});
    Steps(1);
    if (c.readBetween) {
      EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f);
    }
    // With stillSteps at 0 this runs nothing and the move is still the last step, so 5 is
    // expected; after one or more still steps the last move is 0.
    Steps(c.stillSteps);
    EXPECT_NEAR(body->Velocity().x, c.expectedX, 1e-3f);
    EXPECT_NEAR(body->AngularVelocity().y, 0.0f, 1e-6f);
  }
}

// While only kinematic bodies are in the world the simulation has nothing to move; a
// body that becomes dynamic afterwards falls from its first step and lands as usual.
TEST_F(BodyTest, ABodyThatBecomesDynamicInAWorldOfKinematicBodiesFallsFromItsFirstStep) {
  // The ball starts either as a collider with no body or as a kinematic body, and becomes dynamic
  // only after twenty steps.
  const struct {
    const char* name;
    bool wasKinematic;
  } cases[] = {{"a new body", false}, {"a kinematic body made dynamic", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto ground = Object("Ground", {0, -0.5f, 0});
    // The box is 1 thick and centred at y = -0.5, so its top lies at 0 and a ball of radius 0.5
    // rests at y = 0.5.
    ground->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
    auto plane = Object("Plane", {0, 5, 0});
    Kinematic(*plane);
    auto ball = Object("Ball", {0, 2, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    engine::Ref<engine::Rigidbody> body;
    if (c.wasKinematic) body = Kinematic(*ball);
    // Time passes with nothing dynamic in the world. It must not be made up for later, or the
    // ball's speed after its own ten steps would be too high.
    Steps(20);
    if (c.wasKinematic)
      body->SetIsKinematic(false);
    else
      body = ball->AddComponent<engine::Rigidbody>();
    Steps(10);
    // After ten steps the ball has dropped about 0.216 from y = 2, still well clear of the ground,
    // so the free-fall speed of about -1.96 holds.
    EXPECT_NEAR(body->Velocity().y, -GRAVITY * DT * 10, 1e-4f);
    // Falling the 1.5 units takes about 0.55 s, or 28 steps; the rest of the 140 lets the ball
    // settle.
    Steps(140);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  }
}

TEST_F(BodyTest, MovingADynamicBodysTransformCarriesTheBodyAlong) {
  auto parent = Object("PlaneParent", {0, 0, 0});
  auto child = Object("Parachutist", {0, 0, 0});
  child->GetTransform().SetParent(&parent->GetTransform());
  auto body = Glider(*child, {1, 0, 0});
  Steps(1);
  // Moving the parent shifts the child's world position without touching its local one, and the
  // body has to notice this before the next step.
  parent->GetTransform().SetPosition({10, 0, 0});
  Steps(1);
  // The child glides 0.02 in a step: 0.02 after the first, 10.02 once the parent moves, 10.04
  // after the second. Its local position keeps just the glide, 0.04.
  EXPECT_NEAR(child->GetTransform().Position().x, 10.04f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 0.04f, 1e-4f);
  // The jump of 10 is not turned into speed, unlike the move of a kinematic body.
  EXPECT_EQ(body->Velocity(), glm::vec3(1, 0, 0));
}

TEST_F(BodyTest, ADynamicBodyComesToRestOnAStaticSolidCollider) {
  auto ground = Object("Ground", {0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
  auto ball = Object("Ball", {0, 2, 0});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto body = ball->AddComponent<engine::Rigidbody>();
  // Three seconds are enough to fall 1.5 units and come to rest at the ball's radius above the
  // ground's top at 0.
  Steps(150);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
}

// A copy built when asked and one stocked ahead of use (its proxies made at stocking,
// where the prototype stands) fly alike once taken.
TEST_F(BodyTest, TemplateCopiesGetTheirOwnBodiesAndColliders) {
  for (const bool stocked : {false, true}) {
    SCOPED_TRACE(stocked ? "stocked" : "built when asked");
    // A template is built off-line: it takes no part in physics itself.
    auto prototype = World().NewObject("Parachutist");
    // The prototype stands away from where the copy is placed, so a stocked copy must have its
    // proxies moved when it is taken.
    prototype->GetTransform().SetPosition({-5, 1, 0});
    auto body = prototype->AddComponent<engine::Rigidbody>();
    body->SetMass(2);
    auto sphere = prototype->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetIsTrigger(true);
    EXPECT_FALSE(body->IsSimulated());
    auto ring = BoxTrigger("Ring", {3, 0, 0}, {1, 4, 4}, "Ring");
    if (stocked) World().StockCopies(*prototype, 1);
    EXPECT_FALSE(body->IsSimulated());

    auto copy = engine::Instantiate(engine::Ref<engine::SceneObject>(prototype), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Zero in both passes: nothing was stocked in the first, and the single copy has been used up
    // in the second.
    EXPECT_EQ(World().StockedCopies(*prototype), 0u);
    auto copyBody = copy->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(copyBody);
    EXPECT_TRUE(copyBody->IsSimulated());
    EXPECT_FLOAT_EQ(copyBody->Mass(), 2.0f);
    EXPECT_TRUE(copy->GetComponent<engine::SphereCollider>()->IsTrigger());
    copyBody->AddForce({7, 0, 0}, engine::ForceMode::Impulse);
    auto log = Listen(*copy);
    // Taken before the first step, so the n-th step from here runs in frame start + n - 1.
    const long start = engine::Time::FrameCount();
    Steps(1);
    EXPECT_NEAR(copyBody->Velocity().x, 3.5f, 1e-5f);
    EXPECT_FALSE(body->IsSimulated());
    // x = 0.07 n: the sphere reaches the ring's face at 2.5 when 0.07 n + 0.5 > 2.5.
    Steps(30);
    ASSERT_FALSE(log->records.empty());
    // 0.07 n must exceed 2, which first holds at n = 29, hence frame start + 28. Gravity has by
    // then pulled the copy down about 1.7, still within the ring, which reaches from y = -2 to 2.
    EXPECT_EQ(log->records.front(), (TriggerRecord{"enter", "Ring", start + 28}));
    // The engine is not restarted between the passes, so this copy and ring must go, or the second
    // pass could meet them.
    World().DestroyImmediate(*copy);
    World().DestroyImmediate(*ring);
  }
}

TEST_F(BodyTest, RemovingTheBodyMakesItsCollidersStaticAndEndsTheirPairs) {
  BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2});
  auto probe = Probe("Probe", {0, 0, 0}, 0.5f);
  auto log = Listen(*probe);
  Steps(1);
  // This destroys the component and not its object, so the sphere stays in place, still
  // overlapping the volume. The listener hears the enter in frame 0 and the leave in frame 1.
  World().DestroyImmediate(*probe->GetComponent<engine::Rigidbody>());
  Steps(1);
  // Both colliders are still there, so the pair ends with a leave.
  EXPECT_EQ(log->records, (std::vector<TriggerRecord>{{"enter", "Volume", 0}, {"leave", "Volume", 1}}));
}

TEST_F(BodyTest, SettersRejectValuesOutOfRange) {
  auto object = Object("Thing", {0, 0, 0});
  auto body = object->AddComponent<engine::Rigidbody>();
  auto box = object->AddComponent<engine::BoxCollider>();
  auto capsule = object->AddComponent<engine::CapsuleCollider>();
  EXPECT_THROW(body->SetMass(0), std::invalid_argument);
  EXPECT_THROW(body->SetDrag(-1), std::invalid_argument);
  EXPECT_THROW(box->SetSize({1, -1, 1}), std::invalid_argument);
  // Values that are not finite are refused like negative ones. NAN needs care in such a check,
  // because every ordered comparison with it is false.
  EXPECT_THROW(box->SetCenter({0, NAN, 0}), std::invalid_argument);
  EXPECT_THROW(capsule->SetRadius(INFINITY), std::invalid_argument);
  // The refused SetMass(0) must leave the default mass of 1 in place.
  EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
}

TEST_F(BodyTest, ASecondBodyOnOneObjectIsRefused) {
  auto object = Object("Thing", {0, 0, 0});
  object->AddComponent<engine::Rigidbody>();
  auto second = object->AddComponent<engine::Rigidbody>();
  // The second component is still created and returned; it is just kept out of the simulation, and
  // the log says so once.
  EXPECT_FALSE(second->IsSimulated());
  EXPECT_EQ(log_->Count("an object takes one Rigidbody; this one takes no part in physics"), 1);
}

// Scene data as the loader reads it.
class PhysicsSceneDataTest : public PhysicsTest {
 protected:
  // Wraps the components in a document with one object, has the loader build it and then activates
  // the result in the active scene, which must exist. Activation comes last, so the components
  // take part in physics with their fields already read. Errors from the loader pass through to
  // the caller.
  std::vector<std::shared_ptr<engine::SceneObject>> Load(const engine::Json& components) {
    engine::Json document = {{"objects", {{{"name", "Thing"}, {"tag", "Water"}, {"components", components}}}}};
    auto loaded = engine::LoadObjectJson(document, "physics.json", engine_->Assets());
    World().Activate(loaded.objects, *World().ActiveScene());
    return loaded.objects;
  }
};

TEST_F(PhysicsSceneDataTest, FieldsComeFromSceneData) {
  auto objects = Load(engine::Json::parse(R"([
    {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": "X"}},
    {"type": "CylinderCollider", "fields": {"direction": 2}},
    {"type": "SphereCollider", "fields": {"radius": 2}},
    {"type": "Rigidbody", "fields": {"mass": 3, "isKinematic": true, "useGravity": false, "drag": 0.5, "angularDrag": 1}}
  ])"));
  const engine::SceneObject& thing = *objects.front();
  auto box = thing.GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
  EXPECT_EQ(box->Size(), glm::vec3(2, 3, 4));
  EXPECT_TRUE(box->IsTrigger());
  // A collider reports the tag of its object, which Load sets to "Water".
  EXPECT_EQ(box->Tag(), "Water");
  auto capsule = thing.GetComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.25f);
  EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);
  EXPECT_EQ(capsule->Direction(), engine::Axis::X);
  // An axis can be given by name or by number: "X" for the capsule above, and 2 for Z here.
  EXPECT_EQ(thing.GetComponent<engine::CylinderCollider>()->Direction(), engine::Axis::Z);
  EXPECT_FLOAT_EQ(thing.GetComponent<engine::SphereCollider>()->Radius(), 2.0f);
  auto body = thing.GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 1.0f);
  EXPECT_TRUE(body->IsSimulated());
  EXPECT_TRUE(box->IsSimulated());
  // The Rigidbody is last in the list, after all the colliders, so they must find their body
  // whatever the order in the data.
  EXPECT_EQ(box->AttachedRigidbody(), body);
}

TEST_F(PhysicsSceneDataTest, UnusableValuesAreLoggedAndLeftOutOfPhysics) {
  // Bad numbers in scene data do not stop the load, unlike the setters, which throw. The component
  // is made, logs the reason and stays out of physics.
  struct BadCase {
    const char* component;
    const char* message;
  };
  const std::vector<BadCase> cases = {
      {R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})",
       "collider data rejected: size must be finite and not below 0, got [1, -1, 1]; the collider takes no part in "
       "physics"},
      {R"({"type": "SphereCollider", "fields": {"radius": -0.5}})",
       "collider data rejected: radius must be a finite number not below 0, got -0.5; the collider takes no part in "
       "physics"},
      {R"({"type": "CylinderCollider", "fields": {"height": -2}})",
       "collider data rejected: height must be a finite number not below 0, got -2; the collider takes no part in "
       "physics"},
      {R"({"type": "Rigidbody", "fields": {"mass": 0}})",
       "rigidbody data rejected: mass must be a finite number above 0, got 0; the body takes no part in physics"},
      {R"({"type": "Rigidbody", "fields": {"drag": -1}})",
       "rigidbody data rejected: drag must be a finite number not below 0, got -1; the body takes no part in physics"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.component);
    RestartEngine();
    auto objects = Load(engine::Json::array({engine::Json::parse(c.component)}));
    EXPECT_EQ(log_->Count(c.message), 1);
    // The case's component is the last one loaded, so it is at the back of the list.
    const auto& component = objects.front()->Components().back();
    // A case holds either a collider or a body, so one of the two casts gives null and its check
    // is skipped.
    if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) {
      EXPECT_FALSE(collider->IsSimulated());
    }
    if (auto* body = dynamic_cast<engine::Rigidbody*>(component.get())) {
      EXPECT_FALSE(body->IsSimulated());
    }
    log_->Clear();
  }
}

TEST_F(PhysicsSceneDataTest, AnUnknownAxisNameIsAFileError) {
  try {
    Load(engine::Json::parse(R"([{"type": "CapsuleCollider", "fields": {"direction": "W"}}])"));
    // Reached when Load does not throw; without it the test would pass with no error raised. The
    // try block is used because the message is checked as well as the type.
    FAIL() << "expected a data error";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown enumeration name 'W'"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// The world box around a collider follows its shape, centre, scale and turn.
TEST_F(BodyTest, WorldBoundsEncloseTheShapeAsPlaced) {
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec3 rotation;  // Euler degrees
    glm::vec3 scale;
    glm::vec3 min;
    glm::vec3 max;
  };
  // For the first box, scale 2 along x turns the centre 1 and half size 2 into 2 and 4, giving -2
  // to 6. Turned instead, the centre (1, 0, -1) goes to (-1, 0, -1) and the half sizes of x and z
  // swap to 1 and 2, giving x from -2 to 0 and z from -3 to 1.
  const Case cases[] = {
      {"box", {0, 10, 0}, {0, 0, 0}, {2, 1, 1}, {-2, 8, -2}, {6, 12, 0}},
      // A quarter turn about y takes +z to +x and +x to -z.
      {"box turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {-2, -2, -3}, {0, 2, 1}},
      {"sphere", {5, 0, 0}, {0, 0, 0}, {3, 1, 2}, {5, -3, -3}, {11, 3, 3}},
      {"cylinder", {0, 42.5f, 230}, {0, 0, 0}, {24, 42.5f, 24}, {-12, 0, 218}, {12, 85, 242}},
      {"capsule along x", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = engine_->GetWorld().CreateObject(c.name);
    // The transform is set before the collider is added, so the collider is created where it is
    // measured.
    object->GetTransform().SetPosition(c.position);
    object->GetTransform().SetLocalEulerAngles(c.rotation);
    object->GetTransform().SetLocalScale(c.scale);
    engine::Ref<engine::Collider> collider;
    const std::string name = c.name;
    // Matches names that begin with "box", so the plain and the turned case share one shape.
    if (name.rfind("box", 0) == 0) {
      auto box = object->AddComponent<engine::BoxCollider>();
      box->SetSize({4, 4, 2});
      box->SetCenter({1, 0, -1});
      collider = box;
    } else if (name == "sphere") {
      auto sphere = object->AddComponent<engine::SphereCollider>();
      // A sphere stays round under uneven scale by taking the largest factor: scale (3, 1, 2)
      // gives radius 3 on every axis. The centre still scales along its own axis, to 5 + 3 = 8, so
      // x runs from 5 to 11.
      sphere->SetRadius(1.0f);
      sphere->SetCenter({1, 0, 0});
      collider = sphere;
    } else if (name == "cylinder") {
      auto cylinder = object->AddComponent<engine::CylinderCollider>();
      cylinder->SetRadius(0.5f);
      // The scale stretches height 2 to 85 and radius 0.5 to 12, so the cylinder stands from y = 0
      // to 85 around z = 230.
      cylinder->SetHeight(2.0f);
      collider = cylinder;
    } else {
      auto capsule = object->AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(0.5f);
      // The height includes the round caps: 4 along x reaches from -2 to 2, not half a unit
      // further at each end.
      capsule->SetHeight(4.0f);
      capsule->SetDirection(engine::Axis::X);
      collider = capsule;
    }
    const engine::Bounds bounds = collider->WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(bounds.Min()[axis], c.min[axis], 1e-3f) << "axis " << axis;
      EXPECT_NEAR(bounds.Max()[axis], c.max[axis], 1e-3f) << "axis " << axis;
    }
  }
}

}  // namespace
