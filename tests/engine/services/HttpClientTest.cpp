#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace {

using ke::HttpClient;
using ke::HttpRequest;
using ke::HttpResponse;

// Plays the main loop: drains the queue (as a frame start does) until the answer arrived.
std::optional<HttpResponse> runUntilAnswered(HttpClient& client, HttpRequest request, int seconds = 10) {
  std::optional<HttpResponse> answer;
  std::thread::id caller = std::this_thread::get_id();
  bool onMainThread = false;
  client.send(std::move(request), [&](const HttpResponse& r) {
    onMainThread = std::this_thread::get_id() == caller;
    answer = r;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    ke::context().mainThread().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(!answer || onMainThread) << "callback ran off the main thread";
  return answer;
}

HttpRequest get(const std::string& url, const std::string& tag = "t") {
  HttpRequest r;
  r.url = url;
  r.tag = tag;
  return r;
}

TEST(HttpClient, NormalAnswerArrivesOnTheMainThreadWithItsTag) {
  kst::LocalHttpServer server;
  HttpClient client;
  auto r = runUntilAnswered(client, get(server.url("/ok"), "TARNO"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->succeeded);
  EXPECT_EQ(r->statusCode, 200);
  EXPECT_EQ(r->bodyText(), "hello");
  EXPECT_EQ(r->tag, "TARNO");
  EXPECT_EQ(r->error, "");
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, PostSendsHeadersAndBodyAsGiven) {
  kst::LocalHttpServer server;
  HttpClient client;
  HttpRequest req = get(server.url("/echo"));
  req.method = HttpRequest::Method::Post;
  req.headers = {"Authorization: Basic YWRtaW46cGFzc3dvcmQ=", "X-Extra: 1", "X-Split: 1\r\nX-Injected: 2"};
  req.body = "pn=com.example&pv=1.0&lang=ja&json=1";
  auto r = runUntilAnswered(client, req);
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(r->succeeded) << r->error;
  std::string echoed = r->bodyText();
  EXPECT_EQ(echoed.rfind("POST /echo\n", 0), 0u) << echoed;
  EXPECT_NE(echoed.find("Authorization: Basic YWRtaW46cGFzc3dvcmQ="), std::string::npos);
  EXPECT_NE(echoed.find("X-Extra: 1"), std::string::npos);
  EXPECT_EQ(echoed.find("X-Injected"), std::string::npos);  // a header with a line break is left out
  EXPECT_EQ(echoed.substr(echoed.size() - req.body.size()), req.body);
}

TEST(HttpClient, FailuresEndAsFailuresWithAReason) {
  kst::LocalHttpServer server(9u * 1024u * 1024u);
  kst::UnansweringPort silent;
  HttpClient client;
  struct Case {
    const char* name;
    std::string url;
    long connectTimeoutMs, totalTimeoutMs;
    long expectedStatus;
    const char* errorFragment;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(kst::LocalHttpServer::closedPort()) + "/ok", 10000,
       30000, 0, ""},
      {"no connection in time", "http://127.0.0.1:" + std::to_string(silent.port()) + "/ok", 300, 30000, 0,
       "timed out"},
      {"server error", server.url("/500"), 10000, 30000, 500, "HTTP status 500"},
      {"too slow", server.url("/slow"), 10000, 300, 200, "timed out"},
      {"announced too big", server.url("/big"), 10000, 30000, 200, "body larger than 8388608 bytes"},
      {"streamed too big", server.url("/bigchunked"), 10000, 30000, 200, "body larger than 8388608 bytes"},
      {"not http", "file:///etc/hostname", 10000, 30000, 0, ""},
      {"redirect to a file", server.url("/redirect-file"), 10000, 30000, 302, ""},
      {"not an address", "::::", 10000, 30000, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = get(c.url);
    req.connectTimeoutMs = c.connectTimeoutMs;
    req.totalTimeoutMs = c.totalTimeoutMs;
    auto r = runUntilAnswered(client, req);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->statusCode, c.expectedStatus);
    EXPECT_FALSE(r->error.empty());
    EXPECT_NE(r->error.find(c.errorFragment), std::string::npos) << r->error;
    // The reason is logged by callers; where the request went is not part of it.
    EXPECT_EQ(r->error.find("127.0.0.1"), std::string::npos) << r->error;
    EXPECT_EQ(r->error.find("localhost"), std::string::npos) << r->error;
    EXPECT_EQ(r->error.find(" port "), std::string::npos) << r->error;
    if (std::string(c.name).find("big") != std::string::npos) {
      EXPECT_TRUE(r->body.empty());
    }
  }
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, ASlowRequestDoesNotHoldBackOthersOrTheCaller) {
  kst::LocalHttpServer server;
  HttpClient client;
  bool slowDone = false;
  HttpRequest slow = get(server.url("/slow"), "slow");
  slow.totalTimeoutMs = 3000;
  auto before = std::chrono::steady_clock::now();
  client.send(slow, [&](const HttpResponse&) { slowDone = true; });
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  auto fast = runUntilAnswered(client, get(server.url("/ok"), "fast"), 2);
  ASSERT_TRUE(fast.has_value());
  EXPECT_TRUE(fast->succeeded);
  EXPECT_FALSE(slowDone);
  EXPECT_EQ(client.inFlight(), 1u);
}

TEST(HttpClient, CallbacksWaitForTheFrameStart) {
  kst::LocalHttpServer server;
  HttpClient client;
  bool called = false;
  client.send(get(server.url("/ok")), [&](const HttpResponse&) { called = true; });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ke::context().mainThread().pending() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(ke::context().mainThread().pending(), 1u);
  EXPECT_FALSE(called);  // finished on the worker, not yet delivered
  ke::context().mainThread().drain();
  EXPECT_TRUE(called);
}

// Redirects never carry the body or the credentials to another origin, never go from https down
// to http; a 301/302/303 of a POST goes on as a GET without the body, as browsers do.
TEST(HttpClient, RedirectsKeepBodiesAndCredentialsWithTheirOrigin) {
  kst::LocalHttpServer server;
  HttpClient client;
  struct Case {
    const char* name;
    const char* path;
    bool succeeds;
    const char* echoedMethod;
    bool bodySent, credentialsSent;
  } cases[] = {
      {"307 to the same origin", "/to/307/127.0.0.1/echo", true, "POST", true, true},
      {"307 to another host", "/to/307/localhost/echo", false, "", false, false},
      {"308 to another host", "/to/308/localhost/echo", false, "", false, false},
      {"302 to another host", "/to/302/localhost/echo", true, "GET", false, false},
      {"303 to the same origin", "/to/303/127.0.0.1/echo", true, "GET", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = get(server.url(c.path));
    req.method = HttpRequest::Method::Post;
    req.headers = {"Authorization: Basic c2VjcmV0", "Content-Type: application/x-www-form-urlencoded"};
    req.body = "password=secret-body";
    const int servedBefore = server.requestsServed();
    auto r = runUntilAnswered(client, req);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->succeeded, c.succeeds) << r->error;
    const std::string echoed = r->bodyText();
    if (c.succeeds) {
      EXPECT_EQ(echoed.rfind(std::string(c.echoedMethod) + " /echo", 0), 0u) << echoed;
      EXPECT_EQ(echoed.find("secret-body") != std::string::npos, c.bodySent);
      EXPECT_EQ(echoed.find("c2VjcmV0") != std::string::npos, c.credentialsSent);
    } else {
      EXPECT_NE(r->error.find("redirect not followed"), std::string::npos) << r->error;
      EXPECT_EQ(server.requestsServed(), servedBefore + 1);  // only the redirecting answer
    }
  }

  struct Rule {
    const char *from, *to;
    long status;
    bool post;
    bool allowed;
  } rules[] = {
      {"https://a.example/x", "http://a.example/y", 302, false, false},
      {"https://a.example/x", "https://b.example/y", 302, false, true},
      {"http://a.example/x", "https://a.example/y", 301, true, true},
      {"https://a.example/x", "https://a.example:8443/y", 307, true, false},
      {"https://a.example/x", "https://A.EXAMPLE/y", 308, true, true},
      {"http://a.example/x", "ftp://a.example/y", 302, false, false},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(std::string(rule.from) + " -> " + rule.to);
    EXPECT_EQ(HttpClient::redirectRefusal(rule.from, rule.to, rule.status, rule.post).empty(), rule.allowed);
  }
}

// A client destroyed while a finished request's callback waits for the next frame: the callback
// must not run (its owner is gone) and nothing of the client may be touched.
TEST(HttpClient, DestroyedClientLeavesNoCallbackBehind) {
  kst::LocalHttpServer server;
  bool called = false;
  {
    HttpClient client;
    client.send(get(server.url("/ok")), [&](const HttpResponse&) { called = true; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ke::context().mainThread().pending() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(ke::context().mainThread().pending(), 0u);
  }
  ke::context().mainThread().drain();
  EXPECT_FALSE(called);
}

// A transport without a thread of its own (the browser's fetch answers on the main thread, and a
// refused request inside start() itself): the callback still waits for the frame start and runs
// once, the answer's check still turns a refused body into a failure, and what a transport still
// holds when the client goes is never answered.
class InlineTransport : public ke::HttpTransport {
 public:
  explicit InlineTransport(std::vector<Done>* held) : held_(held) {}
  void start(HttpRequest request, Done done) override {
    if (request.url == "hold") {
      held_->push_back(std::move(done));
      return;
    }
    HttpResponse r;
    r.tag = request.tag;
    r.statusCode = 200;
    r.succeeded = true;
    r.body = {'o', 'k'};
    done(std::move(r));
  }

 private:
  std::vector<Done>* held_;
};

TEST(HttpClient, ATransportAnsweringAtOnceStillAnswersAtTheFrameStart) {
  std::vector<ke::HttpTransport::Done> held;
  HttpClient client(std::make_unique<InlineTransport>(&held));
  std::vector<std::string> answers;
  client.send(get("now", "plain"),
              [&](const HttpResponse& r) { answers.push_back(r.tag + ":" + r.bodyText()); });
  HttpRequest refused = get("now", "checked");
  refused.check = [](const std::vector<uint8_t>& body) { return body.size() == 2 ? "not a picture" : ""; };
  client.send(refused, [&](const HttpResponse& r) {
    answers.push_back(r.tag + ":" + (r.succeeded ? "ok" : r.error));
  });
  EXPECT_TRUE(answers.empty()) << "a callback ran inside send()";
  EXPECT_EQ(client.inFlight(), 2u);
  ke::context().mainThread().drain();
  ke::context().mainThread().drain();
  EXPECT_EQ(answers, (std::vector<std::string>{"plain:ok", "checked:answer refused: not a picture"}));
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, WithoutATransportEveryRequestFailsAsUnreachable) {
  HttpClient client(nullptr);
  std::optional<HttpResponse> answer;
  client.send(get("http://127.0.0.1:9/x", "TARNO"), [&](const HttpResponse& r) { answer = r; });
  ke::context().mainThread().drain();
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->succeeded);
  EXPECT_EQ(answer->statusCode, 0);
  EXPECT_EQ(answer->tag, "TARNO");
  EXPECT_FALSE(answer->error.empty());
}

TEST(HttpClient, AnAnswerAfterTheClientIsGoneIsDropped) {
  std::vector<ke::HttpTransport::Done> held;
  bool called = false;
  {
    HttpClient client(std::make_unique<InlineTransport>(&held));
    client.send(get("hold"), [&](const HttpResponse&) { called = true; });
  }
  ASSERT_EQ(held.size(), 1u);
  HttpResponse late;
  late.succeeded = true;
  held[0](late);  // a browser answering after the page dropped the client
  ke::context().mainThread().drain();
  EXPECT_FALSE(called);
}

}  // namespace
