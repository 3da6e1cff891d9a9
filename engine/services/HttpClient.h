#pragma once
// Asynchronous HTTP: requests run on one worker thread (libcurl), and each completion callback is
// posted to the main thread, where it runs at the start of a frame (MainThreadQueue). A request
// ends exactly once, as a success (transport fine and a 2xx status) or as a failure with a reason:
// no connection within the connect time-out, no complete answer within the total time-out, a
// body larger than the cap, or any other status. Only http and https addresses are fetched.
// Nothing of a request (address, headers, body) is logged: they can carry credentials.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent with POST
  std::string tag;                   // given back in the response
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  size_t maxBodyBytes = 8u * 1024u * 1024u;
  // PEM file of the certificate authorities an https peer must chain to; empty trusts the
  // system's store.
  std::string caFile;
};

struct HttpResponse {
  std::string tag;
  long statusCode = 0;  // 0 when no HTTP answer arrived
  bool succeeded = false;
  std::vector<uint8_t> body;
  std::string error;  // empty on success
  std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // cancels what is still running; no callback is posted after it
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request; returns at once. The callback runs on the main thread.
  void send(HttpRequest request, HttpCallback callback);
  // Requests sent and not yet posted back.
  size_t inFlight() const { return inFlight_.load(); }

 private:
  struct Job;
  void run();

  MainThreadQueue* queue_ = nullptr;

  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  std::atomic<size_t> inFlight_{0};
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

}  // namespace ke
