#pragma once
// HTTP through the browser's fetch, the web build's transport for HttpClient (there is no curl and
// no worker thread in the browser). The answer comes from the browser's event loop, on the main
// thread, between frames. It keeps the client's promises: only http and https addresses, a body cap
// (read as it streams in), the total time-out (the browser has no separate connect time-out), no
// cookies of the browser sent, and nothing of a request logged. What the browser refuses to show
// the page - a service that does not allow this origin, a network error - fails as an unreachable
// service does. The browser follows redirects of a GET itself (an https answer sent on to http is
// refused); a POST is never redirected, since fetch cannot be asked to drop the body on the way.
#include <set>

#include "engine/services/HttpClient.h"

namespace ke {

class FetchTransport : public HttpTransport {
 public:
  ~FetchTransport() override;  // aborts what still runs; no `done` is called after it
  // `done` runs exactly once, with the answer or the reason it failed (the request's `check`
  // already applied): later from the browser's event loop, or at once for an address that is not
  // http or https.
  void start(HttpRequest request, Done done) override;

 private:
  std::set<int> running_;
};

}  // namespace ke
