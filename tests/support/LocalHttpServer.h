#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the HTTP client tests. Answers by
// path:
//   /ok      200 "hello"
//   /echo    200, body = "METHOD path\n" + the request headers + "\n" + the request body
//   /500     500 "broken"
//   /slow    sends the status line, then waits (until stopped or 5 s) before anything else
//   /big     200 with a body of bigBytes bytes, announced in Content-Length
//   /bigchunked  the same size, chunked, with no length announced
//   /redirect-file  302 to a file: address
//   /to/CODE/HOST/REST  status CODE to http://HOST:<port>/REST (HOST 127.0.0.1 or localhost)
// Each connection is served on its own thread; the server stops in its destructor.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kst {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(size_t bigBytes = 9u * 1024u * 1024u);
  ~LocalHttpServer();
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  int requestsServed() const { return served_.load(); }

  // A port on 127.0.0.1 that nothing listens on.
  static int closedPort();

 private:
  void acceptLoop();
  void serve(int fd);
  void waitStopped(int ms);

  int listenFd_ = -1;
  int port_ = 0;
  size_t bigBytes_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> served_{0};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::thread acceptThread_;
  std::vector<std::thread> workers_;
};

// A port on 127.0.0.1 whose listener never accepts and whose queue is already full: a connection
// attempt gets no answer at all, as with a server that is down behind a firewall.
class UnansweringPort {
 public:
  UnansweringPort();
  ~UnansweringPort();
  int port() const { return port_; }

 private:
  int listenFd_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace kst
