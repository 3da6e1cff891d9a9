#pragma once
// The ad-configuration service's side, over HTTPS:
//   POST /tarno/post/post_android.php  the login: Basic credentials checked (401 otherwise), the
//                                      form read, a device identifier issued or recognised, and
//                                      the configured answer sent back as JSON with "USERID" set;
//   GET  /pictures/NAME                the ad pictures of the pictures folder.
// In the answer, "{{BASE}}" inside any text becomes the service's own address (https://host:port),
// so a configuration can point at the pictures this service serves. Each request is logged on one
// line - method, path, status, device - never the credentials.
//
// A fault can be chosen, to see how a game copes with a service that misbehaves: "500" answers
// the login with status 500 (and the configured body), "stall" accepts the login and never
// answers until the service stops, "broken-json" answers with cut-off JSON, "huge-json" with a
// valid answer of several megabytes.
#include <atomic>
#include <memory>
#include <string>

#include "DeviceRegistry.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

struct AdServiceOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string certFile, keyFile;
  std::string answerFile;  // JSON object: the configured answer
  std::string picturesDir;
  std::string stateFile;  // issued device identifiers; empty keeps them in memory
  std::string user = "admin";
  std::string password;
  std::string fault;  // "", "500", "stall", "broken-json", "huge-json"
};

class AdService {
 public:
  static constexpr const char* kLoginPath = "/tarno/post/post_android.php";

  explicit AdService(AdServiceOptions options);
  ~AdService();

  // Reads the answer file and binds the port; false with `error` set when it cannot.
  bool prepare(std::string& error);
  int port() const { return port_; }
  std::string baseUrl() const;
  // Serves until stop() (from another thread).
  void serve();
  void stop();

  static std::string base64(const std::string& bytes);

 private:
  void handleLogin(const httplib::Request& req, httplib::Response& res);
  void handlePicture(const httplib::Request& req, httplib::Response& res);
  bool authorized(const httplib::Request& req) const;
  std::string answerFor(int deviceId) const;

  AdServiceOptions options_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::unique_ptr<DeviceRegistry> devices_;
  std::string answerText_;
  std::string expectedAuthorization_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};
