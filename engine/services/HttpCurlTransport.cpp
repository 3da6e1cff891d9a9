// The native HTTP transport: libcurl's multi interface on one worker thread, with the client's own
// redirect rules (HttpClient.h).
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"

namespace ke {

namespace {

// One request on its way, from start() to its single answer. It stays on the heap behind a
// unique_ptr because libcurl is handed raw pointers into it: the job itself for onData, the POST
// body and the header list. Moving the unique_ptr between lists leaves those addresses valid. A
// followed redirect reuses the same job with a new easy handle.
struct Job {
  HttpRequest request;
  HttpTransport::Done done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::vector<uint8_t> body;
  bool overCap = false;
  int redirects = 0;
  std::string refusedRedirect;  // why the last redirect was not followed

  // The handle goes first because it still refers to the header list, which libcurl does not copy.
  ~Job() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  // Called by libcurl for each piece of the body. A piece that would pass the cap is dropped
  // whole: with a cap of 1000 and 900 bytes held, 100 more are taken and 101 end the transfer.
  // overCap lets finish() tell this from other write errors.
  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* job = static_cast<Job*>(self);
    size_t n = size * count;
    if (job->body.size() + n > job->request.maxBodyBytes) {
      job->overCap = true;
      return 0;  // ends the transfer with a write error
    }
    job->body.insert(job->body.end(), data, data + n);
    return n;
  }

  // Builds a fresh handle from `request`. Also called again for each redirect hop, so
  // followRedirect must release the old handle and header list first. False only when libcurl
  // gives no handle.
  bool prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Addresses come from a server's answer: never let one reach files or other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are judged by the client (followRedirect), not by libcurl.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (!request.caFile.empty()) {
      // Only that file: the system's certificate folder would otherwise still be searched.
      curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
      curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    for (const auto& h : request.headers) {
      // A line break inside a header would start a header (or a request) of its own.
      if (h.find_first_of("\r\n") != std::string::npos || h.find('\0') != std::string::npos) {
        log("HttpClient: a header with a line break was left out (request %s)", request.tag.c_str());
        continue;
      }
      headerList = curl_slist_append(headerList, h.c_str());
    }
    if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    if (request.method == HttpRequest::Method::Post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The explicit size lets a body with zero bytes in it go out whole. The body is not copied,
      // so request.body must stay unchanged while the transfer runs.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    return true;
  }

  // Turns the outcome into the answer. The order of the tests matters: the cap comes before the
  // general error, since exceeding it also shows up as a write error, and a refused redirect comes
  // before the status test, so a refused 302 reports its reason and not "HTTP status 302". It
  // moves the body out, so call it once per job.
  HttpResponse finish(CURLcode rc) {
    HttpResponse r;
    r.tag = request.tag;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    if (overCap || rc == CURLE_FILESIZE_EXCEEDED) {
      r.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      r.error = std::string("timed out: ") + curl_easy_strerror(rc);
    } else if (rc != CURLE_OK) {
      // libcurl's own detailed message names the host, address and port it tried; callers log the
      // reason, and where a service lives is configuration that never reaches a log.
      r.error = curl_easy_strerror(rc);
    } else if (!refusedRedirect.empty()) {
      r.error = "redirect not followed: " + refusedRedirect;
    } else if (r.statusCode < 200 || r.statusCode > 299) {
      r.error = "HTTP status " + std::to_string(r.statusCode);
    } else {
      r.succeeded = true;
    }
    // The body of an error answer is kept (a server may explain itself); a cut body is not.
    if (!overCap && rc != CURLE_FILESIZE_EXCEEDED) r.body = std::move(body);
    return r;
  }
};

// Prepares the job for the address its answer redirects to; false (the job then fails) when it
// must not be followed.
bool followRedirect(Job& job, long status, const char* location);

class CurlTransport : public HttpTransport {
 public:
  CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
  }

  // The worker sees stopping_ at the top of its loop and leaves; the join comes before the multi
  // handle is freed because the worker uses it until then. A `done` being run at that moment is
  // waited for.
  ~CurlTransport() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(multi_);
  }

  void start(HttpRequest request, Done done) override {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    // Wakes a worker sleeping in curl_multi_poll. A wake-up sent just before the poll begins makes
    // that poll return at once, so the job does not wait out the time-out.
    curl_multi_wakeup(multi_);
  }

 private:
  void run();

  // Guards incoming_ and stopping_, the state that start() and the destructor share with the
  // worker. The list of running jobs is local to run() and needs no lock.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  CURLM* multi_ = nullptr;
  std::thread worker_;
};

void CurlTransport::run() {
  CURLM* multi = multi_;
  std::vector<std::unique_ptr<Job>> running;
  auto complete = [](std::unique_ptr<Job> job, HttpResponse response) {
    if (job->done) job->done(std::move(response));
  };
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      // The lock covers just the swap. Callbacks run without it, so a `done` may call start()
      // again without a deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      if (!job->prepare()) {
        // There is no handle here, so the status code stays 0.
        HttpResponse r = job->finish(CURLE_FAILED_INIT);
        complete(std::move(job), std::move(r));
        continue;
      }
      curl_multi_add_handle(multi, job->easy);
      running.push_back(std::move(job));
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode rc = msg->data.result;
      // The message may not be used after its handle is removed, which is why the handle and
      // result were copied out above. Removal also has to precede the cleanup in followRedirect or
      // below.
      curl_multi_remove_handle(multi, easy);
      for (auto it = running.begin(); it != running.end(); ++it) {
        if ((*it)->easy == easy) {
          long status = 0;
          char* location = nullptr;
          curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
          if (rc == CURLE_OK && status >= 300 && status <= 399 &&
              curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            if (followRedirect(**it, status, location)) {
              // followRedirect replaced the handle, so the new one is added and the job keeps its
              // place in `running`.
              curl_multi_add_handle(multi, (*it)->easy);
              break;
            }
          }
          std::unique_ptr<Job> job = std::move(*it);
          running.erase(it);
          // Reads the status from the handle, so it must come before the cleanup.
          HttpResponse r = job->finish(rc);
          curl_easy_cleanup(job->easy);
          job->easy = nullptr;
          complete(std::move(job), std::move(r));
          break;
        }
      }
    }
    curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
  }
  // Handles leave the multi handle before the jobs are destroyed at the end of this function.
  // Their `done` is not called.
  for (auto& job : running) curl_multi_remove_handle(multi, job->easy);
}

struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin& o) const { return scheme == o.scheme && host == o.host && port == o.port; }
};

// Scheme, host and port of an address, or nothing when it cannot be parsed. The default port is
// filled in, so an https address without a port equals one that spells out 443; scheme and host
// are lowercased to compare regardless of case.
std::optional<Origin> originOf(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<Origin> out;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      Origin o{scheme, host, port};
      for (auto* part : {&o.scheme, &o.host})
        for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out = o;
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

bool isCredentialHeader(const std::string& header) {
  std::string name = header.substr(0, header.find(':'));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "authorization" || name == "cookie" || name == "proxy-authorization";
}

}  // namespace

// The first rule that applies gives the reason. A POST answered with 307 from http to https on the
// same host is refused, because the scheme is part of the origin; a GET with the same answer may
// go on.
std::string HttpClient::redirectRefusal(const std::string& from, const std::string& to, long status,
                                        bool postWithBody) {
  std::optional<Origin> a = originOf(from), b = originOf(to);
  if (!a || !b) return "not an address";
  if (b->scheme != "http" && b->scheme != "https") return "not http or https";
  if (a->scheme == "https" && b->scheme == "http") return "from https to http";
  if ((status == 307 || status == 308) && postWithBody && !(*a == *b))
    return "the request body to another origin";
  return "";
}

namespace {

// On false with refusedRedirect empty, as for a 300 or 304, finish() reports the plain status.
// Five hops are followed; the sixth is refused.
bool followRedirect(Job& job, long status, const char* location) {
  const bool keepsMethod = status == 307 || status == 308;
  if (!keepsMethod && status != 301 && status != 302 && status != 303) return false;
  const bool post = job.request.method == HttpRequest::Method::Post;
  if (job.redirects >= 5) {
    job.refusedRedirect = "more than 5 redirects";
    return false;
  }
  // Copied because `location` belongs to the handle that is cleaned up below.
  const std::string to = location;
  std::string why = HttpClient::redirectRefusal(job.request.url, to, status, post && keepsMethod);
  if (!why.empty()) {
    job.refusedRedirect = why;
    log("HttpClient: a redirect was not followed (%s; request %s)", why.c_str(), job.request.tag.c_str());
    return false;
  }
  // Compared before request.url is overwritten, so each hop is judged against the one before it.
  // Headers removed here stay gone, even if a later hop returns to the first origin.
  if (!(originOf(job.request.url) == originOf(to))) {
    auto& h = job.request.headers;
    h.erase(std::remove_if(h.begin(), h.end(), isCredentialHeader), h.end());
  }
  if (post && !keepsMethod) {
    job.request.method = HttpRequest::Method::Get;
    job.request.body.clear();
  }
  job.request.url = to;
  ++job.redirects;
  curl_easy_cleanup(job.easy);
  job.easy = nullptr;
  if (job.headerList) curl_slist_free_all(job.headerList);
  job.headerList = nullptr;
  // Otherwise the redirect's own body would stand in front of the final answer's and count towards
  // its cap.
  job.body.clear();
  job.overCap = false;
  return job.prepare();
}

}  // namespace

std::unique_ptr<HttpTransport> makeDefaultHttpTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace ke
