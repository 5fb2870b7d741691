/*
 * Each struct lists its members in DescribeFields, and the order of the Add calls is the order in
 * the written text. The default values are part of the tests' expectations, as they show which
 * members a text left untouched.
 */
#pragma once
// Data classes shared by the serialiser's tests: a small shape hierarchy, a
// collection class behind an interface and a drawing that holds them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/serializable.h"

namespace serial_tests {

struct Shape {
  // The virtual destructor also makes Shape polymorphic, which typeid and dynamic_cast need to see
  // the run-time class.
  virtual ~Shape() = default;
  std::string m_name;
  float m_size = 1.0f;
  static void DescribeFields(engine::FieldBuilder<Shape>& f) {
    f.Add("m_name", &Shape::m_name).Add("m_size", &Shape::m_size);
  }
};

struct Circle : Shape {
  float m_radius = 0.0f;
  static void DescribeFields(engine::FieldBuilder<Circle>& f) {
    // The members of Shape are named again, because this list stands alone and does not add to the
    // base's list.
    f.Add("m_name", &Circle::m_name).Add("m_size", &Circle::m_size).Add("m_radius", &Circle::m_radius);
  }
};

struct Square : Shape {
  int m_corners = 4;
  std::shared_ptr<Shape> m_inner;
  static void DescribeFields(engine::FieldBuilder<Square>& f) {
    f.Add("m_name", &Square::m_name)
        .Add("m_size", &Square::m_size)
        .Add("m_corners", &Square::m_corners)
        .Add("m_inner", &Square::m_inner);
  }
};

class IScores {
 public:
  virtual ~IScores() = default;
  virtual int Total() const = 0;
};

// Its elements are its only data, so it describes no fields and is written as a list. Total is 0
// when it is empty.
class Scores : public IScores, public std::vector<int> {
 public:
  int Total() const override {
    int total = 0;
    for (int score : *this) total += score;
    return total;
  }
};

struct Node {
  int m_value = 0;
  std::shared_ptr<Node> m_next;
  static void DescribeFields(engine::FieldBuilder<Node>& f) {
    f.Add("m_value", &Node::m_value).Add("m_next", &Node::m_next);
  }
};

struct Drawing {
  int m_version = 7;
  // Starts as an object, not null, so a test can tell a null that was ignored from one that was
  // assigned.
  std::shared_ptr<Shape> m_main = std::make_shared<Shape>();
  std::vector<std::shared_ptr<Shape>> m_shapes;
  std::map<std::string, int> m_counts;
  // JSON keys are text, so the integer keys are converted both ways; a key such as "x" is a
  // reading error.
  std::map<int, std::string> m_labels;
  std::optional<int> m_layer;
  std::shared_ptr<IScores> m_scores;
  std::shared_ptr<Shape> m_spare;
  static void DescribeFields(engine::FieldBuilder<Drawing>& f) {
    f.Add("m_version", &Drawing::m_version)
        .Add("m_main", &Drawing::m_main)
        .Add("m_shapes", &Drawing::m_shapes)
        .Add("m_counts", &Drawing::m_counts)
        .Add("m_labels", &Drawing::m_labels)
        .Add("m_layer", &Drawing::m_layer)
        .Add("m_scores", &Drawing::m_scores)
        .Add("m_spare", &Drawing::m_spare);
  }
};

}  // namespace serial_tests
