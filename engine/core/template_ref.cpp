/*
 * Hands out a template's prototype on demand through the asset database, and reads and writes such
 * references as JSON, with null standing for an empty one.
 */
#include "engine/core/template_ref.h"

#include "engine/core/assets.h"

namespace engine {

Ref<SceneObject> TemplateRef::Load() const {
  if (!assets_) throw NullReferenceError("loaded an empty template reference");
  return assets_->Template(name_);
}

// An empty reference answers false here, whereas Load throws for it.
bool TemplateRef::IsLoaded() const { return assets_ && assets_->TemplateLoaded(name_); }

void Codec<TemplateRef>::Read(TemplateRef& out, const Json& in, ReadContext& context) {
  if (in.is_null()) {
    out = TemplateRef();
    return;
  }
  if (!in.is_string()) throw FieldError("expected a template reference (\"template:NAME\"), got " + JsonKindName(in));
  out = context.ResolveTemplate(in.get<std::string>());
}

Json Codec<TemplateRef>::Write(const TemplateRef& in, WriteContext& context) {
  if (!in) return nullptr;
  return context.TemplateKey(in);
}

}  // namespace engine
