#pragma once
// Asynchronous HTTP: each request travels through the client's transport (libcurl on one worker
// thread natively, HttpCurlTransport.cpp; the browser's fetch on the web, put in by the web
// backend), and each completion callback is posted to the main thread, where it runs at the start
// of a frame (MainThreadQueue) - never inside send(), even when a transport answers at once. A
// request ends exactly once, as a success (transport fine and a 2xx status) or as a failure with a
// reason: no connection within the connect time-out, no complete answer within the total
// time-out, a body larger than the cap, or any other status. Only http and https addresses are
// fetched. The curl transport follows redirects (at most 5) itself: never from https to http,
// never with the request body to another origin (a 307 or 308 of a POST elsewhere fails), a
// 301/302/303 of a POST continues as a GET without the body, and credentials (Authorization,
// Cookie) stay with the origin they were given for.
// Nothing of a request (address, headers, body) is logged: they can carry credentials.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
  // Runs where the transport finished (the worker thread natively, the main thread in a browser)
  // once a whole successful answer has arrived, for work too slow for a frame (decoding a
  // downloaded picture): a non-empty reason turns the answer into a failure with that reason. It
  // must not touch the engine context.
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

// How requests travel. start() calls `done` exactly once per request, from any thread (or from
// inside start() itself); the client posts the answer to the main thread. The destructor ends
// what still runs, and `done` is never called once it has returned.
class HttpTransport {
 public:
  using Done = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;
  virtual void start(HttpRequest request, Done done) = 0;
};

// The platform's own transport: libcurl on a worker thread natively. A build without one (the web,
// until its backend puts in the browser's) gets a transport that fails every request as an
// unreachable service does.
std::unique_ptr<HttpTransport> makeDefaultHttpTransport();

class HttpClient {
 public:
  HttpClient();  // on the platform's own transport
  explicit HttpClient(std::unique_ptr<HttpTransport> transport);
  ~HttpClient();  // cancels what is still running; no callback is posted after it
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request; returns at once. The callback runs on the main thread.
  void send(HttpRequest request, HttpCallback callback);
  // Requests sent and not yet posted back.
  size_t inFlight() const { return state_->inFlight.load(); }

  // Why a redirect from `from` to `to` with this status must not be followed, or "" when it may.
  // (The curl transport's rule; a browser applies its own.)
  static std::string redirectRefusal(const std::string& from, const std::string& to, long status,
                                     bool postWithBody);

 private:
  // What a completion posted to the main thread may still touch after the client is gone.
  struct State {
    std::atomic<size_t> inFlight{0};
    std::atomic<bool> alive{true};
  };

  MainThreadQueue* queue_ = nullptr;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::unique_ptr<HttpTransport> transport_;
};

}  // namespace ke
