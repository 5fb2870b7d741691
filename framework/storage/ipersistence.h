#pragma once
// An object that wants its data kept by the storage service: it exposes the data
// object to store, whose run-time class is the class read back.
#include <memory>
#include <string>

#include "framework/storage/persistent_data.h"

namespace Vesko::Storage {

class IPersistence {
 public:
  static const char* FullTypeName() { return "Vesko.Storage.IPersistence"; }

  virtual ~IPersistence() = default;

  // Kept for the implementing class; the storage service never reads or writes it.
  virtual bool JustCreate() const = 0;
  virtual void SetJustCreate(bool justCreate) = 0;

  virtual std::shared_ptr<PersistentData> Persistence() const = 0;
  virtual void SetPersistence(std::shared_ptr<PersistentData> persistence) = 0;

  // The object in log lines; by default the full name of its run-time class.
  virtual std::string ToString() const;
};

}  // namespace Vesko::Storage
