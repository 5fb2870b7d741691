// The stroke-length to pitch mapping, its inverse and its zones, and the drawing hint's
// pace.
#include <gtest/gtest.h>

#include "game/flight/flight_angle.h"
#include "game/wing/stroke_hint.h"

namespace {

TEST(FlightAngleTest, LengthsMapToPitchesAndBack) {
  struct Case {
    float length;
    bool landing;
    float target;
  };
  // Both mappings are straight lines over lengths 0 to 1000: 80 - 0.13 * length in flight and 32 -
  // 0.052 * length when landing. Length 700 gives 80 - 91 = -11.
  const Case cases[] = {{0, false, 80},     {1000, false, -50}, {500, false, 15},  {700, false, -11}, {-40, false, 80},
                        {1400, false, -50}, {0, true, 32},      {1000, true, -20}, {500, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.landing ? " landing" : " flight"));
    EXPECT_NEAR(FlightAngle::TargetForLength(c.length, c.landing), c.target, 1e-4f);
    const float back = FlightAngle::LengthForTarget(c.target, c.landing);
    // The inverse returns the clamped length, so 1400 comes back as 1000. Its tolerance is wider
    // because a small pitch error grows about 8 times in flight and 19 times when landing.
    EXPECT_NEAR(back, std::clamp(c.length, 0.0f, FlightAngle::MAX_LENGTH), 1e-2f);
  }
  // Pitches beyond what any stroke gives come back as the nearest end of the pad.
  EXPECT_EQ(FlightAngle::LengthForTarget(-30.0f, true), FlightAngle::MAX_LENGTH);
  EXPECT_EQ(FlightAngle::LengthForTarget(90.0f, false), 0.0f);
}

TEST(FlightAngleTest, ZonesSplitAtFifteenAndThirtyDegrees) {
  using FlightAngle::Zone;
  struct Case {
    float pitch;
    Zone zone;
  };
  // Each limit belongs to the milder zone: 15 and -15 are still Level, and -30 is still Climb.
  const Case cases[] = {{80, Zone::Dive},   {15.01f, Zone::Dive},   {15, Zone::Level},
                        {0, Zone::Level},   {-15, Zone::Level},     {-15.01f, Zone::Climb},
                        {-30, Zone::Climb}, {-30.01f, Zone::Stall}, {-50, Zone::Stall}};
  for (const Case& c : cases) EXPECT_EQ(FlightAngle::ZoneOf(c.pitch), c.zone) << c.pitch;
  EXPECT_EQ(FlightAngle::ZoneName(Zone::Stall), "Stall!");
}

TEST(StrokeHintTest, DrawsDuringTwoThirdsOfEachPeriodThenHolds) {
  struct Case {
    float seconds;
    float share;
  };
  // With a period of 2.4 the drawing takes 1.6 seconds, so 0.8 is half. At 3.2 the second period
  // is 0.8 old and gives half again; negative time shows nothing.
  const Case cases[] = {{0, 0}, {0.8f, 0.5f}, {1.6f, 1}, {2.0f, 1}, {2.4f, 0}, {3.2f, 0.5f}, {-1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(StrokeHint::DrawnShare(c.seconds, 2.4f), c.share, 1e-4f) << c.seconds;
  EXPECT_EQ(StrokeHint::DrawnShare(5.0f, 0.0f), 1.0f) << "no period: drawn at once";
}

}  // namespace
