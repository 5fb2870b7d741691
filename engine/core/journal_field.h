#pragma once
// One named value of a journal event: a whole number, a number, a truth value or a text.
// It only refers to its key and text, so making one allocates nothing.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

struct JournalField {
  // Each kind becomes the JSON value the journal's readers have always seen: signed and
  // unsigned whole numbers stay apart, and floats are widened to double.
  using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string_view>;

  template <class T>
  requires std::is_arithmetic_v<T> JournalField(std::string_view name, T number) : key(name), value(Widened(number)) {}
  JournalField(std::string_view name, std::string_view text) : key(name), value(text) {}

  std::string_view key;
  Value value;

 private:
  template <class T>
  static Value Widened(T number) {
    if constexpr (std::is_same_v<T, bool>)
      return number;
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(number);
    else if constexpr (std::is_signed_v<T>)
      return static_cast<std::int64_t>(number);
    else
      return static_cast<std::uint64_t>(number);
  }
};

}  // namespace engine
