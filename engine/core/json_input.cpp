#include "engine/core/json_input.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/float_chars.h"

namespace engine {

namespace {

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Code points, not bytes: a text from outside is UTF-8.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::string NumberText(double value) {
  char text[32];
  const auto result = FloatToChars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

// Builds the document from the parser's events in time linear in the text: members are
// appended in order without the ordered object's linear look-up, and a key already seen
// (the later value wins, in the first one's place) is found through an index that large
// objects build as they grow. Opening an array or object deeper than the limit ends
// the parse.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  // Written out, so that it is not taken for noexcept: the document's constructor is not.
  DocumentBuilder() : m_document(nullptr) {}
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::value_t::object); }
  bool key(string_t& name) override;
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::value_t::array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    m_error = error.what();
    return false;
  }

  bool TooDeep() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }
  Json TakeDocument() { return std::move(m_document); }

 private:
  // Objects smaller than this look their keys up by a scan.
  static constexpr std::size_t SCANNED_MEMBERS = 16;

  // An object's members as the list they are, indexed by position.
  using Members = Json::object_t::Container;

  // Where the members of a large object are, by the hash of their keys: open addressing
  // over a power-of-two table of (hash, position + 1), 0 marking a free slot.
  class KeyIndex {
   public:
    std::optional<std::size_t> Find(const Members& members, const std::string& name) const;
    void Add(const Members& members, std::size_t position);
    std::size_t Count() const { return m_count; }

   private:
    using Slot = std::pair<std::size_t, std::size_t>;
    void Insert(Slot slot);

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
  };

  struct OpenContainer {
    Json* value;
    // Indexes the first Count() members once the object is large.
    KeyIndex index;
  };

  Json* Place(Json&& value);
  bool Put(Json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Json::value_t type) {
    if (m_open.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH)) return false;
    m_open.push_back({Place(Json(type)), {}});
    return true;
  }
  bool Close() {
    m_open.pop_back();
    return true;
  }
  static std::optional<std::size_t> Find(OpenContainer& object, const std::string& name);

  Json m_document;
  std::vector<OpenContainer> m_open;
  // Where the value after the last key goes.
  Json* m_member = nullptr;
  std::string m_error;
};

Json* DocumentBuilder::Place(Json&& value) {
  if (m_open.empty()) {
    m_document = std::move(value);
    return &m_document;
  }
  Json& container = *m_open.back().value;
  if (container.is_array()) {
    auto& elements = container.get_ref<Json::array_t&>();
    elements.push_back(std::move(value));
    return &elements.back();
  }
  *m_member = std::move(value);
  return m_member;
}

std::optional<std::size_t> DocumentBuilder::KeyIndex::Find(const Members& members, const std::string& name) const {
  if (m_slots.empty()) return std::nullopt;
  const std::size_t hash = std::hash<std::string>{}(name);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = hash & mask; m_slots[i].second != 0; i = (i + 1) & mask)
    if (m_slots[i].first == hash && members[m_slots[i].second - 1].first == name) return m_slots[i].second - 1;
  return std::nullopt;
}

void DocumentBuilder::KeyIndex::Add(const Members& members, std::size_t position) {
  // At most half full, so that every search meets a free slot soon.
  if (2 * (m_count + 1) > m_slots.size()) {
    std::vector<Slot> old(std::max<std::size_t>(2 * SCANNED_MEMBERS, 2 * m_slots.size()));
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.second != 0) Insert(slot);
  }
  Insert({std::hash<std::string>{}(members[position].first), position + 1});
  ++m_count;
}

void DocumentBuilder::KeyIndex::Insert(Slot slot) {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = slot.first & mask;
  while (m_slots[i].second != 0) i = (i + 1) & mask;
  m_slots[i] = slot;
}

std::optional<std::size_t> DocumentBuilder::Find(OpenContainer& object, const std::string& name) {
  const Members& members = object.value->get_ref<const Json::object_t&>();
  if (members.size() < SCANNED_MEMBERS) {
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i].first == name) return i;
    return std::nullopt;
  }
  while (object.index.Count() < members.size()) object.index.Add(members, object.index.Count());
  return object.index.Find(members, name);
}

bool DocumentBuilder::key(string_t& name) {
  OpenContainer& object = m_open.back();
  Members& members = object.value->get_ref<Json::object_t&>();
  if (const auto at = Find(object, name)) {
    m_member = &members[*at].second;
  } else {
    members.emplace_back(std::move(name), nullptr);
    m_member = &members.back().second;
  }
  return true;
}

}  // namespace

Json ParseJsonInput(std::string_view text) {
  DocumentBuilder builder;
  if (!Json::sax_parse(text, &builder)) {
    if (builder.TooDeep())
      throw JsonInputError("arrays and objects nested more than " + std::to_string(MAX_JSON_DEPTH) + " deep");
    // Syntax errors and numbers beyond a double (1e999) alike.
    throw JsonInputError("not valid JSON: " + builder.Error());
  }
  return builder.TakeDocument();
}

std::optional<std::string> UnknownKeyMessage(const Json& object, std::initializer_list<std::string_view> known) {
  std::optional<std::string> key;
  for (auto it = object.begin(); it != object.end() && !key; ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) key = it.key();
  if (!key) return std::nullopt;
  std::string list;
  for (const auto* name = known.begin(); name != known.end(); ++name) {
    if (name != known.begin()) list += name + 1 == known.end() ? " and " : ", ";
    list += '"';
    list += *name;
    list += '"';
  }
  return "unknown key \"" + *key + "\" (the file holds " + list + ")";
}

std::string JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Numbers are given as they are; every other kind by its name, with the size of a
// text, an array or an object.
std::string DescribeJsonValue(const Json& value) {
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_float()) return NumberText(value.get<double>());
  const std::string kind = JsonKindName(value);
  if (value.is_string())
    return kind + " of " + Counted(CharacterCount(value.get_ref<const std::string&>()), "character", "characters");
  if (value.is_array()) return kind + " of " + Counted(value.size(), "element", "elements");
  if (value.is_object()) return kind + " of " + Counted(value.size(), "member", "members");
  return kind;
}

}  // namespace engine
