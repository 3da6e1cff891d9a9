/*
 * Starts browser requests and matches their answers by number. start() parks each request in one
 * table for the whole program and hands its id to JavaScript, which later asks for a body buffer
 * and then reports the end under the same id. Reporting the end takes the entry out before `done`
 * is called. Each transport also lists its own running ids, so that its destructor can abort them;
 * a callback with an id no longer in the table is ignored.
 */
#include "engine/backend/web/WebFetch.h"

#include <emscripten.h>

#include <cctype>
#include <map>
#include <memory>

#include "engine/base/Log.h"

// WebFetch.js
extern "C" {
void kestrune_fetch(int id, int post, const char* url, const char* headers, const uint8_t* body,
                    int bodyLength, int timeoutMs, double maxBytes);
void kestrune_fetch_abort(int id);
}

namespace ke {

namespace {

// How a fetch ended, as WebFetch.js reports it.
enum Outcome : int { kAnswered = 0, kUnreachable = 1, kTimedOut = 2, kTooLarge = 3, kDowngraded = 4 };

// What must outlive start() while the browser works: the request, whose strings are passed to
// JavaScript by pointer, and the callback waiting for the answer.
struct Pending {
  HttpRequest request;
  HttpTransport::Done done;
  std::set<int>* owner = nullptr;  // the transport's list of running requests
  std::vector<uint8_t> body;
};

// Shared by all transports because the C callbacks receive only an id, not the object that started
// the request.
std::map<int, std::unique_ptr<Pending>>& pending() {
  static std::map<int, std::unique_ptr<Pending>> requests;
  return requests;
}

bool httpAddress(const std::string& url) {
  auto starts = [&url](const char* prefix) {
    const std::string p = prefix;
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

// Erasing the entry destroys its `done` uncalled and also drops its pointer to running_, which is
// about to disappear.
FetchTransport::~FetchTransport() {
  for (int id : running_) {
    kestrune_fetch_abort(id);
    pending().erase(id);
  }
}

void FetchTransport::start(HttpRequest request, Done done) {
  static int lastId = 0;
  if (!httpAddress(request.url)) {
    HttpResponse r;
    r.tag = request.tag;
    r.error = "not an http or https address";
    done(std::move(r));
    return;
  }
  std::string headers;
  for (const std::string& h : request.headers) {
    // The headers travel as one C string with a line for each, so a line break inside one would
    // start another header and a zero byte would cut off the rest.
    if (h.find_first_of("\r\n") != std::string::npos || h.find('\0') != std::string::npos) {
      log("HttpClient: a header with a line break was left out (request %s)", request.tag.c_str());
      continue;
    }
    headers += h;
    headers += '\n';
  }
  const int id = ++lastId;
  auto p = std::make_unique<Pending>();
  p->request = std::move(request);
  p->done = std::move(done);
  p->owner = &running_;
  // The reference stays valid after the move below: the map takes over the pointer, while the
  // Pending itself stays where it is on the heap.
  const HttpRequest& r = p->request;
  const bool post = r.method == HttpRequest::Method::Post;
  // Entered in both lists before the fetch starts, so that its callbacks find the id.
  pending().emplace(id, std::move(p));
  running_.insert(id);
  kestrune_fetch(id, post ? 1 : 0, r.url.c_str(), headers.c_str(),
                 reinterpret_cast<const uint8_t*>(r.body.data()), post ? static_cast<int>(r.body.size()) : 0,
                 static_cast<int>(r.totalTimeoutMs), static_cast<double>(r.maxBodyBytes));
}

// Room for the answer's body, which WebFetch.js copies in before it reports the end.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* kestrune_fetch_body(int id, int size) {
  auto it = pending().find(id);
  if (it == pending().end() || size < 0) return nullptr;
  it->second->body.resize(static_cast<size_t>(size));
  return it->second->body.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_fetch_done(int id, int outcome, int status) {
  auto it = pending().find(id);
  if (it == pending().end()) return;
  // The job leaves both lists before `done` runs, so the callback may start another request or
  // destroy the transport; what is still needed is held by this local pointer.
  std::unique_ptr<Pending> job = std::move(it->second);
  pending().erase(it);
  job->owner->erase(id);
  HttpResponse r;
  r.tag = job->request.tag;
  r.statusCode = outcome == kAnswered ? status : 0;
  switch (outcome) {
    case kAnswered:
      if (status >= 200 && status <= 299) {
        r.succeeded = true;
      } else {
        r.error = "HTTP status " + std::to_string(status);
      }
      // The body is kept for an error status such as 404 as well, so the caller can read what the
      // service said.
      r.body = std::move(job->body);
      break;
    case kTimedOut:
      r.error = "timed out";
      break;
    case kTooLarge:
      r.error = "body larger than " + std::to_string(job->request.maxBodyBytes) + " bytes";
      break;
    case kDowngraded:
      r.error = "redirect not followed: from https to http";
      break;
    default:
      r.error = "cannot connect (no network, or the service does not allow this page)";
      break;
  }
  // The request's own check sees only answers with a 2xx status. A refusal turns success into
  // failure but leaves the body and status code in the response.
  if (r.succeeded && job->request.check) {
    const std::string why = job->request.check(r.body);
    if (!why.empty()) {
      r.succeeded = false;
      r.error = "answer refused: " + why;
    }
  }
  job->done(std::move(r));
}

}  // namespace ke
