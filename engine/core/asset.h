#pragma once
// Base of data objects that live outside scenes: materials, meshes and the named
// resource assets in assets/resources/.
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

struct TypeInfo;

class Asset : public Object, public std::enable_shared_from_this<Asset> {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const TypeInfo* Type() const;
  std::string DebugName() const override { return name_; }
  // Runs once after the asset's fields were read from its file.
  virtual void OnLoaded() {}

 private:
  std::string name_;
};

}  // namespace engine
