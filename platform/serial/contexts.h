#pragma once
// The read and write contexts of the JSON object serialiser: they carry its settings
// down to the codecs, skip or omit null members, and refuse scene references, which
// have no meaning outside a scene file.
#include "engine/core/fields.h"
#include "platform/serial/settings.h"

namespace serial::detail {

class SerialReadContext final : public engine::ReadContext {
 public:
  explicit SerialReadContext(const Settings& settings) : settings_(settings) {}
  engine::Ref<engine::SceneObject> ResolveObject(const std::string& key) override;
  std::shared_ptr<engine::Asset> ResolveAsset(const std::string& key, const std::type_info& type) override;
  bool SkipsNullMembers() const override { return settings_.omitNullMembers; }
  bool SkipsUnknownMembers() const override { return true; }
  const Settings& GetSettings() const { return settings_; }
  // Objects being read inside one another; deep nesting is refused before the stack runs out.
  int& Depth() { return depth_; }

 private:
  const Settings& settings_;
  int depth_ = 0;
};

class SerialWriteContext final : public engine::WriteContext {
 public:
  explicit SerialWriteContext(const Settings& settings) : settings_(settings) {}
  std::string ObjectKey(const engine::SceneObject& object) override;
  std::string AssetKey(const engine::Asset& asset) override;
  bool OmitsNullMembers() const override { return settings_.omitNullMembers; }
  const Settings& GetSettings() const { return settings_; }

 private:
  const Settings& settings_;
};

// The serialiser's settings, or the default ones for other contexts (scene files).
const Settings& SettingsOf(const engine::ReadContext& context);
const Settings& SettingsOf(const engine::WriteContext& context);

}  // namespace serial::detail
