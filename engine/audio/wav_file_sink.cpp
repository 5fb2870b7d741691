/*
 * Streams samples to a part file behind a header whose sizes are known only at the end. The
 * constructor writes a header for zero samples to reserve its place, Write appends and counts, and
 * Finish overwrites the header before renaming the file.
 */
#include "engine/audio/wav_file_sink.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

namespace {

constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BITS = 16;
constexpr std::uint16_t BYTES_PER_SAMPLE = BITS / 8;
constexpr std::uint32_t HEADER_BYTES = 44;

// WAV files are little-endian whatever the machine is.
void PutLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<char> Header(std::uint64_t samples) {
  // Fits in 32 bits because Write refuses to go beyond MAX_SAMPLES.
  const auto dataBytes = static_cast<std::uint32_t>(samples * BYTES_PER_SAMPLE);
  std::vector<char> h;
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 800 samples are 1600 bytes, giving 1636.
  PutLittle(h, HEADER_BYTES - 8 + dataBytes, 4);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  // Length of the format fields that follow, up to and including BITS.
  PutLittle(h, 16, 4);
  PutLittle(h, 1, 2);  // PCM
  PutLittle(h, CHANNELS, 2);
  PutLittle(h, Sound::SAMPLE_RATE, 4);
  PutLittle(h, Sound::SAMPLE_RATE * CHANNELS * BYTES_PER_SAMPLE, 4);
  PutLittle(h, CHANNELS * BYTES_PER_SAMPLE, 2);
  PutLittle(h, BITS, 2);
  PutTag(h, "data");
  PutLittle(h, dataBytes, 4);
  return h;
}

}  // namespace

WavFileSink::WavFileSink(std::filesystem::path path) : m_path(std::move(path)), m_partPath(m_path.string() + ".part") {
  m_file.open(m_partPath, std::ios::binary | std::ios::trunc);
  if (!m_file) Fail(std::strerror(errno));
  WriteHeader();
}

WavFileSink::~WavFileSink() {
  if (m_finished) return;
  // Closed first, since some platforms refuse to remove an open file.
  m_file.close();
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(m_partPath, ignored);
}

void WavFileSink::Write(std::span<const std::int16_t> samples) {
  if (m_finished) throw std::logic_error("WavFileSink::Write after Finish");
  if (m_samples + samples.size() > MAX_SAMPLES) Fail("the run is too long for a WAV file");
  std::vector<char> bytes;
  bytes.reserve(samples.size() * BYTES_PER_SAMPLE);
  // Going through the unsigned type keeps the two's complement bits: -2 becomes FE FF in the file.
  for (const std::int16_t s : samples) PutLittle(bytes, static_cast<std::uint16_t>(s), BYTES_PER_SAMPLE);
  m_file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!m_file) Fail("writing failed (is the disk full?)");
  m_samples += samples.size();
}

void WavFileSink::Finish() {
  if (m_finished) return;
  m_file.seekp(0);
  WriteHeader();
  // Closing flushes what is still buffered, so the check for failure has to come after it and
  // before the rename.
  m_file.close();
  if (m_file.fail()) Fail("writing failed (is the disk full?)");
  std::error_code error;
  std::filesystem::rename(m_partPath, m_path, error);
  if (error) Fail("cannot rename " + m_partPath.string() + " to it: " + error.message());
  // Set only after the rename; until then the destructor still removes the part file.
  m_finished = true;
}

void WavFileSink::WriteHeader() {
  const std::vector<char> header = Header(m_samples);
  m_file.write(header.data(), static_cast<std::streamsize>(header.size()));
  if (!m_file) Fail("writing failed (is the disk full?)");
}

void WavFileSink::Fail(const std::string& why) const {
  throw AudioFileError("cannot write the sound file " + m_path.string() + ": " + why);
}

}  // namespace engine
