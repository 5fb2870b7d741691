/*
 * Writes a 44-byte header and then the samples through a file descriptor. For a regular file the
 * constructor puts down a header for zero samples, Write appends and counts, and Finish goes back
 * to the start, writes the true header over the first and renames the part file. A non-empty
 * m_partPath marks this way of working; for a device it is empty, and nothing is rewound or
 * renamed.
 */
#include "engine/audio/wav_file_sink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/core/output_file.h"

namespace engine {

namespace {

constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BITS = 16;
constexpr std::uint16_t BYTES_PER_SAMPLE = BITS / 8;
constexpr std::uint32_t HEADER_BYTES = 44;
// The sample count a header says when the length is not known: the most it can say.
constexpr std::uint64_t OPEN_LENGTH = WavFileSink::MAX_SAMPLES;

// WAV files are little-endian whatever the machine is.
void PutLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
  // Lowest byte first: 0x1234 in two bytes goes out as 0x34, 0x12.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<char> Header(std::uint64_t samples) {
  // MAX_SAMPLES keeps both sizes within 32 bits: 2147483629 samples are 4294967258 bytes, and the
  // 36 added below still fit.
  const auto dataBytes = static_cast<std::uint32_t>(samples * BYTES_PER_SAMPLE);
  std::vector<char> h;
  PutTag(h, "RIFF");
  // This size leaves out the tag before it and itself, 8 bytes: 800 samples give 36 + 1600 = 1636.
  PutLittle(h, HEADER_BYTES - 8 + dataBytes, 4);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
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

WavFileSink::WavFileSink(std::filesystem::path path) : m_path(std::move(path)) {
  OutputTarget target;
  try {
    target = ChooseOutputTarget(m_path);
  } catch (const OutputFileError& e) {
    Fail(e.what());
  }
  if (target.inPlace) {
    m_fd = OpenInPlace(target.path);
    if (m_fd < 0) Fail(std::strerror(errno));
  } else {
    m_target = target.path;
    m_partPath = m_target.string() + ".part";
    // A file or link an earlier run left under the name goes; whatever else is there stays.
    struct stat left {};
    if (lstat(m_partPath.c_str(), &left) == 0 && (S_ISREG(left.st_mode) || S_ISLNK(left.st_mode)))
      unlink(m_partPath.c_str());
    m_fd = CreateExclusive(m_partPath);
    if (m_fd < 0) Fail("cannot create " + m_partPath.string() + ": " + std::strerror(errno));
  }
  WriteHeader();
}

WavFileSink::~WavFileSink() {
  if (m_fd >= 0) close(m_fd);
  // Also covers a Finish that threw, since m_finished is set only at its very end.
  if (!m_finished && !m_partPath.empty()) unlink(m_partPath.c_str());
}

void WavFileSink::Write(std::span<const std::int16_t> samples) {
  if (m_finished) throw std::logic_error("WavFileSink::Write after Finish");
  // Checked for the whole block before any of it is written.
  if (m_samples + samples.size() > MAX_SAMPLES) Fail("the run is too long for a WAV file");
  std::vector<char> bytes;
  bytes.reserve(samples.size() * BYTES_PER_SAMPLE);
  for (const std::int16_t s : samples) PutLittle(bytes, static_cast<std::uint16_t>(s), BYTES_PER_SAMPLE);
  Put(bytes.data(), bytes.size());
  m_samples += samples.size();
}

void WavFileSink::Finish() {
  if (m_finished) return;
  if (!m_partPath.empty()) {
    // The header's length is fixed, so writing it again leaves the samples behind it untouched.
    if (lseek(m_fd, 0, SEEK_SET) != 0) Fail(std::strerror(errno));
    WriteHeader();
  }
  const int fd = m_fd;
  // Given up before closing, so that the destructor does not close the descriptor again if this
  // fails.
  m_fd = -1;
  // A write error may show up only at close, so the rename waits for its result.
  if (close(fd) != 0) Fail(std::string("writing failed: ") + std::strerror(errno));
  if (!m_partPath.empty() && std::rename(m_partPath.c_str(), m_target.c_str()) != 0)
    Fail("cannot rename " + m_partPath.string() + " to it: " + std::strerror(errno));
  m_finished = true;
}

void WavFileSink::WriteHeader() {
  const std::vector<char> header = Header(m_partPath.empty() ? OPEN_LENGTH : m_samples);
  Put(header.data(), header.size());
}

void WavFileSink::Put(const void* bytes, std::size_t size) {
  if (!WriteAll(m_fd, bytes, size)) Fail(std::string("writing failed: ") + std::strerror(errno));
}

void WavFileSink::Fail(const std::string& why) const {
  throw AudioFileError("cannot write the sound file " + m_path.string() + ": " + why);
}

}  // namespace engine
