/*
 * Each check returns an empty string for a good value, or a sentence with the setting's name and
 * the value it got. ThrowIfProblem turns such a sentence into an exception, so a setter can check
 * and throw in one line before it stores anything.
 */
#include "engine/physics/physics_checks.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Text(const glm::vec3& value) {
  std::ostringstream out;
  out << "[" << value.x << ", " << value.y << ", " << value.z << "]";
  return out.str();
}

bool Finite(const glm::vec3& value) {
  return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace

std::string NegativeProblem(float value, const char* what) {
  // The finite test is needed for positive infinity, which would pass the comparison.
  if (std::isfinite(value) && value >= 0.0f) return {};
  return std::string(what) + " must be a finite number not below 0, got " + Text(value);
}

std::string NegativeProblem(const glm::vec3& value, const char* what) {
  if (Finite(value) && value.x >= 0.0f && value.y >= 0.0f && value.z >= 0.0f) return {};
  return std::string(what) + " must be finite and not below 0, got " + Text(value);
}

// Unlike NegativeProblem, this refuses 0 as well.
std::string NotPositiveProblem(float value, const char* what) {
  if (std::isfinite(value) && value > 0.0f) return {};
  return std::string(what) + " must be a finite number above 0, got " + Text(value);
}

// Negative values pass, as they are valid for positions.
std::string NotFiniteProblem(const glm::vec3& value, const char* what) {
  if (Finite(value)) return {};
  return std::string(what) + " must be finite, got " + Text(value);
}

void ThrowIfProblem(const std::string& problem) {
  if (!problem.empty()) throw std::invalid_argument(problem);
}

}  // namespace engine
