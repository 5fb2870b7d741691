#pragma once
// What a class needs, besides its DescribeFields, to be written and read by the JSON
// object serialiser: codecs for shared pointers to data objects (derived classes
// carry "$type"), optionals and dictionaries, and the registration of the classes
// that a "$type" may name. Include it before the DescribeFields that use them.
//
//   struct Shape { virtual ~Shape() = default; float m_size = 1; static void DescribeFields(...); };
//   struct Circle : Shape { float m_radius = 0; static void DescribeFields(...); };
//   serial::RegisterClass<Circle, Shape>("Vesko.Shapes.Circle");  // once, at start-up
//   struct Drawing { std::shared_ptr<Shape> m_main; std::vector<std::shared_ptr<Shape>> m_more; ... };
//
// A registered class lists the declared classes it may be read as (its bases);
// a collection class derives from std::vector and is written as an array.
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/types.h"
#include "platform/serial/class_info.h"

namespace serial::detail {

template <class T>
concept Collection = requires {
  typename T::value_type;
}
&&!engine::Described<T> && std::is_base_of_v<std::vector<typename T::value_type>, T>;

// Pointees that the serialiser makes itself: described classes, collection classes
// and the polymorphic bases of either. Engine assets are named, not written.
template <class T>
concept DataClass = std::is_class_v<T> && !std::is_base_of_v<engine::Asset, T> &&
                    (engine::Described<T> || Collection<T> || std::is_polymorphic_v<T>);

template <class T>
const ClassInfo& DeclaredClass();

// A new object for a value declared as `declared` (a "$type" may pick a class derived
// from it), returned as a pointer to base; null for a JSON null.
std::shared_ptr<void> ReadInstance(const engine::Json& in, const ClassInfo& declared, const ClassInfo& base,
                                   engine::ReadContext& context);
// object points to the most-derived object, of class runtime; declaredType is the
// class of the member or element that holds it.
engine::Json WriteInstance(const void* object, const ClassInfo& runtime, std::type_index declaredType,
                           engine::WriteContext& context);

// The class of the object that a T& refers to.
template <class T>
const ClassInfo& RuntimeClass(const T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (typeid(object) != typeid(T)) return ClassRegistry::Instance().Require(typeid(object));
  }
  return DeclaredClass<T>();
}

template <class T>
const void* MostDerived(const T& object) {
  if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<const void*>(&object);
  else
    return &object;
}

// Dictionary keys are JSON member names: texts, or integers as decimal text.
template <class K>
struct KeyCodec;

template <>
struct KeyCodec<std::string> {
  static std::string Parse(const std::string& text) { return text; }
  static std::string Text(const std::string& key) { return key; }
};

template <class K>
requires(std::is_integral_v<K> && !std::is_same_v<K, bool>) struct KeyCodec<K> {
  static K Parse(const std::string& text) {
    K key{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (error != std::errc() || end != text.data() + text.size())
      throw engine::FieldError("key '" + text + "' is not an integer of the dictionary's key type");
    return key;
  }
  static std::string Text(K key) { return std::to_string(key); }
};

// Written in key order, so that the text of an unordered dictionary is stable.
template <class Map>
struct DictionaryCodec {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;

  static void Read(Map& out, const engine::Json& in, engine::ReadContext& context) {
    if (!in.is_object()) throw engine::FieldError("expected an object of entries, got " + engine::JsonKindName(in));
    Map entries;
    for (auto it = in.begin(); it != in.end(); ++it) {
      try {
        Value value{};
        engine::Codec<Value>::Read(value, it.value(), context);
        entries.insert_or_assign(KeyCodec<Key>::Parse(it.key()), std::move(value));
      } catch (const engine::FieldError& e) {
        throw engine::FieldError("['" + it.key() + "']", e);
      }
    }
    out = std::move(entries);
  }

  static engine::Json Write(const Map& in, engine::WriteContext& context) {
    std::vector<const typename Map::value_type*> entries;
    entries.reserve(in.size());
    for (const auto& entry : in) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    engine::Json object = engine::Json::object();
    for (const auto* entry : entries)
      object[KeyCodec<Key>::Text(entry->first)] = engine::Codec<Value>::Write(entry->second, context);
    return object;
  }
};

template <class T, class Base>
void AddUpcast(ClassInfo& info) {
  static_assert(std::is_base_of_v<Base, T>, "a serialised class may only stand in for its bases");
  info.upcasts.emplace(typeid(Base), [](const std::shared_ptr<void>& object) -> std::shared_ptr<void> {
    return std::static_pointer_cast<Base>(std::static_pointer_cast<T>(object));
  });
}

template <class T, class... Bases>
std::shared_ptr<const ClassInfo> MakeClassInfo(std::string typeName) {
  auto info = std::make_shared<ClassInfo>();
  info->typeName = std::move(typeName);
  info->type = typeid(T);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  if constexpr (Collection<T>) {
    using List = std::vector<typename T::value_type>;
    info->isCollection = true;
    info->write = [](const void* object, engine::WriteContext& context) {
      return engine::Codec<List>::Write(*static_cast<const T*>(object), context);
    };
    info->read = [](void* object, const engine::Json& in, engine::ReadContext& context) {
      engine::Codec<List>::Read(*static_cast<T*>(object), in, context);
    };
  } else {
    auto fields = std::make_shared<const engine::FieldList>(engine::DescribeFieldsOf<T>());
    info->write = [fields](const void* object, engine::WriteContext& context) {
      return engine::WriteFields(*fields, object, context);
    };
    info->read = [fields](void* object, const engine::Json& in, engine::ReadContext& context) {
      engine::ReadFields(*fields, object, in, context);
    };
  }
  AddUpcast<T, T>(*info);
  (AddUpcast<T, Bases>(*info), ...);
  return info;
}

// The registered class of T, or, for a class that no "$type" names, one made from T.
template <class T>
const ClassInfo& DeclaredClass() {
  if (const ClassInfo* registered = ClassRegistry::Instance().Find(typeid(T))) return *registered;
  static const auto unregistered = MakeClassInfo<T>(DemangledName(typeid(T)));
  return *unregistered;
}

std::string TypeName(const std::string& fullName, const std::string& module);

}  // namespace serial::detail

namespace serial {

// Registers T under "fullName, module" as a class that may be read where one of
// Bases (or T itself) is declared. Call once, from a registration function.
template <class T, class... Bases>
void RegisterClass(const std::string& fullName, const std::string& module = MODULE_NAME) {
  ClassRegistry::Instance().Add(detail::MakeClassInfo<T, Bases...>(detail::TypeName(fullName, module)));
}

}  // namespace serial

namespace engine {

// Shared pointers to data objects: null, or the object's members; an object of a
// class derived from the declared one carries "$type" first when type names are on.
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<serial::detail::DataClass<T>>> {
  static void Read(std::shared_ptr<T>& out, const Json& in, ReadContext& context) {
    const auto& declared = serial::detail::DeclaredClass<T>();
    out = std::static_pointer_cast<T>(serial::detail::ReadInstance(in, declared, declared, context));
  }
  static Json Write(const std::shared_ptr<T>& in, WriteContext& context) {
    if (!in) return nullptr;
    return serial::detail::WriteInstance(serial::detail::MostDerived(*in), serial::detail::RuntimeClass(*in), typeid(T),
                                         context);
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Read(std::optional<T>& out, const Json& in, ReadContext& context) {
    if (in.is_null()) {
      out.reset();
      return;
    }
    T value{};
    Codec<T>::Read(value, in, context);
    out = std::move(value);
  }
  static Json Write(const std::optional<T>& in, WriteContext& context) {
    return in ? Codec<T>::Write(*in, context) : Json(nullptr);
  }
};

template <class K, class V>
struct Codec<std::map<K, V>> : serial::detail::DictionaryCodec<std::map<K, V>> {};
template <class K, class V>
struct Codec<std::unordered_map<K, V>> : serial::detail::DictionaryCodec<std::unordered_map<K, V>> {};

}  // namespace engine
