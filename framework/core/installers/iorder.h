#pragma once
// Places an object in an ordered list: a lower order sorts first.
#include <cstdint>

namespace Vesko::Core::Interfaces {

class IOrder {
 public:
  virtual ~IOrder() = default;
  virtual std::int32_t Order() const = 0;
};

}  // namespace Vesko::Core::Interfaces
