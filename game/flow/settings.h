#pragma once
// The scene's flight tuning values, read once by the flight controller.
#include "engine/core/fields.h"
#include "game/flow/singleton.h"

class Settings : public Singleton<Settings> {
 public:
  float MFlightSpeed() const { return m_flightSpeed; }
  float MFlightAngleSpeed() const { return m_flightAngleSpeed; }

  static void DescribeFields(engine::FieldBuilder<Settings>& f) {
    f.Add("m_flightSpeed", &Settings::m_flightSpeed).Add("m_flightAngleSpeed", &Settings::m_flightAngleSpeed);
  }

 private:
  float m_flightSpeed = 0.0f;       // divisor of the speed formula; must not be 0
  float m_flightAngleSpeed = 0.0f;  // turn-rate factor
};
