#pragma once
// Starts another program for the balance simulator (one game per process, gnuplot), with its
// standard input from /dev/null and its standard error in a file of its own.
#include <sys/types.h>

#include <string>
#include <vector>

namespace players {

struct ChildSetup {
  std::string workDir;     // the child's working folder; empty: ours
  int stdoutFd = -1;       // the child's standard output; -1: ours
  std::string stderrFile;  // written afresh; a relative name is inside workDir
};

// Starts PROGRAM with ARGS (ARGS[0] is the name it sees) and sets PID. Returns 0, or the error
// number of a child that could not be started.
int startChild(pid_t& pid, const std::string& program, std::vector<std::string> args,
               const ChildSetup& setup);

}  // namespace players
