/*
 * Reads and writes one object through its ClassInfo, so the pointer codecs need not know its
 * actual class. ReadInstance chooses the class, checks it against the base, creates the object,
 * fills it and converts the pointer; shared pointers among the members come back through the same
 * function, one level deeper. WriteInstance adds "$type" where the run-time class differs from the
 * declared one.
 */
#include <stdexcept>

#include "engine/core/json_input.h"
#include "platform/serial/contexts.h"
#include "platform/serial/serializable.h"

namespace serial::detail {

namespace {

// Objects read inside one another (a linked list, a tree); more is refused rather
// than running out of stack, also for documents that were built rather than parsed.
constexpr int MAX_NESTED_OBJECTS = engine::MAX_JSON_DEPTH;

const engine::Json* FindMember(const engine::Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Counts nesting while an object is read by the serialiser's own context.
class NestingGuard {
 public:
  // The cast gives null for other contexts, whose nesting is then not counted.
  explicit NestingGuard(engine::ReadContext& context) : context_(dynamic_cast<SerialReadContext*>(&context)) {
    if (!context_) return;
    if (++context_->Depth() > MAX_NESTED_OBJECTS) {
      // Undone by hand, because the destructor does not run for an object whose constructor
      // throws.
      --context_->Depth();
      throw engine::FieldError("objects are nested more than " + std::to_string(MAX_NESTED_OBJECTS) + " deep");
    }
  }
  ~NestingGuard() {
    if (context_) --context_->Depth();
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  SerialReadContext* context_;
};

std::shared_ptr<void> CreateObject(const ClassInfo& cls, const Settings& settings) {
  // Creators are asked in order and the first non-null object wins; the class's own create is the
  // fallback.
  for (const auto& creator : settings.creators)
    if (auto object = creator->Create(cls)) return object;
  return cls.create();
}

}  // namespace

std::shared_ptr<void> ReadInstance(const engine::Json& in, const ClassInfo& declared, const ClassInfo& base,
                                   engine::ReadContext& context) {
  if (in.is_null()) return nullptr;
  const ClassInfo* actual = &declared;
  const engine::Json* body = &in;
  const Settings& settings = SettingsOf(context);
  // With type names off, "$type" is not looked up and the value is read as the declared class.
  const engine::Json* typeName = in.is_object() && settings.typeNames ? FindMember(in, "$type") : nullptr;
  if (typeName) {
    if (!typeName->is_string())
      throw engine::FieldError("\"$type\" must be a text, got " + engine::JsonKindName(*typeName));
    const std::string name = typeName->get<std::string>();
    actual = ClassRegistry::Instance().Find(name);
    if (!actual) throw engine::FieldError("unknown \"$type\" '" + name + "'");
    if (actual->isCollection) {
      body = FindMember(in, "$values");
      if (!body) throw engine::FieldError("\"$type\" '" + name + "' is a collection, but \"$values\" is missing");
    }
  }
  // Looks for the base, since that is the pointer type the caller gets. With Circle registered
  // under Shape, a "$type" naming Circle passes where Shape is wanted, but one naming Shape fails
  // where Circle is wanted. MakeClassInfo lists each class under itself, so an exact match passes
  // too.
  const auto upcast = actual->upcasts.find(base.type);
  if (upcast == actual->upcasts.end())
    throw engine::FieldError("'" + actual->typeName + "' is not a kind of '" + base.typeName + "'");
  if (!actual->create)
    throw engine::FieldError("'" + actual->typeName + "' is abstract" +
                             (typeName ? "" : " and the value has no \"$type\""));
  // Held until the return, so objects inside this one count as deeper while its siblings do not.
  NestingGuard guard(context);
  auto object = CreateObject(*actual, settings);
  actual->read(object.get(), *body, context);
  // A base may lie at another address inside the object, so the untyped pointer has to go through
  // the registered cast.
  return upcast->second(object);
}

engine::Json WriteInstance(const void* object, const ClassInfo& runtime, std::type_index declaredType,
                           engine::WriteContext& context) {
  engine::Json body = runtime.write(object, context);
  // A Circle held as a Circle returns here as plain members; held as a Shape it goes on to get its
  // "$type".
  if (runtime.type == declaredType || !SettingsOf(context).typeNames) return body;
  engine::Json typed = engine::Json::object();
  typed["$type"] = runtime.typeName;
  if (runtime.isCollection) {
    typed["$values"] = std::move(body);
    return typed;
  }
  for (auto it = body.begin(); it != body.end(); ++it) typed[it.key()] = std::move(it.value());
  return typed;
}

std::string TypeName(const std::string& fullName, const std::string& module) {
  // The comma separates name from module in the result, so one inside either part would blur where
  // the name ends.
  if (fullName.empty() || module.empty() || fullName.find(',') != std::string::npos ||
      module.find(',') != std::string::npos)
    throw std::logic_error("a serialised class needs a full name and a module without commas, got '" + fullName +
                           "', '" + module + "'");
  return fullName + ", " + module;
}

}  // namespace serial::detail
