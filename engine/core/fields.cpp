/*
 * Moves values between JSON and C++ objects as described by a field list: ReadFields and
 * WriteFields walk the members and leave each value to the field's own functions, and the codecs
 * here do this for plain values, colours and object references. The context decides how nulls,
 * unknown names and reference keys are treated. Errors start as a bare reason where the value is
 * refused and gain a step of the path at each ReadFields or CheckFields level they pass on the way
 * out.
 */
#include "engine/core/fields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/float_chars.h"
#include "engine/core/json_input.h"
#include "engine/core/template_ref.h"

namespace engine {

// Puts one step in front of an inner error while reason_ stays that of the innermost one. "no such
// field" wrapped in "[2]" and then in "items" reads "field 'items': [2]: no such field", with the
// path "items", "[2]".
FieldError::FieldError(const std::string& step, const FieldError& inner)
    : std::runtime_error((step.starts_with('[') ? step + ": " : "field '" + step + "': ") + inner.what()),
      reason_(inner.reason_) {
  path_.reserve(inner.path_.size() + 1);
  path_.push_back(step);
  path_.insert(path_.end(), inner.path_.begin(), inner.path_.end());
}

TemplateRef ReadContext::ResolveTemplate(const std::string& key) {
  throw FieldError("'" + key + "' cannot be read here: this data names no templates");
}

std::string WriteContext::TemplateKey(const TemplateRef& reference) { return "template:" + reference.Name(); }

// Goes by the members of the JSON, not by the list, so a field the data leaves out keeps the value
// the target had. An error leaves the fields read before it already changed.
void ReadFields(const FieldList& fields, void* target, const Json& object, ReadContext& context) {
  if (!object.is_object()) throw FieldError("expected an object of fields, got " + JsonKindName(object));
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Comes before the name is looked up, so in such a context a null under an unknown name is
    // passed over too, and a null for a known field leaves it as it was instead of reaching its
    // codec.
    if (it.value().is_null() && context.SkipsNullMembers()) continue;
    const Field* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) {
        field = &f;
        break;
      }
    if (!field) {
      if (context.SkipsUnknownMembers()) continue;
      throw FieldError(it.key(), FieldError("no such field"));
    }
    try {
      field->read(target, it.value(), context);
    } catch (const FieldError& e) {
      throw FieldError(it.key(), e);
    }
  }
}

// Stops at the first field whose check throws; fields without a check are passed over.
void CheckFields(const FieldList& fields, const void* target) {
  for (const auto& field : fields) {
    if (!field.check) continue;
    try {
      field.check(target);
    } catch (const FieldError& e) {
      throw FieldError(field.name, e);
    }
  }
}

Json WriteFields(const FieldList& fields, const void* source, WriteContext& context) {
  Json object = Json::object();
  for (const auto& field : fields) {
    Json value = field.write(source, context);
    if (value.is_null() && context.OmitsNullMembers()) continue;
    object[field.name] = std::move(value);
  }
  return object;
}

void Codec<bool>::Read(bool& out, const Json& in, ReadContext&) {
  if (!in.is_boolean()) throw FieldError("expected a boolean, got " + JsonKindName(in));
  out = in.get<bool>();
}

// A number written as 3.0 is refused, as JSON holds it as floating point. The value is taken as
// long long first so that 2147483648 is reported as out of range instead of being narrowed.
void Codec<int>::Read(int& out, const Json& in, ReadContext&) {
  if (!in.is_number_integer()) throw FieldError("expected an integer, got " + JsonKindName(in));
  const auto value = in.get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw FieldError("integer " + std::to_string(value) + " is out of range");
  out = static_cast<int>(value);
}

void Codec<long long>::Read(long long& out, const Json& in, ReadContext&) {
  if (!in.is_number_integer()) throw FieldError("expected an integer, got " + JsonKindName(in));
  out = in.get<long long>();
}

namespace {
// A number that a 32-bit float holds; what is an element's description for messages.
float ReadFloat(const Json& in, const std::string& what) {
  if (!in.is_number()) throw FieldError("expected " + what + ", got " + JsonKindName(in));
  const double value = in.get<double>();
  // Tested while still a double, because converting a value beyond the float range is undefined:
  // 1e39 is refused here. Lost precision is no error.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
    throw FieldError("number " + DescribeJsonValue(in) + " is out of range");
  return static_cast<float>(value);
}
}  // namespace

void Codec<float>::Read(float& out, const Json& in, ReadContext&) { out = ReadFloat(in, "a number"); }

// Goes through the float's text, so that 0.1f becomes the double 0.1; widening it directly would
// give 0.10000000149011612.
Json Codec<float>::Write(const float& in, WriteContext&) {
  if (!std::isfinite(in)) return static_cast<double>(in);
  char text[32];
  const auto result = FloatToChars(text, text + sizeof(text), in);
  double shortest = 0.0;
  FloatFromChars(text, result.ptr, shortest);
  return shortest;
}

void Codec<double>::Read(double& out, const Json& in, ReadContext&) {
  if (!in.is_number()) throw FieldError("expected a number, got " + JsonKindName(in));
  out = in.get<double>();
}

void Codec<std::string>::Read(std::string& out, const Json& in, ReadContext&) {
  if (!in.is_string()) throw FieldError("expected a text, got " + JsonKindName(in));
  out = in.get<std::string>();
}

// The caller provides room for count floats. A wrong length is refused before anything is written,
// but a bad element leaves those ahead of it in out.
void ReadFloats(float* out, int count, const Json& in, const char* what) {
  if (!in.is_array()) throw FieldError(std::string("expected a ") + what + ", got " + JsonKindName(in));
  if (static_cast<int>(in.size()) != count)
    throw FieldError(std::string("expected a ") + what + ", got an array of " + std::to_string(in.size()));
  for (int i = 0; i < count; ++i)
    out[i] = ReadFloat(in[static_cast<std::size_t>(i)], std::string("numbers in a ") + what);
}

void Codec<Color>::Read(Color& out, const Json& in, ReadContext&) {
  if (!in.is_array() || (in.size() != 3 && in.size() != 4))
    throw FieldError("expected a colour [r, g, b] or [r, g, b, a], got " +
                     (in.is_array() ? "an array of " + std::to_string(in.size()) : JsonKindName(in)));
  // Alpha starts at 1 for the three-number form, so [1, 0, 0] gives {1, 0, 0, 1}. Reading into c
  // first leaves out untouched when an element is refused.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < in.size(); ++i) c[i] = ReadFloat(in[i], "numbers in a colour");
  out = {c[0], c[1], c[2], c[3]};
}

// Null clears the reference. A text goes to the context whole, which gives the key its meaning.
void Codec<Ref<SceneObject>>::Read(Ref<SceneObject>& out, const Json& in, ReadContext& context) {
  if (in.is_null()) {
    out = nullptr;
    return;
  }
  if (!in.is_string())
    throw FieldError("expected an object reference (\"#id\" or \"template:NAME\"), got " + JsonKindName(in));
  out = context.ResolveObject(in.get<std::string>());
}

Json Codec<Ref<SceneObject>>::Write(const Ref<SceneObject>& in, WriteContext& context) {
  if (!in) return nullptr;
  return context.ObjectKey(*in);
}

}  // namespace engine
