/*
 * Makes test certificates with three openssl runs, spawns the service binary, and learns its port
 * by polling a file that the service writes. The constructor lays down the answer and the
 * pictures, start() passes their paths on the command line, and stop() ends and reaps the child.
 * pid_ ties these together: above 0 there is a child still to be waited for, -1 means none. The
 * certificates are shared by the whole program, while the other files live in the instance's own
 * folder and outlast a restart. Ask available() before start(), which takes the certificates as
 * given.
 */
#include "TestAdService.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace adtest {

namespace {

namespace fs = std::filesystem;

// Runs a program with arguments (no shell), its output into `logFile`; true on exit status 0.
bool runProgram(const std::vector<std::string>& args, const std::string& logFile) {
  // The pointers lead into the strings of args, which therefore must stay unchanged until the
  // spawn is done.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: stdout is opened on the log first, then stderr is
  // made a copy of it. O_APPEND keeps the output of earlier runs in the same log.
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One authority and one server certificate for the whole test program, made on first use.
const std::string& certificateDir() {
  // The lambda runs once, and a failure is remembered too: later calls get the same empty string
  // and do not try again.
  static const std::string dir = [] {
    fs::path d = fs::temp_directory_path() / ("kestrune-adtest-ca-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    const std::string log = (d / "openssl.log").string();
    auto at = [&](const char* name) { return (d / name).string(); };
    // The temporary stream closes at the end of the statement, so the file is complete before
    // openssl reads it. Clients that check the host compare it with these alternative names.
    std::ofstream(at("ext.cnf")) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    // Each run needs the files of the one before: the authority's key and certificate, then the
    // server's key and request, then the signed certificate. The && stops at the first failure.
    bool ok =
        runProgram(
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", at("ca.key"), "-out", at("ca.pem"), "-days", "2", "-subj", "/CN=Kestrune test CA"},
            log) &&
        runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", at("server.key"), "-out", at("server.csr"), "-subj", "/CN=127.0.0.1"},
                   log) &&
        runProgram(
            {"openssl", "x509", "-req", "-in", at("server.csr"), "-CA", at("ca.pem"), "-CAkey", at("ca.key"),
             "-CAcreateserial", "-out", at("server.pem"), "-days", "2", "-extfile", at("ext.cnf")},
            log);
    if (!ok) return std::string();
    // Removed when the test program ends.
    static struct Cleanup {
      fs::path path;
      ~Cleanup() { fs::remove_all(path); }
    } cleanup{d};
    return d.string();
  }();
  return dir;
}

}  // namespace

bool TestAdService::available(std::string& why) {
#ifndef ADSERVICE_BINARY
  why = "the service was not built (cpp-httplib missing)";
  return false;
#else
  if (!fs::exists(ADSERVICE_BINARY)) {
    why = "no service binary";
    return false;
  }
  // This question makes the certificates if nothing has yet, so the cheap look for the binary
  // comes first.
  if (certificateDir().empty()) {
    why = "the openssl program could not make the test certificates";
    return false;
  }
  return true;
#endif
}

// Without certificates the folder name is empty and this gives just "/ca.pem", so it means
// something only after available() returned true.
std::string TestAdService::caFile() { return certificateDir() + "/ca.pem"; }

TestAdService::TestAdService(const std::string& dir, ServiceSetup setup)
    : dir_(dir + "/service"), setup_(std::move(setup)) {
  fs::create_directories(dir_ + "/pictures");
  std::ofstream(dir_ + "/answer.json", std::ios::binary) << setup_.answerJson;
  for (const auto& [name, bytes] : setup_.pictures)
    std::ofstream(dir_ + "/pictures/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TestAdService::~TestAdService() { stop(); }

bool TestAdService::start() {
#ifndef ADSERVICE_BINARY
  return false;
#else
  // A second start while the child runs keeps that child and its port.
  if (pid_ > 0) return true;
  const std::string portFile = dir_ + "/port";
  // A port file left by an earlier run would be read below as the new child's port.
  fs::remove(portFile);
  const std::string& certs = certificateDir();
  std::vector<std::string> args = {ADSERVICE_BINARY,
                                   "--cert",
                                   certs + "/server.pem",
                                   "--key",
                                   certs + "/server.key",
                                   "--answer",
                                   dir_ + "/answer.json",
                                   "--pictures",
                                   dir_ + "/pictures",
                                   "--state",
                                   dir_ + "/devices.txt",
                                   "--port-file",
                                   portFile};
  if (!setup_.fault.empty()) {
    args.push_back("--fault");
    args.push_back(setup_.fault);
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The credentials go through the environment, as the service takes them.
  std::vector<std::string> envText = {"ADSERVICE_USER=" + setup_.user,
                                      "ADSERVICE_PASSWORD=" + setup_.password};
  // This is the child's whole environment: it inherits nothing from the test program, not even
  // PATH. envText has to live until the spawn.
  std::vector<char*> envp;
  envp.reserve(envText.size() + 1);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string logFile = dir_ + "/log.txt";
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // A failed spawn may leave pid_ undefined, and stop() acts on any value above 0.
    pid_ = -1;
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portFile);
    // While the file is missing or still empty the extraction fails, and the loop looks again 10
    // ms later.
    if (in >> port_ && port_ > 0) return true;
    int status = 0;
    // WNOHANG gives 0 while the child runs. When it gives the pid, the child has ended early and
    // is reaped, so pid_ is reset to keep stop() from signalling a number that is no longer ours.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Ten seconds passed without a port, but the child still runs and has to be ended here.
  stop();
  return false;
#endif
}

void TestAdService::stop() {
  // The guard matters beyond a repeated stop: kill() with -1 would signal every process the user
  // may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

// Reads the file anew at each call, so it shows what the service has written so far; a missing
// file gives an empty string.
std::string TestAdService::log() const {
  std::ifstream in(dir_ + "/log.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int TestAdService::countLog(const std::string& fragment) const {
  std::istringstream lines(log());
  int n = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace adtest
