#pragma once
// The journal's events in compact form: typed field values, and their texts side by side
// in one buffer, all in storage reserved ahead, so that recording an event allocates
// nothing in a run of ordinary length; they become JSON only when they are read.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/journal_field.h"

namespace engine {

class JournalRecords {
 public:
  JournalRecords();

  // fields must not use the keys "frame" and "type" nor one key twice (std::invalid_argument).
  void Add(long frame, std::string_view type, std::initializer_list<JournalField> fields);
  // Every event, oldest first: {"frame": F, "type": T, ...fields in the order given}.
  const nlohmann::ordered_json& Formatted();
  long Count(std::string_view type) const;
  // -1 when no event is of type.
  long FirstFrame(std::string_view type) const;
  long LastFrame(std::string_view type) const;

 private:
  // A text in m_texts.
  struct TextSpan {
    std::uint32_t offset;
    std::uint32_t size;
  };
  using StoredValue = std::variant<std::int64_t, std::uint64_t, double, bool, TextSpan>;
  struct StoredField {
    TextSpan key;
    StoredValue value;
  };
  struct Event {
    long frame;
    TextSpan type;
    std::uint32_t firstField;
    std::uint32_t fieldCount;
  };

  static void Check(std::string_view type, std::initializer_list<JournalField> fields);
  TextSpan Keep(std::string_view text);
  std::string_view Text(TextSpan span) const { return std::string_view(m_texts).substr(span.offset, span.size); }
  StoredValue Stored(const JournalField::Value& value);
  nlohmann::ordered_json ToJson(const StoredValue& value) const;

  std::vector<Event> m_events;
  std::vector<StoredField> m_fields;
  std::string m_texts;
  nlohmann::ordered_json m_formatted = nlohmann::ordered_json::array();  // the first m_formatted.size() events
};

}  // namespace engine
