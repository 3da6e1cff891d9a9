/*
 * Builds an argument array and a list of file actions, which posix_spawn carries out in the child
 * in the order they were added.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace players {

int startChild(pid_t& pid, const std::string& program, std::vector<std::string> args,
               const ChildSetup& setup) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawn finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Added before the opens, so that a relative stderrFile lands inside workDir.
  if (!setup.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (setup.stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, setup.stdoutFd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, setup.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

}  // namespace players
