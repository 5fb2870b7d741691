/*
 * Collects writes in call order by moving key and value in, and returns itself so calls can chain.
 */
#include "engine/core/prefs_change.h"

#include <utility>

namespace engine {

PrefsChange& PrefsChange::SetInt(std::string key, int value) {
  writes_.push_back({std::move(key), value});
  return *this;
}

PrefsChange& PrefsChange::SetString(std::string key, std::string value) {
  writes_.push_back({std::move(key), std::move(value)});
  return *this;
}

}  // namespace engine
