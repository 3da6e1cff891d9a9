/*
 * Turns JSON text into a tree owned by a document, and answers typed questions about it through
 * lightweight views. Text is scanned for depth and zero bytes before the nlohmann parser sees it.
 * The overload that reports errors runs a second, event-only pass, and only when the plain parse
 * has failed. Views hold a bare pointer into the document's tree, and each typed read checks the
 * node's kind before converting it. Lookups that find nothing return an empty view, so chained
 * reads need no checks in between.
 */
#include "engine/services/Json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace ke {

using nlohmann::json;

namespace {
const json* node(const void* p) { return static_cast<const json*>(p); }

// Nesting depth outside strings; parsing refuses what goes deeper, so neither the parser nor the
// destructor can run out of stack on hostile input. `at` is where it first goes too deep.
bool depthWithin(std::string_view text, int limit, size_t* at = nullptr) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped whatever it is. In "a\\" the second backslash
      // is used up this way, so the quote after it closes the string and brackets beyond it count
      // again.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[') {
      // With a limit of 256, the 256th open bracket passes and the 257th fails, leaving its index
      // in `at`.
      if (++depth > limit) {
        if (at) *at = i;
        return false;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  // Unbalanced or mismatched brackets pass here; rejecting them is left to the parser.
  return true;
}
}  // namespace

// Lives on the heap, so moving a document leaves the tree at its address and existing views stay
// valid. Assigning over a document destroys its old tree and the views into it.
struct JsonDocument::Impl {
  json value;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::parse(std::string_view text) {
  if (!depthWithin(text, kMaxDepth)) return std::nullopt;
  // The parser would stop at a zero byte and take the part before it; such text is not JSON.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  try {
    JsonDocument doc;
    // With exceptions off, a syntax error comes back as a discarded value, which must be tested
    // before the document is handed out.
    doc.impl_->value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.impl_->value.is_discarded()) return std::nullopt;
    return doc;
  } catch (const std::exception&) {  // allocation failure and the like
    return std::nullopt;
  }
}

std::optional<JsonDocument> JsonDocument::parse(std::string_view text, ParseError& error) {
  auto failAt = [&](size_t offset, std::string reason) {
    error = ParseError{1, 1, std::move(reason)};
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++error.line;
        error.column = 1;
      } else {
        ++error.column;
      }
    }
    return std::optional<JsonDocument>();
  };
  size_t deep = 0;
  if (!depthWithin(text, kMaxDepth, &deep)) return failAt(deep, "nested too deeply");
  if (const size_t zero = text.find('\0'); zero != std::string_view::npos) return failAt(zero, "a zero byte");
  // On success `error` is left as the caller passed it.
  if (std::optional<JsonDocument> doc = parse(text)) return doc;
  // Parsed again to learn where it broke: the parser gives the count of bytes read up to and
  // including the offending one.
  struct Where : nlohmann::json_sax<json> {
    size_t offset = 0;
    std::string what;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
      // The count becomes an index from 0: in "{x" the parser stops after 2 bytes, so the offset
      // is 1.
      offset = position > 0 ? position - 1 : 0;
      // "parse error at line 1, column 2: syntax error while parsing value - invalid literal; ...":
      // the part after the place, which is counted here the same way for every failure.
      what = ex.what();
      const size_t column = what.find("column ");
      // Searching from "column " skips any earlier colon; a message without a place is searched
      // from its start.
      const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
      if (colon != std::string::npos) what.erase(0, colon + 2);
      if (what.size() > 120) what.resize(120);
      return false;
    }
  } where;
  try {
    json::sax_parse(text.begin(), text.end(), &where);
  } catch (const std::exception&) {
    return failAt(text.size(), "not JSON");
  }
  // An empty reason means this pass met no syntax error, so the first failure had another cause
  // and the end of the text is given.
  return failAt(where.what.empty() ? text.size() : where.offset,
                where.what.empty() ? "not JSON" : where.what);
}

// Needs a document that has not been moved from, since `impl_` is then null.
JsonValue JsonDocument::root() const { return JsonValue(&impl_->value); }

bool JsonValue::isObject() const { return node_ && node(node_)->is_object(); }
bool JsonValue::isArray() const { return node_ && node(node_)->is_array(); }
bool JsonValue::isString() const { return node_ && node(node_)->is_string(); }
bool JsonValue::isBool() const { return node_ && node(node_)->is_boolean(); }
bool JsonValue::isNull() const { return node_ && node(node_)->is_null(); }
bool JsonValue::isNumber() const { return node_ && node(node_)->is_number(); }
// The library stores non-negative literals as unsigned and negative ones as signed, so only the
// unsigned kind needs a range check: 9223372036854775807 passes, one more does not. 5.0 is a float
// and fails.
bool JsonValue::isInteger() const {
  if (!node_) return false;
  const json& j = *node(node_);
  if (j.is_number_integer() && !j.is_number_unsigned()) return true;
  return j.is_number_unsigned() &&
         j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

// A member whose value is null still counts as present.
bool JsonValue::hasMember(const std::string& name) const { return member(name).isPresent(); }

JsonValue JsonValue::member(const std::string& name) const {
  if (!isObject()) return {};
  const json& j = *node(node_);
  auto it = j.find(name);
  if (it == j.end()) return {};
  return JsonValue(&*it);
}

std::optional<std::string> JsonValue::asString() const {
  if (!isString()) return std::nullopt;
  return node(node_)->get_ref<const std::string&>();
}

std::optional<int64_t> JsonValue::asInt() const {
  if (!isInteger()) return std::nullopt;
  const json& j = *node(node_);
  // The cast cannot overflow, because isInteger has already refused anything above the int64_t
  // maximum.
  if (j.is_number_unsigned()) return static_cast<int64_t>(j.get<uint64_t>());
  return j.get<int64_t>();
}

std::optional<double> JsonValue::asDouble() const {
  if (!isNumber()) return std::nullopt;
  return node(node_)->get<double>();
}

std::optional<bool> JsonValue::asBool() const {
  if (!isBool()) return std::nullopt;
  return node(node_)->get<bool>();
}

std::optional<std::string> JsonValue::getString(const std::string& name) const {
  return member(name).asString();
}
std::optional<int64_t> JsonValue::getInt(const std::string& name) const { return member(name).asInt(); }
std::optional<bool> JsonValue::getBool(const std::string& name) const { return member(name).asBool(); }

size_t JsonValue::size() const {
  if (!node_) return 0;
  const json& j = *node(node_);
  // The library reports size 1 for a string or number, hence the kind check.
  return (j.is_object() || j.is_array()) ? j.size() : 0;
}

JsonValue JsonValue::at(size_t index) const {
  // The bound is tested here because the library's const index operator does not check it.
  if (!isArray() || index >= node(node_)->size()) return {};
  return JsonValue(&(*node(node_))[index]);
}

std::vector<std::string> JsonValue::memberNames() const {
  std::vector<std::string> names;
  if (!isObject()) return names;
  // Names come in sorted order, not the order of the text, because the library's default object is
  // a sorted map.
  for (auto it = node(node_)->begin(); it != node(node_)->end(); ++it) names.push_back(it.key());
  return names;
}

}  // namespace ke
