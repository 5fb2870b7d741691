#pragma once
// Errors the container raises to the code that composes or resolves.
#include <stdexcept>

namespace di {

// A request the container cannot serve: a required contract with no binding, an
// ambiguous one, a dependency cycle or a template without the expected component.
class ResolveError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A binding that cannot work as written (no source, conflicting single scopes, a
// missing template or instance).
class BindingError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace di
