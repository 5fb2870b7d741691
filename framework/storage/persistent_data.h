#pragma once
// Base of the data objects that the storage service keeps. A data class describes
// its fields (DescribeFields) and registers itself as a kind of PersistentData:
//
//   struct Progress : Vesko::Storage::PersistentData {
//     int m_level = 1;
//     static void DescribeFields(engine::FieldBuilder<Progress>& f) { f.Add("m_level", &Progress::m_level); }
//   };
//   serial::RegisterClass<Progress, Vesko::Storage::PersistentData>("Game.Progress");
namespace Vesko::Storage {

class PersistentData {
 public:
  virtual ~PersistentData() = default;

 protected:
  PersistentData() = default;
  PersistentData(const PersistentData&) = default;
  PersistentData& operator=(const PersistentData&) = default;
};

}  // namespace Vesko::Storage
