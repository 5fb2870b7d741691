#pragma once
// Writes mixed sound to a 16-bit PCM mono WAV file. The samples go to FILE.part first,
// made new (a file left there by an earlier run is removed first, and a link is never
// followed); Finish completes the header and renames it to FILE, so that FILE is never
// half written. A character device (/dev/null, a terminal) is written in place, with a
// header that leaves the length open; anything else in the way is refused.
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/audio_sink.h"

namespace engine {

// The sound file cannot be written; the message names the file and why.
class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WavFileSink : public AudioSink {
 public:
  // The most samples a WAV file's 32-bit sizes can describe.
  static constexpr std::uint64_t MAX_SAMPLES = (0xFFFFFFFFull - 36) / 2;

  // Creates FILE.part, or opens the device. Throws AudioFileError.
  explicit WavFileSink(std::filesystem::path path);
  // An unfinished file is removed.
  ~WavFileSink() override;
  WavFileSink(const WavFileSink&) = delete;
  WavFileSink& operator=(const WavFileSink&) = delete;

  // Throws AudioFileError when the file cannot take them (a full disk, too long a run).
  void Write(std::span<const std::int16_t> samples) override;
  // Throws AudioFileError; after Finish, Write throws std::logic_error.
  void Finish();

  std::uint64_t SamplesWritten() const { return m_samples; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  void WriteHeader();
  void Put(const void* bytes, std::size_t size);
  [[noreturn]] void Fail(const std::string& why) const;

  std::filesystem::path m_path;
  // The file the finished sound replaces (a link's target), and the one it is written
  // to first; both empty when a device is written in place.
  std::filesystem::path m_target;
  std::filesystem::path m_partPath;
  int m_fd = -1;
  std::uint64_t m_samples = 0;
  bool m_finished = false;
};

}  // namespace engine
