/*
 * Spawns a program with its standard output and error sent to two files in a work folder, waits
 * for it, and returns its status with both texts. Starting and waiting are separate steps linked
 * by the pid and the work folder, so the same folder must be passed to both. Each start truncates
 * the two files, so runs that overlap need different folders.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app_tests {

namespace {

std::filesystem::path OutFile(const std::filesystem::path& workDir) { return workDir / "stdout.txt"; }
std::filesystem::path ErrFile(const std::filesystem::path& workDir) { return workDir / "stderr.txt"; }

// The command line that runs program: straight, or through the shell that sets the
// limit and ignores the signal a write past it would raise.
std::vector<std::string> CommandLine(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const RunLimits& limits) {
  std::vector<std::string> all;
  // In the script, "sh" is $0 and the block count is $1; after the shift, "$@" is the program and
  // its arguments. A limit of 8 thus runs ulimit -f 8 first. The ignored signal stays ignored
  // across exec, and exec keeps the pid, so kill and waitpid reach the program itself.
  if (limits.fileSizeBlocks)
    all = {"/bin/sh", "-c", "ulimit -f \"$1\" && shift && trap '' XFSZ && exec \"$@\"", "sh",
           std::to_string(*limits.fileSizeBlocks)};
  all.push_back(program.string());
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Starts program with args, its output kept in files under workDir; with inWorkDir it
// starts inside workDir, else in this process's working folder.
pid_t Start(const std::filesystem::path& program, const std::vector<std::string>& args,
            const std::filesystem::path& workDir, const RunLimits& limits, bool inWorkDir) {
  const std::string outFile = OutFile(workDir).string();
  const std::string errFile = ErrFile(workDir).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so a relative workDir is resolved for both output files
  // before the folder changes.
  if (inWorkDir) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  std::vector<std::string> all = CommandLine(program, args, limits);
  std::vector<char*> argv;
  // These pointers borrow from all, which must stay unchanged until the spawn returns.
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With a limit set, argv[0] is the shell, so a missing program shows up as the shell's exit
  // status, not as this exception.
  if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  return pid;
}

}  // namespace

pid_t StartWingline(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                    const RunLimits& limits) {
  return Start(WINGLINE_BINARY, args, workDir, limits, false);
}

RunResult WaitForWingline(pid_t pid, const std::filesystem::path& workDir) {
  int wstatus = 0;
  // Blocks until the child ends and reaps it, so a pid can be waited for once.
  if (waitpid(pid, &wstatus, 0) != pid) throw std::runtime_error("waitpid failed");
  RunResult result;
  // Exiting with 3 gives 3; death by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = ReadText(OutFile(workDir));
  result.err = ReadText(ErrFile(workDir));
  return result;
}

RunResult RunWingline(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                      const RunLimits& limits) {
  return WaitForWingline(StartWingline(args, workDir, limits), workDir);
}

RunResult RunProgramIn(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir) {
  return WaitForWingline(Start(program, args, workDir, {}, true), workDir);
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Parsing throws on malformed or empty text, so a missing file throws too.
nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(ReadText(file)); }

}  // namespace app_tests
