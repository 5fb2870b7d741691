/*
 * Turns replay JSON into a Replay and back. ReadReplayFile loads the text and passes it to
 * ParseReplay, which makes a ReplayParser for that one document. Parse settles the shape, the keys
 * and the version first, then builds each list entry by entry, handing the helpers the list so far
 * so that they can check the order of frames. The first fault throws ReplayError, so a caller gets
 * a whole Replay or none. WriteReplayFile builds its text in memory, in the layout Parse accepts,
 * before it touches the file.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/whole_file.h"
#include "engine/core/data_file.h"
#include "engine/core/json_input.h"
#include "engine/core/output_file.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using engine::DescribeJsonValue;

// Parse accepts this number alone and WriteReplayFile writes it, so raising it makes existing
// replays unreadable unless Parse also takes the old one.
constexpr int VERSION = 1;

class ReplayParser {
 public:
  explicit ReplayParser(std::string fileName) : _fileName(std::move(fileName)) {}

  Replay Parse(const std::string& text) {
    Json document;
    try {
      document = engine::ParseJsonInput(text);
    } catch (const engine::JsonInputError& e) {
      Fail(e.what());
    }
    if (!document.is_object()) Fail("the replay must be a JSON object");
    // An unknown key is an error, so that a misspelt optional list is reported instead of the
    // replay playing without it. A new key has to be added here as well as read below.
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "version" && it.key() != "screen" && it.key() != "screens" && it.key() != "focus" &&
          it.key() != "submit" && it.key() != "back" && it.key() != "pointer")
        Fail("unknown key \"" + it.key() + "\"");
    // Presence is settled before the lookups below, because operator[] on a document that is not
    // const inserts a null for a missing key.
    for (const char* key : {"version", "screen", "pointer"})
      if (!document.contains(key)) Fail(std::string("missing \"") + key + "\"");

    // The type test comes first because get would convert a fraction: 1.5 would be cut to 1 and
    // pass as the right version.
    if (!document["version"].is_number_integer() || document["version"].get<long long>() != VERSION) {
      // Appended piece by piece: g++ 12 misreads the operator+ chain as an overflow.
      std::string message = "\"version\" must be " + std::to_string(VERSION);
      message += ", got ";
      message += DescribeJsonValue(document["version"]);
      Fail(message);
    }

    Replay replay;
    const Json& screen = document["screen"];
    if (!screen.is_array() || screen.size() != 2) Fail("\"screen\" must be [width, height]");
    replay.screenWidth = static_cast<int>(Integer(screen[0], "\"screen\" width", 1, MAX_SCREEN_SIDE));
    replay.screenHeight = static_cast<int>(Integer(screen[1], "\"screen\" height", 1, MAX_SCREEN_SIDE));

    const Json& pointer = document["pointer"];
    if (!pointer.is_array()) Fail("\"pointer\" must be an array of [frame, x, y, held]");
    // Entry runs before push_back, so the list it sees ends with entry i - 1, the one whose frame
    // must not be later.
    for (std::size_t i = 0; i < pointer.size(); ++i) replay.pointer.push_back(Entry(pointer[i], i, replay.pointer));

    if (document.contains("screens")) {
      const Json& screens = document["screens"];
      if (!screens.is_array()) Fail("\"screens\" must be an array of [frame, width, height]");
      for (std::size_t i = 0; i < screens.size(); ++i) replay.screens.push_back(Screen(screens[i], i, replay.screens));
    }
    if (document.contains("focus")) {
      const Json& focus = document["focus"];
      if (!focus.is_array()) Fail("\"focus\" must be an array of [frame, focused]");
      for (std::size_t i = 0; i < focus.size(); ++i) replay.focus.push_back(Focus(focus[i], i, replay.focus));
    }
    if (document.contains("submit")) {
      const Json& submit = document["submit"];
      if (!submit.is_array()) Fail("\"submit\" must be an array of frames");
      // These entries are bare frames, so Frame checks them directly. The pointer to the last
      // element is used only during that call, before push_back can move the storage.
      for (std::size_t i = 0; i < submit.size(); ++i)
        replay.submit.push_back(Frame(submit[i], "submit[" + std::to_string(i) + "]",
                                      replay.submit.empty() ? nullptr : &replay.submit.back()));
    }
    if (document.contains("back")) {
      const Json& back = document["back"];
      if (!back.is_array()) Fail("\"back\" must be an array of frames");
      for (std::size_t i = 0; i < back.size(); ++i)
        replay.back.push_back(
            Frame(back[i], "back[" + std::to_string(i) + "]", replay.back.empty() ? nullptr : &replay.back.back()));
    }
    return replay;
  }

 private:
  // The checks count on this not returning: the code after them reads values as if they had
  // passed.
  [[noreturn]] void Fail(const std::string& what) const { throw ReplayError(_fileName + ": " + what); }

  // Returns value if it is a JSON integer from min to max, both included. A number written as
  // 540.0 is a float to the JSON library and is refused.
  long long Integer(const Json& value, const std::string& what, long long min, long long max) const {
    if (!value.is_number_integer()) Fail(what + " must be a whole number, got " + DescribeJsonValue(value));
    // Large positive numbers are compared as unsigned first, since a conversion to long long could
    // wrap: 18446744073709551615 would turn into -1 and be judged as a negative number. The cast
    // of max needs a max of 0 or more.
    const bool tooLarge =
        value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max);
    const long long number = tooLarge ? max : value.get<long long>();
    if (tooLarge || number < min || number > max)
      Fail(what + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", got " +
           DescribeJsonValue(value));
    return number;
  }

  float Coordinate(const Json& value, const std::string& what) const {
    if (!value.is_number()) Fail(what + " must be a number, got " + DescribeJsonValue(value));
    const double number = value.get<double>();
    // The range is checked while the number is still a double, because converting one beyond
    // float's range is undefined. 1e39 is refused here, as float ends near 3.4e38.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
      Fail(what + " must be a finite number");
    return static_cast<float>(number);
  }

  // The frame of entry where of a list whose previous entry had frame previous (if any).
  long Frame(const Json& value, const std::string& where, const long* previous) const {
    const long frame = static_cast<long>(Integer(value, where + " frame", 0, MAX_FRAME));
    // Equal frames pass, since a tap within one frame is a press and a release with the same
    // number. A decrease is refused because ReplayPlayer walks each list once and stops at the
    // first entry not yet due: after an entry for frame 5, one for frame 3 would wait until 5.
    if (previous && frame < *previous)
      Fail(where + " frame " + std::to_string(frame) + " comes before the previous entry's frame " +
           std::to_string(*previous) + " (frames must not decrease)");
    return frame;
  }

  ScreenEntry Screen(const Json& data, std::size_t index, const std::vector<ScreenEntry>& before) const {
    const std::string where = "screens[" + std::to_string(index) + "]";
    if (!data.is_array() || data.size() != 3)
      Fail(where + " must be [frame, width, height], got " + DescribeJsonValue(data));
    ScreenEntry entry;
    entry.frame = Frame(data[0], where, before.empty() ? nullptr : &before.back().frame);
    entry.width = static_cast<int>(Integer(data[1], where + " width", 1, MAX_SCREEN_SIDE));
    entry.height = static_cast<int>(Integer(data[2], where + " height", 1, MAX_SCREEN_SIDE));
    return entry;
  }

  FocusEntry Focus(const Json& data, std::size_t index, const std::vector<FocusEntry>& before) const {
    const std::string where = "focus[" + std::to_string(index) + "]";
    if (!data.is_array() || data.size() != 2) Fail(where + " must be [frame, focused], got " + DescribeJsonValue(data));
    FocusEntry entry;
    entry.frame = Frame(data[0], where, before.empty() ? nullptr : &before.back().frame);
    // Only the numbers 0 and 1 are taken; JSON true and false are not integers and fail in
    // Integer.
    entry.focused = Integer(data[1], where + " focused (0 or 1)", 0, 1) == 1;
    return entry;
  }

  PointerEntry Entry(const Json& data, std::size_t index, const std::vector<PointerEntry>& before) const {
    const std::string where = "pointer[" + std::to_string(index) + "]";
    if (!data.is_array() || data.size() != 4)
      Fail(where + " must be [frame, x, y, held], got " + DescribeJsonValue(data));
    PointerEntry entry;
    entry.frame = Frame(data[0], where, before.empty() ? nullptr : &before.back().frame);
    entry.x = Coordinate(data[1], where + " x");
    entry.y = Coordinate(data[2], where + " y");
    entry.held = Integer(data[3], where + " held (0 or 1)", 0, 1) == 1;
    return entry;
  }

  std::string _fileName;
};

}  // namespace

long LastFrame(const Replay& replay) {
  // The last element stands for its whole list because frames never decrease. With pointer entries
  // up to frame 120 and a focus entry at 300, the result is 300.
  const long pointer = replay.pointer.empty() ? 0 : replay.pointer.back().frame;
  const long screens = replay.screens.empty() ? 0 : replay.screens.back().frame;
  const long focus = replay.focus.empty() ? 0 : replay.focus.back().frame;
  const long submit = replay.submit.empty() ? 0 : replay.submit.back();
  return std::max({pointer, screens, focus, submit});
}

Replay ParseReplay(const std::string& text, const std::string& fileName) { return ReplayParser(fileName).Parse(text); }

Replay ReadReplayFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = engine::ReadDataFile(file, MAX_REPLAY_BYTES);
  } catch (const engine::DataError& e) {
    // Rethrown as ReplayError so that callers have one type to catch for reading and parsing
    // alike.
    throw ReplayError(e.what());
  }
  return ParseReplay(text, file.string());
}

void WriteReplayFile(const std::filesystem::path& file, const Replay& replay) {
  // One pointer entry per line, so that replays kept with the tests stay easy to edit.
  std::ostringstream text;
  // The object is put together by hand to control its line breaks. Each later list brings its own
  // leading comma, so any of the optional ones can be left out.
  text << "{\"version\": " << VERSION << ", \"screen\": [" << replay.screenWidth << ", " << replay.screenHeight << "]";
  // Screen changes only where the run had them, so that other replays stay as they were.
  if (!replay.screens.empty()) {
    text << ", \"screens\": [";
    for (std::size_t i = 0; i < replay.screens.size(); ++i) {
      const ScreenEntry& e = replay.screens[i];
      text << (i ? ", " : "") << Json::array({e.frame, e.width, e.height}).dump();
    }
    text << "]";
  }
  if (!replay.focus.empty()) {
    text << ", \"focus\": [";
    for (std::size_t i = 0; i < replay.focus.size(); ++i)
      text << (i ? ", " : "") << Json::array({replay.focus[i].frame, replay.focus[i].focused ? 1 : 0}).dump();
    text << "]";
  }
  if (!replay.submit.empty()) text << ", \"submit\": " << Json(replay.submit).dump();
  if (!replay.back.empty()) text << ", \"back\": " << Json(replay.back).dump();
  text << ", \"pointer\": [";
  for (std::size_t i = 0; i < replay.pointer.size(); ++i) {
    const PointerEntry& e = replay.pointer[i];
    // A float widens to double before it is printed, so 0.1f appears as 0.10000000149011612;
    // reading that back and narrowing it gives the same float.
    text << (i ? ",\n  " : "\n  ") << Json::array({e.frame, e.x, e.y, e.held ? 1 : 0}).dump();
  }
  // With no entries the bracket closes on the same line, giving "pointer": [], which Parse
  // accepts.
  text << (replay.pointer.empty() ? "]}\n" : "\n]}\n");
  try {
    WriteFileWhole(file, text.str());
  } catch (const engine::OutputFileError& e) {
    throw ReplayError(file.string() + ": cannot be written (" + e.what() + ")");
  }
}

}  // namespace app
