/*
 * Gives each object a distinct id from an atomic counter that starts at 1.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

std::string Object::DebugName() const { return "object #" + std::to_string(instanceId_); }

}  // namespace engine
