#include "engine/services/HttpClient.h"

#include "engine/base/MainThreadQueue.h"

namespace ke {

namespace {

// The transport of a build that has none of its own: every request fails as a service that cannot
// be reached does, so the game goes on as it does offline.
class UnreachableTransport : public HttpTransport {
 public:
  void start(HttpRequest request, Done done) override {
    HttpResponse r;
    r.tag = std::move(request.tag);
    r.error = "no HTTP transport";
    done(std::move(r));
  }
};

}  // namespace

#ifdef __EMSCRIPTEN__
// The web backend installs a client on the browser's fetch; until then nothing is reachable.
std::unique_ptr<HttpTransport> makeDefaultHttpTransport() { return std::make_unique<UnreachableTransport>(); }
#endif

HttpClient::HttpClient() : HttpClient(makeDefaultHttpTransport()) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport) : transport_(std::move(transport)) {
  // The transport posts into the queue of this client's context, which outlives it (a lower slot).
  queue_ = &context().mainThread();
  if (!transport_) transport_ = std::make_unique<UnreachableTransport>();
}

HttpClient::~HttpClient() {
  // Completions already waiting in the main thread's queue find the client gone and do nothing.
  state_->alive = false;
  transport_.reset();
}

void HttpClient::send(HttpRequest request, HttpCallback callback) {
  ++state_->inFlight;
  auto check = request.check;
  // Holds the shared state, never the client: the client may be destroyed before this runs. Posted
  // even when the transport answers inside start(), so a callback never runs inside send().
  auto done = [state = state_, queue = queue_, check = std::move(check),
               callback = std::move(callback)](HttpResponse response) mutable {
    if (response.succeeded && check) {
      // Slow work on the answer (decoding a picture) happens here, off the frame where it can.
      std::string why = check(response.body);
      if (!why.empty()) {
        response.succeeded = false;
        response.error = "answer refused: " + why;
      }
    }
    auto resp = std::make_shared<HttpResponse>(std::move(response));
    auto cb = std::make_shared<HttpCallback>(std::move(callback));
    queue->post([state, resp, cb] {
      if (!state->alive) return;
      --state->inFlight;
      if (*cb) (*cb)(*resp);
    });
  };
  transport_->start(std::move(request), std::move(done));
}

}  // namespace ke
