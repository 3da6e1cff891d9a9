#pragma once
// Asynchronous HTTP: requests run on one worker thread (libcurl), and each completion callback is
// posted to the main thread, where it runs at the start of a frame (MainThreadQueue). A request
// ends exactly once, as a success (transport fine and a 2xx status) or as a failure with a reason:
// no connection within the connect time-out, no complete answer within the total time-out, a
// body larger than the cap, or any other status. Only http and https addresses are fetched.
// Redirects (at most 5) are followed by the client itself: never from https to http, never with the
// request body to another origin (a 307 or 308 of a POST elsewhere fails), a 301/302/303 of a POST
// continues as a GET without the body, and credentials (Authorization, Cookie) stay with the origin
// they were given for.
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
  // Runs on the worker thread once a whole successful answer has arrived, for work too slow for a
  // frame (decoding a downloaded picture): a non-empty reason turns the answer into a failure
  // with that reason. It must not touch the engine context.
  std::function<std::string(const std::vector<uint8_t>& body)> check;
};

struct HttpResponse {
  std::string tag;
  long statusCode = 0;  // 0 when no HTTP answer arrived
  bool succeeded = false;
  std::vector<uint8_t> body;
  std::string error;  // empty on success; names no host, address or port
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
  size_t inFlight() const { return state_->inFlight.load(); }

  // Why a redirect from `from` to `to` with this status must not be followed, or "" when it may.
  static std::string redirectRefusal(const std::string& from, const std::string& to, long status,
                                     bool postWithBody);

 private:
  struct Job;
  // What a completion posted to the main thread may still touch after the client is gone.
  struct State {
    std::atomic<size_t> inFlight{0};
    std::atomic<bool> alive{true};
  };
  void run();
  // Prepares the job for the address its answer redirects to; false (the job then fails) when it
  // must not be followed.
  bool followRedirect(Job& job, long status, const char* location);

  MainThreadQueue* queue_ = nullptr;

  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

}  // namespace ke
