// adservice: the ad-configuration service's side on this machine, over HTTPS.
//
//   adservice --cert CERT.pem --key KEY.pem --answer ANSWER.json [--pictures DIR] [--state FILE]
//             [--host 127.0.0.1] [--port N] [--port-file FILE] [--fault 500|stall|broken-json|huge-json]
//
// The user and password the game must send come from the environment (ADSERVICE_USER, default
// "admin", and ADSERVICE_PASSWORD), never from the command line, where other users could read
// them. --port 0 (the default) takes a free port; --port-file receives its number once the
// service listens. Only loopback addresses are served. SIGINT or SIGTERM stops the service.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "AdService.h"

namespace {

bool isLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

int usage(const char* why) {
  std::cerr << "adservice: " << why << "\n"
            << "usage: adservice --cert CERT --key KEY --answer ANSWER.json [--pictures DIR] [--state FILE]\n"
            << "                 [--host 127.0.0.1] [--port N] [--port-file FILE] [--fault KIND]\n"
            << "       credentials from ADSERVICE_USER (default admin) and ADSERVICE_PASSWORD\n";
  return 2;
}

bool writePortFile(const std::string& path, int port) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << port << "\n";
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  AdServiceOptions o;
  std::string portFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string port;
    bool ok = true;
    if (a == "--cert")
      ok = value(o.certFile);
    else if (a == "--key")
      ok = value(o.keyFile);
    else if (a == "--answer")
      ok = value(o.answerFile);
    else if (a == "--pictures")
      ok = value(o.picturesDir);
    else if (a == "--state")
      ok = value(o.stateFile);
    else if (a == "--host")
      ok = value(o.host);
    else if (a == "--port-file")
      ok = value(portFile);
    else if (a == "--fault")
      ok = value(o.fault);
    else if (a == "--port") {
      ok = value(port);
      char* end = nullptr;
      long n = ok ? std::strtol(port.c_str(), &end, 10) : -1;
      if (!ok || *end != '\0' || n < 0 || n > 65535) return usage("--port takes a number from 0 to 65535");
      o.port = static_cast<int>(n);
    } else if (a == "--help") {
      usage("help");
      return 0;
    } else {
      return usage(("unknown argument " + a).c_str());
    }
    if (!ok) return usage(("missing value after " + a).c_str());
  }
  if (o.certFile.empty() || o.keyFile.empty() || o.answerFile.empty())
    return usage("--cert, --key and --answer are needed");
  if (!isLoopback(o.host)) return usage("only loopback addresses are served");
  if (!o.fault.empty() && o.fault != "500" && o.fault != "stall" && o.fault != "broken-json" &&
      o.fault != "huge-json")
    return usage("--fault is one of 500, stall, broken-json, huge-json");
  if (const char* user = std::getenv("ADSERVICE_USER"); user && *user) o.user = user;
  if (const char* password = std::getenv("ADSERVICE_PASSWORD")) o.password = password;

  // Stop signals are taken by one thread, which stops the server from outside any handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  AdService service(o);
  std::string error;
  if (!service.prepare(error)) {
    std::cerr << "adservice: " << error << "\n";
    return 1;
  }
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    std::cout << "adservice: stopping" << std::endl;
    service.stop();
  });
  std::cout << "adservice: listening on " << service.baseUrl() << std::endl;
  if (!portFile.empty() && !writePortFile(portFile, service.port()))
    std::cerr << "adservice: cannot write " << portFile << "\n";
  service.serve();
  // serve() also ends when the listener fails: wake the stopper so it can be joined.
  kill(getpid(), SIGTERM);
  stopper.join();
  return 0;
}
