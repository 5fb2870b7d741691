/*
 * Drives buttons through the pointer, the submit key and direct calls, and checks which click
 * listeners ran and in what order. Buttons made by the fixture append their name to one shared
 * list, which tests clear between steps and compare with the expected names. A pointer change
 * takes effect in the frame that is run after it, so a click needs at least a frame with the
 * pointer held and a frame with it released. The cases cover stacking order, blocked buttons,
 * pressed state, and listeners that throw, are removed or destroy their button.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using ui_testing::Layout;
using ui_testing::UITest;

// Buttons A (left) and B (right), 300 x 300 units each: pixels (60..260) and (460..660)
// across, 540..740 up.
class ButtonTest : public UITest {
 protected:
  // The base set-up must come first, because it makes the canvas that MakeButton hangs the buttons
  // under. B is made after A and so lies above it in the hierarchy, which the submit key test
  // relies on.
  void SetUp() override {
    UITest::SetUp();
    a_ = MakeButton("A", {-300, 0});
    b_ = MakeButton("B", {300, 0});
  }

  // The listener that records the name is the button's first, so it runs ahead of those a test
  // adds later. It copies the name, since the parameter is gone by the time of a click. A position
  // is in canvas units from the centre: -300 units at a scale of 2/3 is 200 pixels left of 360, so
  // A is centred on 160.
  engine::Ref<engine::Button> MakeButton(const std::string& name, glm::vec2 position,
                                         engine::Ref<engine::SceneObject> parent = nullptr) {
    auto rect = MakeRect(name, {.sizeDelta = {300, 300}, .anchoredPosition = position}, parent);
    auto button = rect->Owner().AddComponent<engine::Button>();
    button->AddClickListener([this, name] { clicks_.push_back(name); });
    return button;
  }

  static constexpr glm::vec2 ON_A{160, 640};
  static constexpr glm::vec2 ON_B{560, 640};
  static constexpr glm::vec2 OFF{360, 100};

  engine::Ref<engine::Button> a_;
  engine::Ref<engine::Button> b_;
  std::vector<std::string> clicks_;
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksOnce) {
  struct Row {
    const char* what;
    std::vector<std::pair<glm::vec2, bool>> pointer;  // per frame: position, held
    std::vector<std::string> clicks;
  };
  const Row rows[] = {
      {"press and release on A", {{ON_A, true}, {ON_A, false}}, {"A"}},
      {"held over several frames", {{ON_A, true}, {ON_A, true}, {ON_A, true}, {ON_A, false}, {ON_A, false}}, {"A"}},
      {"press on A, release on B", {{ON_A, true}, {ON_B, false}}, {}},
      {"press off, release on A", {{OFF, true}, {ON_A, false}}, {}},
      {"leaving and coming back", {{ON_A, true}, {OFF, true}, {ON_A, true}, {ON_A, false}}, {"A"}},
      {"two taps", {{ON_B, true}, {ON_B, false}, {ON_A, true}, {ON_A, false}}, {"B", "A"}},
  };
  // The rows share the same buttons. Each sequence ends with the pointer released, so no press
  // carries over into the next row.
  for (const Row& row : rows) {
    clicks_.clear();
    for (const auto& [position, held] : row.pointer) Pointer(position, held);
    EXPECT_EQ(clicks_, row.clicks) << row.what;
  }
}

// The submit key clicks the topmost clickable button marked to submit, once per press,
// and no other.
TEST_F(ButtonTest, TheSubmitKeyClicksTheTopmostClickableSubmitButton) {
  const auto submit = [this] {
    engine_->device.PressSubmit();
    RunFrames(1);
  };
  submit();
  EXPECT_TRUE(clicks_.empty()) << "no button submits";
  a_->SetSubmits(true);
  submit();
  // A second frame without a new key press would add another "A" if the press were counted again.
  RunFrames(1);
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"}) << "one press, one click";
  b_->SetSubmits(true);
  clicks_.clear();
  submit();
  EXPECT_EQ(clicks_, std::vector<std::string>{"B"}) << "B comes later in the hierarchy: it is on top";
  b_->SetInteractable(false);
  clicks_.clear();
  submit();
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
  // B is still not interactable here, so switching A off leaves no button for the key to click.
  a_->Owner().SetActive(false);
  clicks_.clear();
  submit();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(ButtonTest, ButtonsThatCannotBeClickedIgnoreThePointer) {
  struct Row {
    const char* what;
    // The actions hold the fixture's members by reference and run later, inside the loop. Every
    // unblock undoes its block, because the next row starts with the same A.
    std::function<void()> block;
    std::function<void()> unblock;
  };
  const Row rows[] = {
      {"inactive object", [&] { a_->Owner().SetActive(false); }, [&] { a_->Owner().SetActive(true); }},
      {"not interactable", [&] { a_->SetInteractable(false); }, [&] { a_->SetInteractable(true); }},
      {"disabled button", [&] { a_->SetEnabled(false); }, [&] { a_->SetEnabled(true); }},
      {"disabled canvas", [&] { canvas_->SetEnabled(false); }, [&] { canvas_->SetEnabled(true); }},
      {"inactive canvas", [&] { canvasObject_->SetActive(false); }, [&] { canvasObject_->SetActive(true); }},
  };
  for (const Row& row : rows) {
    clicks_.clear();
    row.block();
    Tap(ON_A, ON_A);
    EXPECT_TRUE(clicks_.empty()) << row.what;
    // Blocked between press and release: no click either.
    row.unblock();
    // The press lands while A can still be clicked, and the block comes before the release. The
    // last tap of the row then shows that the interrupted press left nothing behind: it gives
    // exactly one click.
    Pointer(ON_A, true);
    row.block();
    Pointer(ON_A, false);
    row.unblock();
    EXPECT_TRUE(clicks_.empty()) << row.what;
    EXPECT_FALSE(a_->IsPressed()) << row.what;
    Tap(ON_A, ON_A);
    EXPECT_EQ(clicks_, std::vector<std::string>{"A"}) << row.what;
  }
}

TEST_F(ButtonTest, TopmostTargetTakesTheClick) {
  // C lies over A, later in the hierarchy.
  auto c = MakeButton("C", {-250, 0});
  // C is centred at 360 - 250 * 2/3, about 193 pixels, and reaches from about 93 to 293, so it
  // covers the tapped x of 160 just as A does.
  Tap(ON_A, ON_A);
  EXPECT_EQ(clicks_, std::vector<std::string>{"C"});

  // The higher sorting order is on top, whichever canvas was made first.
  auto top = MakeCanvas("Top");
  top->GetComponent<engine::Canvas>()->SetSortingOrder(1);
  MakeButton("D", {-300, 0}, top);
  // The first canvas now has order 2 against 1, so C wins over D; with order 0 further down, D
  // wins. Switching the second canvas off afterwards takes D out of the remaining steps.
  canvas_->SetSortingOrder(2);
  clicks_.clear();
  Tap(ON_A, ON_A);
  EXPECT_EQ(clicks_, std::vector<std::string>{"C"});
  canvas_->SetSortingOrder(0);
  Tap(ON_A, ON_A);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"C", "D"}));
  top->SetActive(false);

  // A panel image catches clicks and hides the buttons beneath; a text lets them through.
  clicks_.clear();
  // The anchors span the whole canvas and the size adds nothing, so the panel covers all of it. It
  // is also made last, which puts it above A, B and C.
  auto panel = MakeRect("Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  auto panelImage = panel->Owner().AddComponent<engine::Image>();
  Tap(ON_A, ON_A);
  EXPECT_TRUE(clicks_.empty());
  panelImage->SetRaycastTarget(false);
  panel->Owner().AddComponent<engine::Text>();
  Tap(ON_A, ON_A);
  EXPECT_EQ(clicks_, std::vector<std::string>{"C"});

  // A graphic inside a button clicks that button; one over a non-interactable button blocks.
  clicks_.clear();
  auto label = MakeRect("Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, b_->OwnerRef());
  label->Owner().AddComponent<engine::Image>();
  // The first tap hits the label inside B and counts for B. The second adds nothing once B is not
  // interactable, hence a single "B" in the list and no button found at that point.
  Tap(ON_B, ON_B);
  b_->SetInteractable(false);
  Tap(ON_B, ON_B);
  EXPECT_EQ(clicks_, std::vector<std::string>{"B"});
  EXPECT_EQ(UI().ButtonAt(ON_B), nullptr);
  EXPECT_EQ(UI().ButtonAt(ON_A), c.Get());
}

TEST_F(ButtonTest, PressedStateLastsFromPressToRelease) {
  Pointer(ON_A, true);
  EXPECT_TRUE(a_->IsPressed());
  EXPECT_FALSE(b_->IsPressed());
  // Moving off the button while holding keeps it pressed; letting go ends the press, even away
  // from the button.
  Pointer(OFF, true);
  EXPECT_TRUE(a_->IsPressed());
  Pointer(OFF, false);
  EXPECT_FALSE(a_->IsPressed());
}

TEST_F(ButtonTest, ClicksArriveBeforeTheFrameCallbacks) {
  // The recorder writes to the same list as the click listeners, so one comparison shows their
  // order within a frame. Its log pointer must be set before the next frame runs, because OnUpdate
  // uses it unchecked.
  struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnUpdate() override { log->push_back("update"); }
  };
  auto recorder = engine_->GetWorld().CreateObject("Recorder")->AddComponent<Recorder>();
  recorder->log = &clicks_;
  Pointer(ON_A, true);
  // The frame of the press has already logged an "update", which is dropped so that the list holds
  // the release frame alone.
  clicks_.clear();
  Pointer(ON_A, false);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"A", "update"}));
}

TEST_F(ButtonTest, ListenersCanBeRemovedAndAFailingOneDoesNotStopTheOthers) {
  // The listener from MakeButton goes too, so the calls below come from this test's listeners
  // alone.
  a_->RemoveAllListeners();
  std::vector<int> calls;
  const auto first = a_->AddClickListener([&] { calls.push_back(1); });
  a_->AddClickListener([&] { throw std::runtime_error("broken listener"); });
  const auto third = a_->AddClickListener([&] {
    calls.push_back(3);
    a_->AddClickListener([&] { calls.push_back(4); });  // runs from the next click on
  });
  Tap(ON_A, ON_A);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_EQ(log_->Count("exception in click listener: broken listener"), 1);

  calls.clear();
  EXPECT_TRUE(a_->RemoveClickListener(first));
  EXPECT_FALSE(a_->RemoveClickListener(first));
  EXPECT_TRUE(a_->RemoveClickListener(third));
  // What is left is the throwing listener and the one added during the tap. The third was removed
  // before this click, so it neither logs 3 nor adds another listener.
  a_->Click();
  EXPECT_EQ(calls, std::vector<int>{4});
  EXPECT_THROW(a_->AddClickListener(nullptr), std::invalid_argument);
}

TEST_F(ButtonTest, ButtonDestroyedOnItsOwnClickOrWhilePressedIsSafe) {
  // The recording listener from MakeButton runs first and gives the "A". This one then destroys
  // the button in the middle of the click, and the listener after it must no longer run.
  a_->AddClickListener([this] { engine::DestroyImmediate(a_->OwnerRef()); });
  a_->AddClickListener([this] { clicks_.push_back("after destruction"); });
  Tap(ON_A, ON_A);
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});

  Pointer(ON_B, true);
  engine::Destroy(b_->OwnerRef());
  Pointer(ON_B, false);
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
}

}  // namespace
