#pragma once
// The JSON object serialiser: writes and reads values whose classes describe their
// fields (DescribeFields), with the numbers, booleans, texts, lists, dictionaries,
// optionals and shared pointers among them, under one of two settings.
//
//   serial::JsonSerializer storage(serial::Settings::Storage());
//   std::string text = storage.Serialize(data);          // indented, "$type" where derived
//   auto copy = storage.Deserialize<std::shared_ptr<Data>>(text);
//   auto fresh = storage.DeserializeAs<IData>(text, typeid(*current));  // same class as current
//
//   serial::JsonSerializer().Serialize(3.0f);             // "3.0": compact, default settings
//
// Every reading error (broken JSON, an unknown "$type", a value of the wrong kind) is
// a SerialError whose message starts with the path of the offending value.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/serial/contexts.h"
#include "platform/serial/json_text.h"
#include "platform/serial/serial_error.h"
#include "platform/serial/serializable.h"
#include "platform/serial/settings.h"

namespace serial {

namespace detail {
template <class T>
inline constexpr bool IS_DATA_POINTER = false;
template <class T>
requires DataClass<T>
inline constexpr bool IS_DATA_POINTER<std::shared_ptr<T>> = true;

template <class T>
inline constexpr bool IS_NULLABLE = IS_DATA_POINTER<T>;
template <class T>
inline constexpr bool IS_NULLABLE<std::optional<T>> = true;
}  // namespace detail

class JsonSerializer {
 public:
  explicit JsonSerializer(Settings settings = Settings::Default()) : settings_(settings) {}
  const Settings& GetSettings() const { return settings_; }

  // The top-level value never carries "$type": an object is written with the
  // members of its run-time class, which must be registered if it is not T.
  template <class T>
  std::string Serialize(const T& value) const {
    if constexpr (std::is_same_v<T, float>)
      return detail::FloatText(value);
    else
      return detail::DumpJson(ToJson(value), settings_.indent);
  }

  template <class T>
  engine::Json ToJson(const T& value) const {
    detail::SerialWriteContext context(settings_);
    try {
      if constexpr (detail::IS_DATA_POINTER<T>) {
        if (!value) return nullptr;
        return WriteRoot(*value, context);
      } else if constexpr (detail::DataClass<T>) {
        return WriteRoot(value, context);
      } else {
        return engine::Codec<T>::Write(value, context);
      }
    } catch (const engine::FieldError& e) {
      throw SerialError(e);
    }
  }

  // A new value read from text; members that the text does not mention keep the
  // values T's construction gives them. A text without JSON content gives an empty
  // pointer or optional, and is an error for other types.
  template <class T>
  T Deserialize(std::string_view text) const {
    T value{};
    const auto json = detail::ParseJson(text);
    if (json)
      FromJson(*json, value);
    else if constexpr (!detail::IS_NULLABLE<T>)
      throw SerialError("$", "no JSON content");
    return value;
  }

  template <class T>
  void FromJson(const engine::Json& json, T& out) const {
    detail::SerialReadContext context(settings_);
    try {
      engine::Codec<T>::Read(out, json, context);
    } catch (const engine::FieldError& e) {
      throw SerialError(e);
    }
  }

  // A new object of runtimeClass (Base or a class registered as a kind of Base) read
  // from text, for callers that know the class only at run time. Empty for a text
  // without JSON content or for null.
  template <class Base>
  std::shared_ptr<Base> DeserializeAs(std::string_view text, const std::type_info& runtimeClass) const {
    const auto json = detail::ParseJson(text);
    if (!json || json->is_null()) return nullptr;
    detail::SerialReadContext context(settings_);
    try {
      const ClassInfo& base = detail::DeclaredClass<Base>();
      const ClassInfo& declared = runtimeClass == typeid(Base) ? base : ClassRegistry::Instance().Require(runtimeClass);
      return std::static_pointer_cast<Base>(detail::ReadInstance(*json, declared, base, context));
    } catch (const engine::FieldError& e) {
      throw SerialError(e);
    }
  }

 private:
  template <class T>
  static engine::Json WriteRoot(const T& object, engine::WriteContext& context) {
    const ClassInfo& runtime = detail::RuntimeClass(object);
    return detail::WriteInstance(detail::MostDerived(object), runtime, runtime.type, context);
  }

  Settings settings_;
};

}  // namespace serial
