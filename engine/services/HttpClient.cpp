#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace ke {

struct HttpClient::Job {
  HttpRequest request;
  HttpCallback callback;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::vector<uint8_t> body;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {0};

  ~Job() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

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

  bool prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Addresses come from a server's answer: never let one reach files or other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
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
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    return true;
  }

  HttpResponse finish(CURLcode rc) {
    HttpResponse r;
    r.tag = request.tag;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    if (overCap || rc == CURLE_FILESIZE_EXCEEDED) {
      r.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      r.error = std::string("timed out: ") + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
    } else if (rc != CURLE_OK) {
      r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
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

HttpClient::HttpClient() {
  // The worker posts into the queue of this client's context, which outlives it (a lower slot).
  queue_ = &context().mainThread();
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::send(HttpRequest request, HttpCallback callback) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->callback = std::move(callback);
  ++inFlight_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Job>> running;
  auto complete = [this](std::unique_ptr<Job> job, HttpResponse response) {
    std::shared_ptr<Job> shared(std::move(job));
    auto resp = std::make_shared<HttpResponse>(std::move(response));
    queue_->post([this, shared, resp] {
      --inFlight_;
      if (shared->callback) shared->callback(*resp);
    });
  };
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      if (!job->prepare()) {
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
      curl_multi_remove_handle(multi, easy);
      for (auto it = running.begin(); it != running.end(); ++it) {
        if ((*it)->easy == easy) {
          std::unique_ptr<Job> job = std::move(*it);
          running.erase(it);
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
  for (auto& job : running) curl_multi_remove_handle(multi, job->easy);
}

}  // namespace ke
