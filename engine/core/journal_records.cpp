/*
 * Stores journal events compactly and turns them into JSON on demand. Add checks an event's keys,
 * then appends one entry to m_events, its fields to m_fields and their characters to m_texts.
 * Events refer to fields by index and to texts by offset, so stored data must keep its place.
 * Formatted converts the events m_formatted does not hold yet, while Count, FirstFrame and
 * LastFrame scan the compact events directly.
 */
#include "engine/core/journal_records.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Room for the events and fields of a long run, so that recording does not grow storage.
constexpr std::size_t RESERVED_EVENTS = 1024;
constexpr std::size_t RESERVED_FIELDS = 4 * RESERVED_EVENTS;
// 4 * 1024 gives 4096 fields, and 32 bytes for each gives 131072 bytes, shared by keys, event
// types and text values.
constexpr std::size_t RESERVED_TEXT_BYTES = 32 * RESERVED_FIELDS;
}  // namespace

JournalRecords::JournalRecords() {
  m_events.reserve(RESERVED_EVENTS);
  m_fields.reserve(RESERVED_FIELDS);
  m_texts.reserve(RESERVED_TEXT_BYTES);
}

// Runs before Add stores anything, so a refused event leaves no trace.
void JournalRecords::Check(std::string_view type, std::initializer_list<JournalField> fields) {
  for (const auto* field = fields.begin(); field != fields.end(); ++field) {
    if (field->key == "frame" || field->key == "type")
      throw std::invalid_argument("journal event '" + std::string(type) +
                                  "': \"frame\" and \"type\" are set by the journal");
    for (const auto* earlier = fields.begin(); earlier != field; ++earlier)
      if (earlier->key == field->key)
        throw std::invalid_argument("journal event '" + std::string(type) + "': the field \"" +
                                    std::string(field->key) + "\" is given twice");
  }
}

void JournalRecords::Add(long frame, std::string_view type, std::initializer_list<JournalField> fields) {
  Check(type, fields);
  // The event goes in before its fields, so m_fields.size() is the index its first field will get:
  // with 10 fields stored, an event of 3 takes 10 to 12.
  m_events.push_back(
      {frame, Keep(type), static_cast<std::uint32_t>(m_fields.size()), static_cast<std::uint32_t>(fields.size())});
  for (const JournalField& field : fields) m_fields.push_back({Keep(field.key), Stored(field.value)});
}

// Returns an offset rather than a view, because appending may move the buffer.
JournalRecords::TextSpan JournalRecords::Keep(std::string_view text) {
  const TextSpan span{static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size())};
  m_texts.append(text);
  return span;
}

JournalRecords::StoredValue JournalRecords::Stored(const JournalField::Value& value) {
  return std::visit(
      [this](const auto& v) -> StoredValue {
        // Only texts have characters to copy; the other kinds name their alternative outright, so
        // that no conversion can pick another.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
          return Keep(v);
        else
          return StoredValue(std::in_place_type<std::decay_t<decltype(v)>>, v);
      },
      value);
}

nlohmann::ordered_json JournalRecords::ToJson(const StoredValue& value) const {
  return std::visit(
      [this](const auto& v) -> nlohmann::ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, TextSpan>)
          return std::string(Text(v));
        else
          return v;
      },
      value);
}

long JournalRecords::Count(std::string_view type) const {
  return static_cast<long>(
      std::count_if(m_events.begin(), m_events.end(), [&](const Event& event) { return Text(event.type) == type; }));
}

long JournalRecords::FirstFrame(std::string_view type) const {
  const auto found =
      std::find_if(m_events.begin(), m_events.end(), [&](const Event& event) { return Text(event.type) == type; });
  return found == m_events.end() ? -1 : found->frame;
}

long JournalRecords::LastFrame(std::string_view type) const {
  const auto found =
      std::find_if(m_events.rbegin(), m_events.rend(), [&](const Event& event) { return Text(event.type) == type; });
  return found == m_events.rend() ? -1 : found->frame;
}

const nlohmann::ordered_json& JournalRecords::Formatted() {
  // The size of m_formatted marks the progress: with 5 events formatted and 8 recorded, only
  // indices 5 to 7 are converted.
  for (std::size_t i = m_formatted.size(); i < m_events.size(); ++i) {
    const Event& event = m_events[i];
    nlohmann::ordered_json json = {{"frame", event.frame}, {"type", std::string(Text(event.type))}};
    for (std::uint32_t f = event.firstField; f < event.firstField + event.fieldCount; ++f)
      json[std::string(Text(m_fields[f].key))] = ToJson(m_fields[f].value);
    m_formatted.push_back(std::move(json));
  }
  return m_formatted;
}

}  // namespace engine
