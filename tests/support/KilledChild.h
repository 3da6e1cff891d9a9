#pragma once
// A helper program of the kill tests in a process of its own, started fresh by exec: a forked copy
// of the test would inherit the store's threads and locks. The child reports on file descriptor 3
// and does not outlive the test, whatever it concluded.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kst {

class KilledChild {
 public:
  KilledChild(const char* program, const std::vector<std::string>& args, int reportFd) {
    // Nothing but system calls after the fork: the argument list is made before it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (reportFd == 3) {
        ::fcntl(3, F_SETFD, 0);  // dup2 onto itself would leave it closed at exec
      } else {
        ::dup2(reportFd, 3);
      }
      ::execv(program, argv.data());
      ::_exit(127);
    }
  }
  ~KilledChild() {
    if (pid_ > 0) kill();
  }
  KilledChild(const KilledChild&) = delete;
  KilledChild& operator=(const KilledChild&) = delete;

  bool started() const { return pid_ > 0; }
  // SIGKILL and reap; true when it was the signal that ended it.
  bool kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace kst
