/*
 * Serves canned HTTP answers on a loopback port, with the request path choosing the behaviour: a
 * plain answer, an error, a stall, a large body or a redirect. One thread accepts connections and
 * gives each a worker thread, which reads one request, answers it and closes. stopping_ ends them
 * all: the loops look at it between short polls, and a stalling answer waits on the condition
 * variable. The destructor sets it and joins every thread before the socket closes.
 * UnansweringPort is the opposite, a port that listens but never accepts.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kst {

namespace {
// A loopback socket that cannot be bound or listened on leaves no test to run: say so and stop.
void mustSucceed(int rc, const char* what) {
  if (rc == 0) return;
  std::fprintf(stderr, "local test server: %s failed: %s\n", what, std::strerror(errno));
  std::abort();
}

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into a false result; without it SIGPIPE could end the whole test program.
bool sendAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// Each line in `extra` has to bring its own \r\n, because the final one here is the blank line
// that ends the header.
std::string header(int code, const char* reason, size_t length, const char* extra = "") {
  return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " + std::to_string(length) +
         "\r\nConnection: close\r\n" + extra + "\r\n";
}
}  // namespace

LocalHttpServer::LocalHttpServer(size_t bigBytes) : bigBytes_(bigBytes) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one, which getsockname reads back below, so servers can run
  // side by side.
  addr.sin_port = 0;
  mustSucceed(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), "bind");
  ::listen(listenFd_, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, since the thread uses the listening socket at once and its workers read port_.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a waiter cannot check the flag, miss the notification and then
    // sleep out its full time.
    stopping_ = true;
  }
  stopped_.notify_all();
  // The accept thread goes first: it is the one that adds to workers_, so afterwards the list can
  // be walked without the lock.
  acceptThread_.join();
  for (auto& t : workers_) t.join();
  ::close(listenFd_);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  mustSucceed(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), "bind");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);  // bound, never listened: connecting is refused
  return ntohs(addr.sin_port);
}

// Linux lets one connection wait even with a backlog of 0, so three attempts are more than the
// queue holds. The fillers stay open as long as the object, and the short sleep gives their
// handshakes time to settle.
UnansweringPort::UnansweringPort() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  mustSucceed(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), "bind");
  ::listen(listenFd_, 0);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Fill the accept queue; later handshakes are then dropped by the kernel.
  for (int i = 0; i < 3; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Non-blocking: the connection is under way when this returns (EINPROGRESS), or queued.
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers_.push_back(fd);
  }
  ::usleep(50000);
}

UnansweringPort::~UnansweringPort() {
  for (int fd : fillers_) ::close(fd);
  ::close(listenFd_);
}

void LocalHttpServer::acceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waking every 50 ms lets the loop notice stopping_ even when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // A thread per connection keeps a stalled request from holding up the next. The descriptor is
    // closed here, so serve() may return from anywhere. Finished threads stay in the list until
    // the destructor joins them.
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void LocalHttpServer::waitStopped(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers a stop that came before the wait as well as spurious wake-ups.
  stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void LocalHttpServer::serve(int fd) {
  std::string request;
  char buf[4096];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline && !stopping_) {
    // The 4 is the blank line after the header: a header ending at 100 with a content length of 20
    // is complete at 124 bytes.
    if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + contentLength) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
      std::string head = request.substr(0, headerEnd);
      // Header names ignore case, so the search runs on a lowered copy; the request itself stays
      // as sent for /echo.
      for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      size_t cl = head.find("content-length:");
      // 15 is the length of "content-length:"; strtoul skips the blank after it and gives 0 when
      // no number follows.
      if (cl != std::string::npos) contentLength = std::strtoul(head.c_str() + cl + 15, nullptr, 10);
    }
  }
  // Without a complete header the connection closes unanswered and is not counted. A body cut
  // short by the deadline is still answered.
  if (headerEnd == std::string::npos) return;
  // Counted before the answer goes out, so a client that has its answer finds itself in the count.
  ++served_;
  std::string firstLine = request.substr(0, request.find("\r\n"));
  size_t sp1 = firstLine.find(' '), sp2 = firstLine.rfind(' ');
  std::string method = firstLine.substr(0, sp1);
  // The path lies between the first and the last blank: "GET /ok HTTP/1.1" has them at 3 and 7,
  // which gives "/ok".
  std::string path = firstLine.substr(sp1 + 1, sp2 - sp1 - 1);

  if (path == "/ok") {
    sendAll(fd, header(200, "OK", 5) + "hello");
  } else if (path == "/echo") {
    std::string body =
        method + " " + path + "\n" + request.substr(0, headerEnd) + "\n" + request.substr(headerEnd + 4);
    sendAll(fd, header(200, "OK", body.size()) + body);
  } else if (path == "/500") {
    sendAll(fd, header(500, "Internal Server Error", 6) + "broken");
  } else if (path == "/slow") {
    // The blank line that ends the header is left out, so the client keeps waiting until the
    // connection closes, after five seconds or when the server stops.
    sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n");
    waitStopped(5000);
  } else if (path == "/big" || path == "/bigchunked") {
    bool chunked = path == "/bigchunked";
    std::string head = chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                               : header(200, "OK", bigBytes_);
    if (!sendAll(fd, head)) return;
    std::string block(64 * 1024, 'b');
    size_t left = bigBytes_;
    while (left > 0 && !stopping_) {
      size_t n = left < block.size() ? left : block.size();
      std::string piece = block.substr(0, n);
      if (chunked) {
        char size[32];
        // A chunk starts with its size in hex. For 100000 bytes the loop sends "10000" (65536) and
        // then "86a0" (34464).
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        piece.insert(0, size);
        piece += "\r\n";
      }
      if (!sendAll(fd, piece)) return;  // the client hung up: expected once it hits its cap
      left -= n;
    }
    // A chunk of size zero marks the end of the body.
    if (chunked) sendAll(fd, "0\r\n\r\n");
  } else if (path.rfind("/to/", 0) == 0) {
    // /to/CODE/HOST/REST: a redirect with status CODE to http://HOST:<this port>/REST.
    size_t a = path.find('/', 4), b = a == std::string::npos ? a : path.find('/', a + 1);
    if (b == std::string::npos) {
      sendAll(fd, header(404, "Not Found", 0));
    } else {
      // For /to/302/localhost/ok the slashes a and b are at 7 and 17, which gives code 302, host
      // "localhost" and rest "/ok". A path without the slash after the host got the 404 above.
      int code = std::atoi(path.substr(4, a - 4).c_str());
      std::string location = "Location: http://" + path.substr(a + 1, b - a - 1) + ":" +
                             std::to_string(port_) + path.substr(b) + "\r\n";
      sendAll(fd, header(code, "Redirect", 0, location.c_str()));
    }
  } else if (path == "/redirect-file") {
    sendAll(fd, header(302, "Found", 0, "Location: file:///etc/passwd\r\n"));
  } else {
    sendAll(fd, header(404, "Not Found", 0));
  }
}

}  // namespace kst
