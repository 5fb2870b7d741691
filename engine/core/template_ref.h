#pragma once
// A reference to a template that is read on first use: data that names one is checked
// when it is loaded, but the template's file is parsed only when its prototype is asked for.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class AssetDatabase;

class TemplateRef {
 public:
  TemplateRef() = default;
  // name must be a template the database has checked (AssetDatabase::TemplateReference).
  TemplateRef(AssetDatabase& assets, std::string name) : assets_(&assets), name_(std::move(name)) {}

  explicit operator bool() const { return assets_ != nullptr; }
  const std::string& Name() const { return name_; }
  // The prototype, loaded on the first call and kept by the database for the run.
  // DataError naming the file when it is malformed; NullReferenceError when empty.
  Ref<SceneObject> Load() const;
  // Whether the prototype has been loaded already.
  bool IsLoaded() const;

 private:
  AssetDatabase* assets_ = nullptr;
  std::string name_;
};

// "template:NAME" (or null for none).
template <>
struct Codec<TemplateRef> {
  static void Read(TemplateRef& out, const Json& in, ReadContext& context);
  static Json Write(const TemplateRef& in, WriteContext& context);
};

}  // namespace engine
