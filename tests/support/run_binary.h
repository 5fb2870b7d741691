#pragma once
// Runs the real wingline executable (or another program) with arguments and collects
// what it printed.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app_tests {

struct RunResult {
  int status = -1;  // exit status; 128 + signal number when a signal ended it
  std::string out;
  std::string err;
};

struct RunLimits {
  // The largest file the run may write, in whole 512-byte blocks, as a full disk
  // would stop it; a write past it fails instead of ending the run.
  std::optional<long> fileSizeBlocks;
};

// Runs WINGLINE_BINARY with args, its output kept in files under workDir.
RunResult RunWingline(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                      const RunLimits& limits = {});
// The same in two steps, for a test that acts while the run goes on (kill(pid, ...)).
pid_t StartWingline(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                    const RunLimits& limits = {});
RunResult WaitForWingline(pid_t pid, const std::filesystem::path& workDir);

// Runs program with args inside workDir, its working folder, where its output is kept too.
RunResult RunProgramIn(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir);

std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);
nlohmann::json ReadJson(const std::filesystem::path& file);

}  // namespace app_tests
