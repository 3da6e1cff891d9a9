/*
 * Splits a query at its separators first and decodes the pieces afterwards, so an escaped "&" or
 * "=" stays part of its name or value.
 */
#include "QueryArgs.h"

namespace platform {

namespace {

// -1 marks a character that is no hex digit, which decoded() tests before it uses the value.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A broken escape ("%4", "%zz") stays as it is written.
std::string decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> queryToArgs(const std::string& query) {
  std::vector<std::string> args;
  std::string q = query;
  if (!q.empty() && q[0] == '?') q.erase(0, 1);
  const size_t hash = q.find('#');
  if (hash != std::string::npos) q.resize(hash);
  size_t start = 0;
  // The last pair sets start to one past the size, which ends the loop; a trailing "&" only yields
  // an empty pair, and that is skipped.
  while (start <= q.size()) {
    size_t end = q.find('&', start);
    if (end == std::string::npos) end = q.size();
    const std::string pair = q.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = decoded(pair.substr(0, eq));
    if (name.empty()) continue;
    args.push_back("--" + name);
    // "a=b%26c" gives "--a" and "b&c". "a=" gives an empty second word, unlike a bare "a", which
    // gives none.
    if (eq != std::string::npos) args.push_back(decoded(pair.substr(eq + 1)));
  }
  return args;
}

}  // namespace platform
