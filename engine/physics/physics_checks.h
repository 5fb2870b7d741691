#pragma once
// Checks of collider and body values, shared by the creation-time check of scene data
// (which logs the problem) and the setters (which throw it).
#include <glm/glm.hpp>
#include <string>

namespace engine {

// Empty when value is finite and at least 0, else a sentence naming what is wrong.
std::string NegativeProblem(float value, const char* what);
std::string NegativeProblem(const glm::vec3& value, const char* what);
// Empty when value is finite and above 0.
std::string NotPositiveProblem(float value, const char* what);
std::string NotFiniteProblem(const glm::vec3& value, const char* what);
// Throws std::invalid_argument carrying problem unless it is empty.
void ThrowIfProblem(const std::string& problem);

}  // namespace engine
