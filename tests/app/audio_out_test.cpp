// A run's sound as --audio-out writes it, heard by its loudness over time: the hum of
// the flight, the crash louder than the flight before it, silence once the sounds have
// died away, silence throughout when muted, the exact length and the same samples on
// every run.
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"

namespace app_tests {
namespace {

constexpr int SAMPLE_RATE = 48000;
constexpr int SAMPLES_PER_FRAME = SAMPLE_RATE / 60;
constexpr std::size_t HEADER_BYTES = 44;

class AudioOutTest : public WinglineTest {
 protected:
  // The samples of a mono 16-bit WAV file, after checking its header.
  std::vector<std::int16_t> ReadWav(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GE(b.size(), HEADER_BYTES);
    if (b.size() < HEADER_BYTES) return {};
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Little(b, 22), 1u) << "mono";
    EXPECT_EQ(Little(b, 24) | (Little(b, 26) << 16), static_cast<std::uint32_t>(SAMPLE_RATE));
    EXPECT_EQ(Little(b, 34), 16u) << "bits";
    const std::uint32_t dataBytes = Little(b, 40) | (Little(b, 42) << 16);
    EXPECT_EQ(dataBytes, b.size() - HEADER_BYTES);
    std::vector<std::int16_t> samples;
    for (std::size_t i = HEADER_BYTES; i + 1 < b.size(); i += 2)
      samples.push_back(static_cast<std::int16_t>(Little(b, i)));
    return samples;
  }
  static std::uint32_t Little(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
  }
  // Root mean square of frames [from, to).
  static double Loudness(const std::vector<std::int16_t>& samples, long from, long to) {
    double sum = 0.0;
    for (long i = from * SAMPLES_PER_FRAME; i < to * SAMPLES_PER_FRAME; ++i)
      sum += static_cast<double>(samples[static_cast<std::size_t>(i)]) * samples[static_cast<std::size_t>(i)];
    return std::sqrt(sum / static_cast<double>((to - from) * SAMPLES_PER_FRAME));
  }
  // A straight stroke of units canvas units along the bottom of the pad at frame 10.
  std::string StrokeReplay(float units) const {
    const nlohmann::json replay = {
        {"version", 1},
        {"screen", {540, 960}},
        {"pointer", {{10, 20, 20, 1}, {11, 20 + units / 2, 20, 1}, {12, 20 + units / 2, 20, 0}}}};
    std::ofstream(File("stroke.json")) << replay.dump();
    return PathOf("stroke.json");
  }
  // Plays replay headless on the flight level with --audio-out and returns the frame of
  // its explosion.
  long PlayToExplosion(const std::string& replay, int frames, const std::string& wav) {
    engine::PrefsStore(File("prefs.sqlite")).SetInt("Level", FLIGHT_LEVEL);
    const RunResult r =
        RunHeadless(frames, {"--replay", replay, "--audio-out", PathOf(wav), "--report", PathOf("report.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = ReadJson(File("report.json"));
    for (const auto& event : report["events"])
      if (event["type"] == "explosion") return event["frame"].get<long>();
    ADD_FAILURE() << "no explosion";
    return 0;
  }
};

TEST_F(AudioOutTest, ACrashIsLouderThanTheFlightBeforeItAndSilenceFollowsTheSounds) {
  const struct {
    const char* what;
    float strokeUnits;
    int frames;
  } cases[] = {{"a dive into the water", 60, 300}, {"a climb into a rock", 614, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long crash = PlayToExplosion(StrokeReplay(c.strokeUnits), c.frames, "run.wav");
    ASSERT_GT(crash, 90);
    ASSERT_LT(crash, c.frames - 100);
    const std::vector<std::int16_t> samples = ReadWav("run.wav");
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.frames) * SAMPLES_PER_FRAME);
    const double flight = Loudness(samples, crash - 60, crash);
    EXPECT_GT(flight, 300.0) << "the engine hums through the flight";
    EXPECT_GT(Loudness(samples, crash, crash + 15), 3.0 * flight);
    EXPECT_EQ(Loudness(samples, c.frames - 10, c.frames), 0.0) << "the wreck makes no sound";
  }
}

TEST_F(AudioOutTest, AMutedGameWritesSilenceAsLongAsTheRun) {
  engine::PrefsStore(File("prefs.sqlite")).SetInt("Muted", 1);
  PlayToExplosion(StrokeReplay(60), 300, "muted.wav");
  const std::vector<std::int16_t> samples = ReadWav("muted.wav");
  ASSERT_EQ(samples.size(), 300u * SAMPLES_PER_FRAME);
  EXPECT_EQ(Loudness(samples, 0, 300), 0.0);
}

TEST_F(AudioOutTest, TheSameRunWritesTheSameSound) {
  const std::string replay = StrokeReplay(60);
  for (const char* wav : {"first.wav", "second.wav"}) {
    std::filesystem::remove(File("prefs.sqlite"));
    PlayToExplosion(replay, 200, wav);
  }
  std::ifstream first(File("first.wav"), std::ios::binary), second(File("second.wav"), std::ios::binary);
  const std::string a{std::istreambuf_iterator<char>(first), {}}, b{std::istreambuf_iterator<char>(second), {}};
  EXPECT_EQ(a.size(), HEADER_BYTES + std::size_t{200} * SAMPLES_PER_FRAME * 2);
  EXPECT_TRUE(a == b);
}

TEST_F(AudioOutTest, AFileThatCannotBeWrittenStopsTheRunBeforeItPlays) {
  const std::string wav = (temp_.Path() / "no-such-folder" / "run.wav").string();
  const RunResult r = RunHeadless(10, {"--audio-out", wav, "--report", PathOf("report.json")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write the sound file " + wav), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(File("report.json")));
}

}  // namespace
}  // namespace app_tests
