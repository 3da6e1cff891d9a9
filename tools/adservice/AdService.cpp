/*
 * Answers a login with configured JSON and serves picture files, over HTTPS. prepare() has to
 * succeed before serve(): it loads the answer, builds the expected credentials, opens the device
 * registry, sets the routes and binds the port that baseUrl() reports. A login passes
 * authorized(), gets its number from the registry and receives a copy of the answer filled in by
 * answerFor(), unless the chosen fault changes the reply. stop() also raises a flag that ends a
 * stalled login.
 */
#include "AdService.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace {

// A failed open leaves the stream in a failed state, so ok becomes false. An empty file gives ok
// true and an empty string, which is why callers test for emptiness as well.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

// Same length and same bytes, in a time that does not depend on where they first differ.
bool sameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // XOR is zero only for equal bytes and OR never clears a bit, so one difference anywhere leaves
  // diff nonzero.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Changes strings in place at any depth of objects and arrays; object keys, numbers and other
// values stay as they are.
void replaceBase(nlohmann::json& value, const std::string& base) {
  if (value.is_string()) {
    std::string s = value.get<std::string>();
    // The search resumes behind the inserted text, so a base that itself held the marker could not
    // loop forever. The 8 below is the marker's length.
    for (size_t at = s.find("{{BASE}}"); at != std::string::npos; at = s.find("{{BASE}}", at + base.size()))
      s.replace(at, 8, base);
    value = s;
  } else if (value.is_object() || value.is_array()) {
    for (auto& child : value) replaceBase(child, base);
  }
}

// A picture name of the pictures folder: letters, digits, '-', '_' and '.', not starting with '.'.
bool isPictureName(const std::string& name) {
  // Refusing a leading dot rules out "..", and the loop below refuses '/', so a name cannot point
  // outside the folder.
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return true;
}

// Text from a request, for one log line: control characters become spaces, and it is cut short.
std::string printable(std::string s) {
  if (s.size() > 80) s = s.substr(0, 80) + "...";
  for (auto& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return s;
}

}  // namespace

AdService::AdService(AdServiceOptions options) : options_(std::move(options)) {}

// Defined here because the header only forward-declares SSLServer, and unique_ptr needs the
// complete type to delete it.
AdService::~AdService() = default;

// Packs three bytes into 24 bits and emits them as four 6-bit letters. The unsigned char casts
// keep bytes above 0x7F from being sign-extended over their neighbours.
std::string AdService::base64(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two letters and "==", two give three letters and "=". "Hi" is 0x4869,
  // padded to 0x486900, hence "SGk=".
  if (size_t rest = bytes.size() - i) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A host containing ':' is taken as IPv6 and bracketed, so that its colons stay apart from the one
// before the port. The port reads 0 until prepare() has bound it.
std::string AdService::baseUrl() const {
  const bool v6 = options_.host.find(':') != std::string::npos;
  return "https://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

bool AdService::prepare(std::string& error) {
  if (options_.password.empty()) {
    error = "no password given (ADSERVICE_PASSWORD)";
    return false;
  }
  bool ok = false;
  answerText_ = readFile(options_.answerFile, ok);
  if (!ok || answerText_.empty()) {
    error = "cannot read the answer file " + options_.answerFile;
    return false;
  }
  // The broken-json fault sends the raw text cut in half, so only there may the file fail to
  // parse. Elsewhere it must be an object, because answerFor() sets a key in it. The false
  // argument makes parse return a discarded value instead of throwing.
  if (options_.fault != "broken-json") {
    auto parsed = nlohmann::json::parse(answerText_, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      error = "the answer file holds no JSON object";
      return false;
    }
  }
  // authorized() compares the whole header with this, so a client must match it byte for byte, the
  // scheme's capital letter included.
  expectedAuthorization_ = "Basic " + base64(options_.user + ":" + options_.password);
  devices_ = std::make_unique<DeviceRegistry>(options_.stateFile);

  server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
  if (!server_->is_valid()) {
    error = "the certificate or key cannot be used";
    return false;
  }
  server_->set_payload_max_length(16 * 1024);
  // One request a connection: a stopping service then waits for no idle client.
  server_->set_keep_alive_max_count(1);
  server_->set_read_timeout(5, 0);
  server_->Post(kLoginPath,
                [this](const httplib::Request& req, httplib::Response& res) { handleLogin(req, res); });
  // The group takes a single path segment, so deeper paths do not match this route.
  server_->Get(R"(/pictures/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) { handlePicture(req, res); });
  server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Method, path and status only: headers carry the credentials.
    std::cout << "adservice: " << req.method << " " << req.path << " -> " << res.status << " ("
              << req.remote_addr << ")" << std::endl;
  });
  // Either kind of failed bind leaves port_ at zero or below, so the one check that follows covers
  // both.
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host.c_str());
  } else if (server_->bind_to_port(options_.host.c_str(), options_.port)) {
    port_ = options_.port;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  return true;
}

void AdService::serve() {
  if (server_) server_->listen_after_bind();
}

void AdService::stop() {
  // Set before the server is stopped, so a login held by the stall fault leaves its loop within
  // about 50 ms instead of delaying the shutdown.
  stopping_ = true;
  if (server_) server_->stop();
}

bool AdService::authorized(const httplib::Request& req) const {
  return sameText(req.get_header_value("Authorization"), expectedAuthorization_);
}

// Parses the stored text afresh for each call, so the substitutions never touch the original.
std::string AdService::answerFor(int deviceId) const {
  auto answer = nlohmann::json::parse(answerText_, nullptr, false);
  if (!answer.is_object()) answer = nlohmann::json::object();
  replaceBase(answer, baseUrl());
  // Set after the substitution, replacing any USERID the file holds.
  answer["USERID"] = deviceId;
  // Invalid UTF-8 is written as U+FFFD; the default handler would throw here.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AdService::handleLogin(const httplib::Request& req, httplib::Response& res) {
  if (!authorized(req)) {
    std::cout << "adservice: login refused: wrong or missing credentials" << std::endl;
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"ads\"");
    res.set_content("{\"error\":\"unauthorized\"}", "application/json");
    return;
  }
  // 0 lies outside the range identify() accepts, so a missing, non-numeric or overflowing id leads
  // to a new number. stoll stops at the first non-digit: "12abc" claims 12.
  long long claimed = 0;
  if (req.has_param("id")) {
    try {
      claimed = std::stoll(req.get_param_value("id"));
    } catch (...) {
      claimed = 0;
    }
  }
  bool issued = false;
  const int id = devices_->identify(claimed, issued);
  std::cout << "adservice: login from " << printable(req.get_param_value("pn")) << " lang "
            << printable(req.get_param_value("lang")) << ", id "
            << (req.has_param("id") ? "sent" : "not sent") << ": device " << id
            << (issued ? " (new)" : " (known)") << std::endl;

  // Faults apply after identify(), so a login answered with one has still been given its number.
  if (options_.fault == "500") {
    res.status = 500;
    res.set_content(answerFor(id), "application/json");
  } else if (options_.fault == "stall") {
    // Holds the answer back until the service stops (two minutes at most).
    for (int i = 0; i < 2400 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.status = 503;
  } else if (options_.fault == "broken-json") {
    res.set_content(answerText_.substr(0, answerText_.size() / 2), "application/json");
  } else if (options_.fault == "huge-json") {
    nlohmann::json big = nlohmann::json::parse(answerFor(id));
    big["PADDING"] = std::string(4u * 1024u * 1024u, 'x');
    res.set_content(big.dump(), "application/json");
  } else {
    res.set_content(answerFor(id), "application/json");
  }
}

void AdService::handlePicture(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : "";
  bool ok = false;
  std::string bytes;
  // ok stays false when the name is refused or no folder is set, so those cases end in the same
  // 404 as an unreadable or empty file.
  if (isPictureName(name) && !options_.picturesDir.empty())
    bytes = readFile(options_.picturesDir + "/" + name, ok);
  if (!ok || bytes.empty()) {
    res.status = 404;
    res.set_content("no such picture", "text/plain");
    return;
  }
  res.set_content(bytes, "image/png");
}
