// Destruction, weak handles, scene reloads with survivors, and template copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core_probe.h"
#include "engine/core/assets.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace core_test {
namespace {

using engine::Ref;
using engine::SceneObject;
using Events = std::vector<std::string>;

// Gives the tests below short access to the world of the engine that the base fixture holds.
class ObjectsTest : public CoreSceneTest {
 protected:
  engine::World& World() { return engine_->GetWorld(); }
};

// Destroying a component alone, deferred or at once, leaves its object and siblings;
// destroying an object takes its components and children.
TEST_F(ObjectsTest, DestructionRemovesExactlyItsTarget) {
  struct Case {
    const char* name;
    bool immediate;
    bool wholeObject;
  };
  // The four cases cross when the destruction happens (at once or deferred) with what it takes
  // (one component or the whole object).
  for (const Case& c : {Case{"deferred component", false, false}, Case{"immediate component", true, false},
                        Case{"deferred object", false, true}, Case{"immediate object", true, true}}) {
    SCOPED_TRACE(c.name);
    Probe::Events().clear();
    auto target = MakeProbe("target");
    auto sibling = std::make_shared<Probe>();
    // The label is set before Attach, because attaching to a live object runs the creation
    // callback, which records the label.
    sibling->m_label = "sibling";
    target->Owner().Attach(sibling);
    auto child = MakeProbe("child", &target->GetTransform());
    Ref<SceneObject> object = target->OwnerRef();
    Ref<Probe> siblingRef(sibling);
    // Drops the test's own shared pointer, so that siblingRef is a plain watcher and cannot find
    // the sibling alive merely because the test still owns it.
    sibling.reset();
    RunFrames(1);
    Probe::Events().clear();

    // The destruction is requested from the target's own per-frame call, the hardest moment for
    // the immediate form: the component goes away while its callback is still running. The flag
    // limits the request to one per case.
    bool destroyedInFrame = false;
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (probe.m_label != "target" || event != "update" || destroyedInFrame) return;
      destroyedInFrame = true;
      engine::World& world = engine::World::Get();
      if (c.wholeObject)
        c.immediate ? world.DestroyImmediate(probe.Owner()) : world.Destroy(probe.Owner());
      else
        c.immediate ? world.DestroyImmediate(probe) : world.Destroy(probe);
      // A deferred destruction lets the target finish the frame.
      EXPECT_EQ(static_cast<bool>(target), !c.immediate);
    };
    RunFrames(1);
    Probe::OnEvent() = nullptr;
    EXPECT_FALSE(target);
    // A component's destruction must leave the object, the sibling and the child alive; an
    // object's destruction must empty all three handles.
    EXPECT_EQ(static_cast<bool>(object), !c.wholeObject);
    EXPECT_EQ(static_cast<bool>(siblingRef), !c.wholeObject);
    EXPECT_EQ(static_cast<bool>(child), !c.wholeObject);
    // Disable before destroy, children before their parent, and one destroy each.
    const Events targetEvents = Probe::EventsOf("target:");
    // The events were cleared before this frame, so even the immediate cases have three: update,
    // disable, destroy. The check also keeps the size() - 2 index below in range.
    ASSERT_GE(targetEvents.size(), 3u);
    EXPECT_EQ(targetEvents[targetEvents.size() - 2], "target:disable");
    EXPECT_EQ(targetEvents.back(), "target:destroy");
    if (c.wholeObject) {
      const auto& all = Probe::Events();
      const auto childDestroy = std::find(all.begin(), all.end(), "child:destroy");
      ASSERT_NE(childDestroy, all.end());
      // Both positions come from the same list, so the smaller iterator is the earlier event.
      EXPECT_LT(childDestroy, std::find(all.begin(), all.end(), "target:destroy"));
    } else {
      EXPECT_EQ(object->Components().size(), 2u);  // transform and sibling
      RunFrames(1);
      // One update from the frame in which the target was destroyed and one from the frame after
      // it.
      EXPECT_EQ(Probe::EventsOf("sibling:update").size(), 2u);
    }
    // One more frame would reveal a destruction that was queued twice.
    RunFrames(1);
    EXPECT_EQ(Probe::EventsOf("target:destroy").size(), 1u);
    // In the component cases the object is still there with its sibling and child; it is removed
    // so that the next case starts without them.
    if (object) engine::DestroyImmediate(object);
  }
}

// No frame is run here: outside a frame there is nothing to defer to, so the disable and destroy
// callbacks have already run when Destroy returns.
TEST_F(ObjectsTest, DestroyOutsideAFrameTakesEffectAtOnce) {
  auto a = MakeProbe("a");
  engine::Destroy(a->OwnerRef());
  EXPECT_FALSE(a);
  EXPECT_EQ(Probe::Events(), (Events{"a:create", "a:enable", "a:disable", "a:destroy"}));
}

TEST_F(ObjectsTest, EmptyHandlesCompareToNullAndThrowWhenUsed) {
  auto a = MakeProbe("a");
  Ref<Probe> copy = a;
  // A handle converts to one of a base type; As goes back down and gives an empty handle when the
  // object is of another type.
  Ref<engine::Component> base = a;
  Ref<engine::Transform> transform = a->Owner().TransformRef();
  EXPECT_TRUE(copy == a);
  EXPECT_TRUE(base.As<Probe>() == a);
  EXPECT_FALSE(base.As<engine::Transform>());
  World().DestroyImmediate(a->Owner());
  // Handles taken before the destruction, of whatever type, all become empty with it, and
  // comparing them to nullptr does not throw.
  for (bool empty : {copy == nullptr, base == nullptr, transform == nullptr, !a}) EXPECT_TRUE(empty);
  EXPECT_THROW(static_cast<void>(copy->m_label), engine::NullReferenceError);
  EXPECT_THROW(*transform, engine::NullReferenceError);
  // A handle that never had a target throws the same error as one whose target was destroyed.
  EXPECT_THROW(static_cast<void>(Ref<Probe>()->m_label), engine::NullReferenceError);
  // The freed target stays unreachable after the frame frees its memory.
  RunFrames(1);
  // Get hands out the null pointer instead of throwing, unlike the arrow and star operators above.
  EXPECT_EQ(copy.Get(), nullptr);
}

TEST_F(ObjectsTest, ASceneReloadEmptiesEveryHandleOfTheOldSceneAndKeepsSurvivors) {
  engine_->Scenes().LoadSceneNow(0);
  RunFrames(1);
  auto firstObjects = World().ActiveScene()->Objects();
  // The list is turned into handles and then emptied, so that the test owns none of the old
  // objects when their scene ends.
  std::vector<Ref<SceneObject>> old(firstObjects.begin(), firstObjects.end());
  firstObjects.clear();
  Ref<Probe> oldProbe = old[0]->GetComponent<Probe>();

  auto keeper = MakeProbe("keeper");
  auto keeperChild = MakeProbe("keeperChild", &keeper->GetTransform());
  World().SurviveSceneLoads(keeper->Owner());
  // Marking the root covers its whole tree. Marking a child by itself throws, since it belongs to
  // the scene of its parent.
  EXPECT_TRUE(keeperChild->Owner().SurvivesSceneLoads());
  EXPECT_THROW(World().SurviveSceneLoads(keeperChild->Owner()), std::logic_error);

  engine::Scenes::Load(1);
  EXPECT_TRUE(oldProbe);  // the load waits for the end of the frame
  Probe::Events().clear();
  RunFrames(1);
  for (const auto& object : old) EXPECT_FALSE(object);
  EXPECT_FALSE(oldProbe);
  EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), 1);
  // The old scene ends after this frame's callbacks; the new one is created at once.
  const Events events = Probe::Events();
  // If "a:destroy" were missing, find would return end() and the comparison would fail.
  EXPECT_LT(std::find(events.begin(), events.end(), "a:destroy"), std::find(events.begin(), events.end(), "n:create"));
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(keeperChild);
  EXPECT_EQ(Probe::EventsOf("keeper:destroy").size(), 0u);

  // The new scene was created at the end of the last frame, so its first-frame callback falls into
  // this one, next to the survivor's normal update.
  Probe::Events().clear();
  RunFrames(1);
  EXPECT_EQ(Probe::EventsOf("keeper:update").size(), 1u);
  EXPECT_EQ(Probe::EventsOf("n:start").size(), 1u);
  EXPECT_TRUE(World().Find("keeper"));
  EXPECT_TRUE(World().Find("N"));
  ASSERT_TRUE(World().FindObjectOfType<Probe>());
}

TEST_F(ObjectsTest, ReloadingTheSameSceneGivesFreshObjects) {
  engine_->Scenes().LoadSceneNow(1);
  Ref<Probe> before = World().FindObjectOfType<Probe>();
  ASSERT_TRUE(before);
  // Changes the live object, so that the label "n" found after the reload can come only from a
  // newly built one.
  before->m_label = "changed";
  // Unlike LoadSceneNow, Load waits for the end of a frame, so one has to run before the new scene
  // can be searched.
  engine::Scenes::Load(1);
  RunFrames(1);
  Ref<Probe> after = World().FindObjectOfType<Probe>();
  EXPECT_FALSE(before);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->m_label, "n");
  EXPECT_EQ(after->Owner().Tag(), "Finish");
}

// A component that removes itself from its creation callback, as a duplicate scene
// singleton does, never reaches its first frame, whether the scene loads at start-up
// or at the end of a frame.
TEST_F(ObjectsTest, AComponentDestroyedInItsCreationCallbackNeverStarts) {
  for (bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "load at the end of a frame" : "load before the first frame");
    // The second round begins with the first round's scene still loaded. Its probes have already
    // started, so the single starts counted below belong to the newly loaded scene.
    Probe::Events().clear();
    // The handler must be in place before the load, because the creation callbacks run during it.
    Probe::OnEvent() = [](Probe& probe, const std::string& event) {
      if (probe.m_label == "dup" && event == "create") engine::World::Get().Destroy(probe);
    };
    if (inFrame) {
      engine::Scenes::Load(2);
      RunFrames(1);
    } else {
      engine_->Scenes().LoadSceneNow(2);
    }
    RunFrames(2);
    // Even when the scene loads outside a frame, the destruction waits until the component has
    // been enabled: it still gets a matching enable and disable, but no start.
    EXPECT_EQ(Probe::EventsOf("dup:"), (Events{"dup:create", "dup:enable", "dup:disable", "dup:destroy"}));
    EXPECT_EQ(Probe::EventsOf("first:start").size(), 1u);
    EXPECT_EQ(Probe::EventsOf("other:start").size(), 1u);
    ASSERT_TRUE(World().Find("Manager"));
    EXPECT_EQ(World().Find("Manager")->GetComponents<Probe>().size(), 1u);
  }
}

TEST_F(ObjectsTest, ATemplateCopyIsAFreshTreeWithTheTemplatesValues) {
  Ref<SceneObject> prototype = engine_->Assets().Template("pair");
  ASSERT_TRUE(prototype);
  // A template is loaded but not live: it belongs to no running scene, and building it runs no
  // callback.
  EXPECT_FALSE(prototype->IsLive());
  EXPECT_TRUE(Probe::Events().empty());

  Ref<SceneObject> copy = engine::Instantiate(prototype);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsLive());
  EXPECT_EQ(copy->Name(), "Pair");
  EXPECT_EQ(copy->Tag(), "Pair");
  EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
  ASSERT_EQ(copy->GetTransform().ChildCount(), 2u);
  SceneObject& wing = copy->GetTransform().Child(0)->Owner();
  SceneObject& hidden = copy->GetTransform().Child(1)->Owner();
  EXPECT_EQ(wing.GetTransform().Position(), glm::vec3(1, 4, 3));  // scaled by the root
  EXPECT_FALSE(hidden.ActiveSelf());

  Ref<Probe> rootProbe = copy->GetComponent<Probe>();
  Ref<Probe> wingProbe = wing.GetComponent<Probe>();
  EXPECT_EQ(rootProbe->m_label, "t1");
  EXPECT_EQ(wingProbe->m_label, "t2");
  // The components are new ones, not shared with the template.
  EXPECT_TRUE(rootProbe != prototype->GetComponent<Probe>());
  // References inside the template point into the copy.
  EXPECT_TRUE(rootProbe->m_target == wing.Self());
  EXPECT_TRUE(wingProbe->m_target == copy);
  EXPECT_TRUE(wingProbe->m_other == rootProbe);
  // The inactive second child is copied too, but no creation callback runs for it until it is
  // activated.
  EXPECT_EQ(Probe::Events(), (Events{"t1:create", "t1:enable", "t2:create", "t2:enable"}));

  // A second copy is independent of the first, and the prototype never runs.
  Ref<SceneObject> second = engine::Instantiate(prototype, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  // The given position replaces the template's (1, 2, 3). glm::quat takes w first, so (1, 0, 0, 0)
  // is no rotation.
  EXPECT_EQ(second->GetTransform().Position(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(second->GetComponent<Probe>()->m_target != rootProbe->m_target);
  RunFrames(1);
  // Two copies, one update each; a running prototype would make it three and would also add a root
  // to the scene.
  EXPECT_EQ(Probe::EventsOf("t1:update").size(), 2u);
  EXPECT_EQ(World().ActiveScene()->RootObjects().size(), 2u);
}

// The instance ids of a copy's objects and components in the order they were made,
// each as its distance from the id of an object made just before the copy was taken.
std::vector<std::uint64_t> IdsAfter(const engine::Object& before, const SceneObject& copy) {
  std::vector<std::uint64_t> ids;
  std::vector<const SceneObject*> tree{&copy};
  // The list grows while it is walked, which gives parents before children, level by level. An
  // index is used because push_back may move the elements and invalidate iterators.
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (const engine::Transform* child : tree[i]->GetTransform().Children()) tree.push_back(&child->Owner());
  for (const SceneObject* object : tree) {
    // Distances make copies taken at different times comparable: if before has id 10, an id of 12
    // is recorded as 2.
    ids.push_back(object->InstanceId() - before.InstanceId());
    ids.push_back(object->GetTransform().InstanceId() - before.InstanceId());
  }
  // The other components come in a second pass, because they are made after all objects and
  // transforms of the tree. The transform is itself among Components() and is skipped, having been
  // recorded above.
  for (const SceneObject* object : tree)
    for (const auto& component : object->Components())
      if (component.get() != &object->GetTransform()) ids.push_back(component->InstanceId() - before.InstanceId());
  return ids;
}

// A copy built ahead of use is, once taken, the copy Instantiate would have built then:
// the same values, references into itself, callbacks, and instance ids that follow the
// objects made before it was taken. Past the stock, copies are built as before.
TEST_F(ObjectsTest, AStockedCopyIsTheCopyInstantiateWouldHaveBuilt) {
  Ref<SceneObject> prototype = engine_->Assets().Template("pair");
  ASSERT_TRUE(prototype);
  auto marker = MakeProbe("marker");
  // The baseline, taken while nothing is stocked: the id distances of a copy built on the spot.
  const std::vector<std::uint64_t> fresh = IdsAfter(*marker, *engine::Instantiate(prototype));

  World().StockCopies(*prototype, 2);
  World().StockCopies(*prototype, 1);  // never fewer than asked before
  EXPECT_EQ(World().StockedCopies(*prototype), 2u);
  EXPECT_EQ(Probe::EventsOf("t1").size(), 2u);  // the fresh copy's: stocking runs no callback
  // Two copies come from the stock and the third is built on demand, so the stock reads 1, 0 and 0
  // while every other check stays the same.
  for (int taken = 1; taken <= 3; ++taken) {
    SCOPED_TRACE(taken);
    Probe::Events().clear();
    // The new marker is younger than the stocked copies. Ids kept from the time of stocking would
    // lie below the marker's, and the unsigned difference would wrap to a huge number instead of
    // matching fresh.
    marker = MakeProbe("marker");
    // Drops the marker's own creation events, so that the list compared below holds nothing but
    // the copy's.
    Probe::Events().clear();
    Ref<SceneObject> copy = engine::Instantiate(prototype, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(World().StockedCopies(*prototype), static_cast<std::size_t>(std::max(0, 2 - taken)));
    EXPECT_EQ(IdsAfter(*marker, *copy), fresh);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(5, 0, 0));
    SceneObject& wing = copy->GetTransform().Child(0)->Owner();
    Ref<Probe> rootProbe = copy->GetComponent<Probe>();
    EXPECT_EQ(rootProbe->m_label, "t1");
    EXPECT_TRUE(rootProbe->m_target == wing.Self());
    EXPECT_TRUE(wing.GetComponent<Probe>()->m_other == rootProbe);
    EXPECT_EQ(Probe::Events(), (Events{"t1:create", "t1:enable", "t2:create", "t2:enable"}));
  }

  // The stock is the active scene's: a scene load drops what is left of it.
  World().StockCopies(*prototype, 1);
  engine_->Scenes().LoadSceneNow(1);
  EXPECT_EQ(World().StockedCopies(*prototype), 0u);
}

TEST_F(ObjectsTest, CopyingALiveObjectKeepsReferencesThatLeaveTheCopiedTree) {
  auto outside = MakeProbe("outside");
  auto original = MakeProbe("original");
  auto child = MakeProbe("child", &original->GetTransform());
  // The four references cover both kinds in both places: the root and the child each have one that
  // stays inside the copied tree and one that leaves it.
  original->m_target = outside->OwnerRef();
  original->m_other = child;
  child->m_target = original->OwnerRef();
  child->m_other = outside;
  original->GetTransform().SetLocalEulerAngles({0, 90, 0});

  auto parent = MakeProbe("parent");
  Ref<SceneObject> copy = World().Instantiate(original->Owner(), &parent->GetTransform());
  Ref<Probe> copyProbe = copy->GetComponent<Probe>();
  Ref<Probe> copyChild = copy->GetTransform().Child(0)->Owner().GetComponent<Probe>();
  EXPECT_EQ(copyProbe->m_label, "original");
  // References to something outside the tree are kept as they are; those into it are redirected to
  // the matching part of the copy.
  EXPECT_TRUE(copyProbe->m_target == outside->OwnerRef());
  EXPECT_TRUE(copyProbe->m_other == copyChild);
  EXPECT_TRUE(copyChild->m_target == copy);
  EXPECT_TRUE(copyChild->m_other == outside);
  // Instantiate with a parent places the copy below it, and so in the parent's scene.
  EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(copy->GetScene(), parent->Owner().GetScene());
  // The original's references are untouched.
  EXPECT_TRUE(original->m_other == child);
}

TEST_F(ObjectsTest, CopyingAnInactiveTemplateWaitsForActivation) {
  Ref<SceneObject> prototype = engine_->Assets().Template("pair");
  // The copy takes over the inactive state. The template is switched back right after, which must
  // neither wake the copy nor run callbacks on the template.
  prototype->SetActive(false);
  Ref<SceneObject> copy = engine::Instantiate(prototype);
  prototype->SetActive(true);
  EXPECT_TRUE(Probe::Events().empty());
  // Activating the copy's root runs the creation callbacks that were held back, in the same order
  // as for a copy made active.
  copy->SetActive(true);
  EXPECT_EQ(Probe::Events(), (Events{"t1:create", "t1:enable", "t2:create", "t2:enable"}));
}

TEST_F(ObjectsTest, ObjectsCreatedWhileASceneEndsEndWithIt) {
  engine_->Scenes().LoadSceneNow(1);
  Ref<Probe> spawned;
  // Creates an object from the destroy callback of the old scene, in the middle of the load. The
  // handle check stops a second one from being made while the first lives.
  Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
    if (probe.m_label == "n" && event == "destroy" && !spawned) spawned = MakeProbe("spawned");
  };
  engine::Scenes::Load(1);
  RunFrames(1);
  Probe::OnEvent() = nullptr;
  // The latecomer goes through its complete life within this one frame, so it does not leak into
  // the scene that replaces the old one.
  EXPECT_EQ(Probe::EventsOf("spawned:"),
            (Events{"spawned:create", "spawned:enable", "spawned:disable", "spawned:destroy"}));
  EXPECT_FALSE(spawned);
  RunFrames(2);
  // The one object left is the reloaded scene's own.
  EXPECT_EQ(World().ActiveScene()->Objects().size(), 1u);
}

TEST_F(ObjectsTest, AComponentCannotJoinAnObjectThatIsBeingDestroyed) {
  auto a = MakeProbe("a");
  // Attach throws inside OnDestroy. The exception is caught and logged there, so the destruction
  // goes on and DestroyImmediate returns normally.
  Probe::OnEvent() = [](Probe& probe, const std::string& event) {
    if (event == "destroy") probe.Owner().Attach(std::make_shared<Probe>());
  };
  World().DestroyImmediate(a->Owner());
  Probe::OnEvent() = nullptr;
  EXPECT_EQ(log_->Messages(),
            (std::vector<std::string>{"exception in OnDestroy: cannot add a component to a destroyed object 'a'"}));
  // Frames run after the refused attachment, to show that it left nothing behind that breaks them.
  RunFrames(2);
}

TEST_F(ObjectsTest, AChildMovesToTheSceneOfItsNewParent) {
  engine_->Scenes().LoadSceneNow(1);
  auto keeper = MakeProbe("keeper");
  World().SurviveSceneLoads(keeper->Owner());
  auto joining = MakeProbe("joining");
  auto leaving = MakeProbe("leaving", &keeper->GetTransform());
  auto local = MakeProbe("local");
  // A child is created in its parent's scene, here the one that survives loads.
  EXPECT_EQ(leaving->Owner().GetScene(), &World().SurvivorScene());
  // The two moves go in opposite directions: joining enters the surviving tree, while leaving goes
  // under an object of the scene about to end. Each takes on the fate of its new parent.
  joining->GetTransform().SetParent(&keeper->GetTransform());
  leaving->GetTransform().SetParent(&local->GetTransform());
  EXPECT_TRUE(joining->Owner().SurvivesSceneLoads());
  EXPECT_FALSE(leaving->Owner().SurvivesSceneLoads());
  engine::Scenes::Load(1);
  RunFrames(1);
  EXPECT_TRUE(joining);
  EXPECT_FALSE(leaving);
  EXPECT_FALSE(local);
  EXPECT_TRUE(keeper);
}

TEST_F(ObjectsTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  auto bad = MakeProbe("bad");
  auto good = MakeProbe("good");
  // The exception ends this one callback alone: the component is not disabled, so it still gets
  // its late call in the same frame and throws again in the next, which gives two of each below.
  Probe::OnEvent() = [](Probe& probe, const std::string& event) {
    if (probe.m_label == "bad" && event == "update") throw std::runtime_error("bad update");
  };
  RunFrames(2);
  Probe::OnEvent() = nullptr;
  EXPECT_EQ(Probe::EventsOf("good:update").size(), 2u);
  EXPECT_EQ(Probe::EventsOf("bad:late").size(), 2u);
  // An ASSERT, because the lines below index the first entry. The message names the callback that
  // threw, and the context gives the object's name with the component's type.
  ASSERT_EQ(log_->Count("exception in OnUpdate: bad update"), 2);
  EXPECT_EQ(log_->Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log_->Entries()[0].context, "bad (CoreTestProbe)");
  EXPECT_EQ(log_->Entries()[0].contextObject, bad.Get());
}

TEST_F(ObjectsTest, SearchesSkipInactiveObjectsUnlessAskedNotTo) {
  auto root = MakeProbe("root");
  auto hidden = MakeProbe("hidden", &root->GetTransform());
  auto deep = MakeProbe("deep", &hidden->GetTransform());
  // Only the middle object is switched off; deep stays active itself but is inactive through its
  // parent, so the default searches must skip it too.
  hidden->Owner().SetActive(false);
  // The search includes the object it starts from, so the root's own probe is the one found;
  // passing true adds hidden and deep.
  EXPECT_EQ(root->Owner().GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->Owner().GetComponentsInChildren<Probe>(true).size(), 3u);
  EXPECT_TRUE(root->Owner().GetComponentInChildren<Probe>(true) == root);
  EXPECT_FALSE(World().Find("deep"));
  EXPECT_TRUE(World().Find("root"));
  EXPECT_FALSE(World().Find("nobody"));
}

}  // namespace
}  // namespace core_test
