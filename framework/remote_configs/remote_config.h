#pragma once
// Base of settings assets whose remote fields a remote-configuration source can read
// as name-value pairs and overwrite by name.
//
// A subclass lists its remote fields, then hands on to its base class, so that a
// class's own fields come before those of its bases:
//
//   void DescribeRemoteFields(RemoteFieldList& fields) override {
//     fields.Add("m_lives", m_lives, std::make_shared<RemoteFloatField>("lives"));
//     AbstractAdConfig::DescribeRemoteFields(fields);
//   }
#include <string>

#include "engine/core/asset.h"
#include "framework/remote_configs/remote_field_list.h"

namespace Vesko::Core::RemoteConfigs {

class RemoteConfig : public engine::Asset {
 public:
  static const char* FullTypeName() { return "Vesko.Core.RemoteConfigs.RemoteConfig"; }

  // One line "name - value \n" per remote field, values as JSON; empty without remote
  // fields. std::invalid_argument when two remote fields share a name.
  std::string GetConfigJson();
  // Sets every remote field named fieldName from value, parsed by its descriptor; a
  // value that does not parse and a name that no field carries change nothing.
  void SetJsonToConfig(const std::string& fieldName, const std::string& value);

  // The remote fields of this object's class and of its bases, own ones first; made
  // afresh on every call.
  RemoteFieldList RemoteFields();

 protected:
  RemoteConfig() = default;
  // Adds the class's remote fields, then calls the base class's. This class has none.
  virtual void DescribeRemoteFields(RemoteFieldList& fields);
};

}  // namespace Vesko::Core::RemoteConfigs
