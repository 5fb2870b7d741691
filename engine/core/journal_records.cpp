#include "engine/core/journal_records.h"

#include <stdexcept>

namespace engine {

namespace {
// Room for the events and fields of a long run, so that recording does not grow storage.
constexpr std::size_t RESERVED_EVENTS = 1024;
constexpr std::size_t RESERVED_FIELDS = 4 * RESERVED_EVENTS;
}  // namespace

JournalRecords::JournalRecords() {
  m_events.reserve(RESERVED_EVENTS);
  m_fields.reserve(RESERVED_FIELDS);
}

void JournalRecords::Check(std::string_view type, std::initializer_list<JournalField> fields) {
  for (auto field = fields.begin(); field != fields.end(); ++field) {
    if (field->key == "frame" || field->key == "type")
      throw std::invalid_argument("journal event '" + std::string(type) +
                                  "': \"frame\" and \"type\" are set by the journal");
    for (auto earlier = fields.begin(); earlier != field; ++earlier)
      if (earlier->key == field->key)
        throw std::invalid_argument("journal event '" + std::string(type) + "': the field \"" +
                                    std::string(field->key) + "\" is given twice");
  }
}

void JournalRecords::Add(long frame, std::string_view type, std::initializer_list<JournalField> fields) {
  Check(type, fields);
  m_events.push_back(
      {frame, Intern(type), static_cast<std::uint32_t>(m_fields.size()), static_cast<std::uint32_t>(fields.size())});
  for (const JournalField& field : fields) m_fields.push_back({Intern(field.key), Stored(field.value)});
}

JournalRecords::TextId JournalRecords::Intern(std::string_view text) {
  if (auto found = m_textIds.find(text); found != m_textIds.end()) return found->second;
  const std::string& kept = m_texts.emplace_back(text);
  const auto id = static_cast<TextId>(m_texts.size() - 1);
  m_textIds.emplace(kept, id);
  return id;
}

JournalRecords::StoredValue JournalRecords::Stored(const JournalField::Value& value) {
  return std::visit(
      [this](const auto& v) -> StoredValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
          return Intern(v);
        else
          return StoredValue(std::in_place_type<std::decay_t<decltype(v)>>, v);
      },
      value);
}

nlohmann::ordered_json JournalRecords::ToJson(const StoredValue& value) const {
  return std::visit(
      [this](const auto& v) -> nlohmann::ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, TextId>)
          return m_texts[v];
        else
          return v;
      },
      value);
}

const nlohmann::ordered_json& JournalRecords::Formatted() {
  for (std::size_t i = m_formatted.size(); i < m_events.size(); ++i) {
    const Event& event = m_events[i];
    nlohmann::ordered_json json = {{"frame", event.frame}, {"type", m_texts[event.type]}};
    for (std::uint32_t f = event.firstField; f < event.firstField + event.fieldCount; ++f)
      json[m_texts[m_fields[f].key]] = ToJson(m_fields[f].value);
    m_formatted.push_back(std::move(json));
  }
  return m_formatted;
}

}  // namespace engine
