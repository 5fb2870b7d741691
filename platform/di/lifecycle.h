#pragma once
// Start-up and shutdown hooks that the container calls on the instances it keeps
// (as single or as cached) when they implement them.
namespace di {

// Called once after injection; for instances made while installing, once the
// container has finished installing.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

// Called once when the container ends, in the reverse order of creation.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace di
