#pragma once
// What a teaching level shows before its first stroke: one short line naming its idea,
// and the length of the stroke a finger draws on the pad to show it (canvas units; the
// level is made so that this stroke, drawn once, wins it).
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

class LevelLesson : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelLesson>& f) {
    f.Add("m_line", &LevelLesson::m_line).Add("m_strokeLength", &LevelLesson::m_strokeLength);
  }

  const std::string& Line() const { return m_line; }
  float StrokeLength() const { return m_strokeLength; }

 private:
  std::string m_line;
  float m_strokeLength = 0.0f;
};
