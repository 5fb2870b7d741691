/*
 * Draws the options window afresh each frame from what DebugOptions reports. Draw opens the window
 * and its two tabs; DrawOptions walks the categories and DrawEntry picks the widget that matches
 * the entry's type. Widgets edit a local copy read from the getter and pass changes to the entry's
 * setter, so the program's own value stays the source of truth. Text is the exception: its draft
 * is held in the panel between frames until the field is left.
 */
#include "engine/desktop/debug_panel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace engine::desktop {

namespace {

// Merges several lambdas into one overloaded callable for std::visit. A new alternative in
// DebugOption::entry then fails to compile until DrawEntry has a lambda for it.
template <class... F>
struct Visitor : F... {
  using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

void DrawChoice(const DebugOption& option, const DebugChoice& choice) {
  // Read once, so the highlight stays on the old value for the rest of this frame even after
  // Select. An out-of-range value highlights nothing.
  const int selected = choice.Selected();
  if (!ImGui::BeginCombo(option.name.c_str(), choice.SelectedName().c_str())) return;
  for (int i = 0; i < static_cast<int>(choice.names.size()); ++i) {
    if (ImGui::Selectable(choice.names[static_cast<std::size_t>(i)].c_str(), i == selected)) choice.Select(i);
    if (i == selected) ImGui::SetItemDefaultFocus();
  }
  ImGui::EndCombo();
}

// A slider reports each change while it is dragged, so the setter may run many times per drag; the
// unbounded field reports only on Enter. Its two 0.0 steps hide the plus and minus buttons. Values
// typed into a slider can exceed its range, and SetValue clamps them.
void DrawNumber(const DebugOption& option, const DebugNumber& number) {
  double value = number.Value();
  const bool changed =
      number.Bounded()
          ? ImGui::SliderScalar(option.name.c_str(), ImGuiDataType_Double, &value, &number.min, &number.max, "%.3f")
          : ImGui::InputDouble(option.name.c_str(), &value, 0.0, 0.0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue);
  if (changed) number.SetValue(value);
}

void DrawInteger(const DebugOption& option, const DebugInteger& integer) {
  long long value = integer.Value();
  // Unlike the number field, the unbounded integer field passes a step, which gives it buttons
  // that change the value by 1.
  const long long step = 1;
  const bool changed = integer.Bounded() ? ImGui::SliderScalar(option.name.c_str(), ImGuiDataType_S64, &value,
                                                               &integer.min, &integer.max)
                                         : ImGui::InputScalar(option.name.c_str(), ImGuiDataType_S64, &value, &step,
                                                              nullptr, nullptr, ImGuiInputTextFlags_EnterReturnsTrue);
  if (changed) integer.SetValue(value);
}

void DrawToggle(const DebugOption& option, const DebugToggle& toggle) {
  // The box flips this copy only. If the setter refuses the change, the next frame reads the
  // getter again and the box flips back.
  bool value = toggle.Value();
  if (ImGui::Checkbox(option.name.c_str(), &value)) toggle.SetValue(value);
}

void DrawOperation(const DebugOption& option, const DebugOperation& operation) {
  // A negative width stretches the button to the right edge; a height of 0 takes the default.
  if (ImGui::Button(option.name.c_str(), {-1.0f, 0.0f})) operation.Run();
}

void DrawInfoTable(const char* id, const std::vector<DebugInfoLine>& lines) {
  if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
  for (const DebugInfoLine& line : lines) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(line.name.c_str());
    ImGui::TableNextColumn();
    // The value goes through "%s" because TextWrapped takes a format string, and a value such as
    // "50%" must not be read as one.
    ImGui::TextWrapped("%s", line.value.c_str());
  }
  ImGui::EndTable();
}

}  // namespace

void DebugPanel::Draw(const DebugOptions& options, const std::vector<DebugInfoLine>& backend) {
  if (!m_open) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Below the frame-time readout in the top-left corner.
  ImGui::SetNextWindowPos({8.0f, 40.0f}, ImGuiCond_Appearing);
  // Leaves 8 pixels free on either side: a 1280 by 720 display gives 1264 by 432. Applied only
  // when the window appears, so later moves and resizes by the user hold.
  ImGui::SetNextWindowSize({display.x - 16.0f, display.y * 0.6f}, ImGuiCond_Appearing);
  if (ImGui::Begin(WINDOW_NAME, &m_open)) {
    if (ImGui::BeginTabBar("pages")) {
      if (ImGui::BeginTabItem("Options")) {
        DrawOptions(options);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("System info")) {
        DrawSystemInfo(options, backend);
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  // End must follow Begin even when Begin returns false, whereas the tab calls are closed only
  // when they returned true.
  ImGui::End();
}

void DebugPanel::DrawOptions(const DebugOptions& options) {
  // A snapshot held for the whole loop, so an operation may add or remove containers while it is
  // being walked; the change shows on the next frame.
  const std::vector<DebugCategory> categories = options.Categories();
  if (categories.empty()) {
    ImGui::TextWrapped("No debug options are registered in this build.");
    return;
  }
  for (const DebugCategory& category : categories) {
    ImGui::PushID(category.name.c_str());
    if (ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
      for (const DebugEntry& entry : category.entries) DrawEntry(entry);
    ImGui::PopID();
  }
}

void DebugPanel::DrawEntry(const DebugEntry& entry) {
  const DebugOption& option = *entry.option;
  ImGui::PushID(static_cast<int>(entry.container->id));
  // The address tells apart options with the same name and stays the same between frames, which
  // ImGui needs to follow an active widget.
  ImGui::PushID(&option);
  std::visit(
      Visitor{
          [&](const DebugChoice& c) { DrawChoice(option, c); }, [&](const DebugNumber& n) { DrawNumber(option, n); },
          [&](const DebugInteger& i) { DrawInteger(option, i); }, [&](const DebugToggle& t) { DrawToggle(option, t); },
          [&](const DebugText& t) { DrawText(option, t); }, [&](const DebugOperation& o) { DrawOperation(option, o); }},
      option.entry);
  ImGui::PopID();
  ImGui::PopID();
}

// With a getter returning "abc", entering the field saves "abc" as the draft, typing d makes it
// "abcd", and leaving calls the setter once with "abcd". Without the draft, each frame would start
// again from the getter's value.
void DebugPanel::DrawText(const DebugOption& option, const DebugText& text) {
  const bool editing = m_editing == &option;
  std::string value = editing ? m_editText : text.Value();
  ImGui::InputText(option.name.c_str(), &value);
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    m_editing = nullptr;
    text.SetValue(value);
  } else if (ImGui::IsItemActive()) {
    m_editing = &option;
    m_editText = value;
  } else if (editing) {
    m_editing = nullptr;
  }
}

void DebugPanel::DrawSystemInfo(const DebugOptions& options, const std::vector<DebugInfoLine>& backend) {
  if (ImGui::CollapsingHeader("Backend", ImGuiTreeNodeFlags_DefaultOpen)) DrawInfoTable("backend", backend);
  // The value functions run on each frame this page is drawn, even for collapsed sections, so they
  // should be cheap.
  for (const DebugInfoSection& section : options.SystemInfo()) {
    // Scopes the table id "lines", which each section reuses, and keeps a category called
    // "Backend" apart from the header above.
    ImGui::PushID(section.category.c_str());
    if (ImGui::CollapsingHeader(section.category.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
      DrawInfoTable("lines", section.lines);
    ImGui::PopID();
  }
}

}  // namespace engine::desktop
