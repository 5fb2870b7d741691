#pragma once
// Field descriptions: each class names its data fields once, and the scene loader,
// template copies and the JSON object serialiser read and write them through it.
//
//   static void DescribeFields(engine::FieldBuilder<MyComponent>& f) {
//     f.Add("m_speed", &MyComponent::m_speed).Add("m_target", &MyComponent::m_target);
//   }
//
// A member's type picks its Codec: numbers, booleans, texts, vectors, colours,
// enumerations (EnumNames), handles to objects and components, assets, template
// references read on first use (TemplateRef), nested described structs and
// std::vector of any of these.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json_input.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

using Json = nlohmann::ordered_json;
class Asset;
class Component;
class TemplateRef;

// A value that does not fit its field. Readers add the path of the member.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& reason) : std::runtime_error(reason), reason_(reason) {}
  // inner, seen from the member (its name) or the element ("[i]") that holds the value.
  FieldError(const std::string& step, const FieldError& inner);

  // Steps from the outermost member down to the value that failed.
  const std::vector<std::string>& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::vector<std::string> path_;
  std::string reason_;
};

// Resolves references while fields are read (scene files, template copies).
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // "#id" names an object of the same file or copy; "template:NAME" a template.
  virtual Ref<SceneObject> ResolveObject(const std::string& key) = 0;
  virtual std::shared_ptr<Asset> ResolveAsset(const std::string& key, const std::type_info& type) = 0;
  // A template that is loaded when first used ("template:NAME"); FieldError where the
  // data cannot name templates.
  virtual TemplateRef ResolveTemplate(const std::string& key);
  // Scene data is strict; the JSON object serialiser leaves null members unassigned
  // and ignores members the class does not describe.
  virtual bool SkipsNullMembers() const { return false; }
  virtual bool SkipsUnknownMembers() const { return false; }
};

// Names references while fields are written.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual std::string ObjectKey(const SceneObject& object) = 0;
  virtual std::string AssetKey(const Asset& asset) = 0;
  // "template:NAME" unless the context keeps references of its own.
  virtual std::string TemplateKey(const TemplateRef& reference);
  // The JSON object serialiser leaves out members whose value is null.
  virtual bool OmitsNullMembers() const { return false; }
};

template <class T, class Enable = void>
struct Codec;  // static void Read(T&, const Json&, ReadContext&); static Json Write(const T&, WriteContext&);

// Names of an enumeration's values, in value order from 0; specialise per enum.
template <class E>
struct EnumNames;

struct Field {
  std::string name;
  std::type_index type = typeid(void);
  std::function<void(void* object, const Json& value, ReadContext& context)> read;
  std::function<Json(const void* object, WriteContext& context)> write;
  // Checks the value once the data is loaded, given or not; empty when any value will do.
  std::function<void(const void* object)> check;
};

// The fewest elements a list field may hold: the code reads them at fixed positions.
struct MinCount {
  std::size_t value = 0;
};

using FieldList = std::vector<Field>;

template <class T>
class FieldBuilder {
 public:
  explicit FieldBuilder(FieldList& fields) : fields_(fields) {}

  // Owner is T or one of its bases.
  template <class M, class Owner>
  requires std::is_base_of_v<Owner, T> FieldBuilder& Add(const std::string& name, M Owner::*member) {
    Field field;
    field.name = name;
    field.type = typeid(M);
    field.read = [member](void* object, const Json& value, ReadContext& context) {
      Codec<M>::Read(static_cast<T*>(object)->*member, value, context);
    };
    field.write = [member](const void* object, WriteContext& context) {
      return Codec<M>::Write(static_cast<const T*>(object)->*member, context);
    };
    fields_.push_back(std::move(field));
    return *this;
  }

  // A list that the code reads at fixed positions: fewer than minCount elements, or no
  // list at all, is an error when the data is loaded.
  template <class E, class Owner>
  requires std::is_base_of_v<Owner, T> FieldBuilder& Add(const std::string& name, std::vector<E> Owner::*member,
                                                         MinCount minCount) {
    Add(name, member);
    fields_.back().check = [member, minCount](const void* object) {
      const std::size_t count = (static_cast<const T*>(object)->*member).size();
      if (count < minCount.value)
        throw FieldError("needs at least " + std::to_string(minCount.value) +
                         (minCount.value == 1 ? " element, got " : " elements, got ") + std::to_string(count));
    };
    return *this;
  }

 private:
  FieldList& fields_;
};

template <class T>
concept Described = requires(FieldBuilder<T>& builder) {
  T::DescribeFields(builder);
};

template <class T>
FieldList DescribeFieldsOf() {
  FieldList fields;
  if constexpr (Described<T>) {
    FieldBuilder<T> builder(fields);
    T::DescribeFields(builder);
  }
  return fields;
}

// Reads every field present in object (a JSON object) into target; unknown names
// are an error. Errors name the field.
void ReadFields(const FieldList& fields, void* target, const Json& object, ReadContext& context);
Json WriteFields(const FieldList& fields, const void* source, WriteContext& context);
// Runs the checks of fields on loaded data; errors name the field.
void CheckFields(const FieldList& fields, const void* target);

// ---- codecs --------------------------------------------------------------

template <>
struct Codec<bool> {
  static void Read(bool& out, const Json& in, ReadContext&);
  static Json Write(const bool& in, WriteContext&) { return in; }
};
template <>
struct Codec<int> {
  static void Read(int& out, const Json& in, ReadContext&);
  static Json Write(const int& in, WriteContext&) { return in; }
};
template <>
struct Codec<long long> {
  static void Read(long long& out, const Json& in, ReadContext&);
  static Json Write(const long long& in, WriteContext&) { return in; }
};
template <>
struct Codec<float> {
  static void Read(float& out, const Json& in, ReadContext&);
  // The double nearest to the float's shortest decimal form, so that 0.1f is written
  // as 0.1 rather than 0.10000000149011612; it reads back as the same float.
  static Json Write(const float& in, WriteContext&);
};
template <>
struct Codec<double> {
  static void Read(double& out, const Json& in, ReadContext&);
  static Json Write(const double& in, WriteContext&) { return in; }
};
template <>
struct Codec<std::string> {
  static void Read(std::string& out, const Json& in, ReadContext&);
  static Json Write(const std::string& in, WriteContext&) { return in; }
};

void ReadFloats(float* out, int count, const Json& in, const char* what);
template <>
struct Codec<glm::vec2> {
  static void Read(glm::vec2& out, const Json& in, ReadContext&) { ReadFloats(&out.x, 2, in, "vector of 2 numbers"); }
  static Json Write(const glm::vec2& in, WriteContext&) { return Json::array({in.x, in.y}); }
};
template <>
struct Codec<glm::vec3> {
  static void Read(glm::vec3& out, const Json& in, ReadContext&) { ReadFloats(&out.x, 3, in, "vector of 3 numbers"); }
  static Json Write(const glm::vec3& in, WriteContext&) { return Json::array({in.x, in.y, in.z}); }
};
template <>
struct Codec<glm::vec4> {
  static void Read(glm::vec4& out, const Json& in, ReadContext&) { ReadFloats(&out.x, 4, in, "vector of 4 numbers"); }
  static Json Write(const glm::vec4& in, WriteContext&) { return Json::array({in.x, in.y, in.z, in.w}); }
};
template <>
struct Codec<Color> {
  // [r, g, b] or [r, g, b, a]
  static void Read(Color& out, const Json& in, ReadContext&);
  static Json Write(const Color& in, WriteContext&) { return Json::array({in.r, in.g, in.b, in.a}); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // A value's name or its number.
  static void Read(E& out, const Json& in, ReadContext&) {
    const auto& names = EnumNames<E>::kNames;
    if (in.is_number_integer()) {
      const auto index = in.get<long long>();
      if (index < 0 || index >= static_cast<long long>(std::size(names)))
        throw FieldError("enumeration value " + std::to_string(index) + " is out of range");
      out = static_cast<E>(index);
      return;
    }
    if (!in.is_string()) throw FieldError("expected an enumeration name, got " + JsonKindName(in));
    const std::string name = in.get<std::string>();
    for (std::size_t i = 0; i < std::size(names); ++i)
      if (name == names[i]) {
        out = static_cast<E>(i);
        return;
      }
    throw FieldError("unknown enumeration name '" + name + "'");
  }
  static Json Write(const E& in, WriteContext&) {
    const auto index = static_cast<std::size_t>(in);
    const auto& names = EnumNames<E>::kNames;
    return index < std::size(names) ? Json(names[index]) : Json(static_cast<long long>(index));
  }
};

template <>
struct Codec<Ref<SceneObject>> {
  static void Read(Ref<SceneObject>& out, const Json& in, ReadContext& context);
  static Json Write(const Ref<SceneObject>& in, WriteContext& context);
};

// Handles to components: the key names the object, the field's type picks the component.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Ref<T>& out, const Json& in, ReadContext& context) {
    Ref<SceneObject> object;
    Codec<Ref<SceneObject>>::Read(object, in, context);
    if (!object) {
      out = nullptr;
      return;
    }
    out = object->GetComponent<T>();
    if (!out) throw FieldError("object '" + object->Name() + "' has no component of the field's type");
  }
  static Json Write(const Ref<T>& in, WriteContext& context) {
    if (!in) return nullptr;
    return context.ObjectKey(in->Owner());
  }
};

template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& out, const Json& in, ReadContext& context) {
    if (in.is_null()) {
      out = nullptr;
      return;
    }
    if (!in.is_string()) throw FieldError("expected an asset name, got " + JsonKindName(in));
    auto asset = context.ResolveAsset(in.get<std::string>(), typeid(T));
    out = std::dynamic_pointer_cast<T>(asset);
    if (!out) throw FieldError("asset '" + in.get<std::string>() + "' is not of the field's type");
  }
  static Json Write(const std::shared_ptr<T>& in, WriteContext& context) {
    if (!in) return nullptr;
    return context.AssetKey(*in);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& in, ReadContext& context) {
    if (!in.is_array()) throw FieldError("expected an array, got " + JsonKindName(in));
    std::vector<T> values(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      try {
        Codec<T>::Read(values[i], in[i], context);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]", e);
      }
    }
    out = std::move(values);
  }
  static Json Write(const std::vector<T>& in, WriteContext& context) {
    Json array = Json::array();
    for (const auto& value : in) array.push_back(Codec<T>::Write(value, context));
    return array;
  }
};

// Plain structs that describe their own fields nest as JSON objects.
template <class T>
struct Codec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>>> {
  static void Read(T& out, const Json& in, ReadContext& context) {
    static const FieldList fields = DescribeFieldsOf<T>();
    ReadFields(fields, &out, in, context);
  }
  static Json Write(const T& in, WriteContext& context) {
    static const FieldList fields = DescribeFieldsOf<T>();
    return WriteFields(fields, &in, context);
  }
};

}  // namespace engine
