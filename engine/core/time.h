#pragma once
// Game time as the frame sees it. Engine::Frame advances it; code reads it through
// the static accessors.
namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // The frame rate and frame time of reproducible runs (headless, scripted and recorded
  // ones), and the rate a window paces itself to unless the game asks for another.
  static constexpr int kSteadyFrameRate = 60;
  static constexpr double kSteadyFrameSeconds = 1.0 / kSteadyFrameRate;

  // Seconds of scaled time of this frame (the fixed step inside fixed callbacks).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // The frame's real seconds as the backend measured them: neither scaled nor
  // clamped, so a one-second frame counts one second here (0 for a broken reading).
  static double RealDeltaTime();
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  // Scaled seconds since the engine started.
  static double Now();
  static double UnscaledNow();
  // Real seconds since the engine started; what wall-clock timers count.
  static double RealNow();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // Frames completed before this one; 0 during the first frame.
  static long FrameCount();
  static bool InFixedStep();
};

// The clock state behind Time; owned by the engine.
struct Clock {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double realDeltaTime = 0.0;
  double now = 0.0;
  double unscaledNow = 0.0;
  double realNow = 0.0;
  double fixedAccumulator = 0.0;
  float timeScale = 1.0f;
  int targetFrameRate = -1;
  long frameCount = 0;
  bool inFixedStep = false;

  // Starts a frame of realSeconds: keeps it as the real time, clamps it once, here, for
  // game time, and feeds the fixed accumulator.
  void BeginFrame(double realSeconds);
  // True while another fixed step is due; consumes it.
  bool TakeFixedStep();
  void EndFrame() { ++frameCount; }
};

}  // namespace engine
