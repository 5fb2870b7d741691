#pragma once
// The journal's events in compact form: typed field values with every text stored once,
// in storage that is reserved ahead and reused, so that recording an event allocates
// nothing once its texts have been seen; they become JSON only when they are read.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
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

 private:
  using TextId = std::uint32_t;
  using StoredValue = std::variant<std::int64_t, std::uint64_t, double, bool, TextId>;
  struct StoredField {
    TextId key;
    StoredValue value;
  };
  struct Event {
    long frame;
    TextId type;
    std::uint32_t firstField;
    std::uint32_t fieldCount;
  };

  static void Check(std::string_view type, std::initializer_list<JournalField> fields);
  TextId Intern(std::string_view text);
  StoredValue Stored(const JournalField::Value& value);
  nlohmann::ordered_json ToJson(const StoredValue& value) const;

  std::vector<Event> m_events;
  std::vector<StoredField> m_fields;
  std::deque<std::string> m_texts;  // a deque keeps the texts in place, so views of them stay valid
  std::unordered_map<std::string_view, TextId> m_textIds;
  nlohmann::ordered_json m_formatted = nlohmann::ordered_json::array();  // the first m_formatted.size() events
};

}  // namespace engine
