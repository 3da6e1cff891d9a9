#pragma once
// The ad-configuration service (tools/adservice) as a process of its own for one test: a
// throw-away certificate authority and a server certificate for 127.0.0.1 made with the openssl
// program, an answer file and pictures in the test's folder, a free loopback port, and the
// service's log to read back.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace adtest {

struct ServiceSetup {
  std::string answerJson = "{}";
  std::string fault;  // see adservice --fault
  std::string user = "admin";
  std::string password = "pw-12345";
  std::map<std::string, std::vector<uint8_t>> pictures;  // name -> bytes
};

class TestAdService {
 public:
  // `dir` is the test's own folder; the service keeps its files in dir/service.
  TestAdService(const std::string& dir, ServiceSetup setup);
  ~TestAdService();
  TestAdService(const TestAdService&) = delete;
  TestAdService& operator=(const TestAdService&) = delete;

  // Starts the service and waits until it listens; false when it did not (the log says why).
  bool start();
  // Stops it (SIGTERM) and waits for it; the issued identifiers stay in its state file.
  void stop();

  int port() const { return port_; }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // The CA file the game must trust.
  static std::string caFile();
  std::string log() const;
  // Lines of the log that contain `fragment`.
  int countLog(const std::string& fragment) const;

  // True when the openssl program and the service binary are there.
  static bool available(std::string& why);

 private:
  std::string dir_;
  ServiceSetup setup_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace adtest
