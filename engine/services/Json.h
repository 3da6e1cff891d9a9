#pragma once
// Reading JSON answers with type checks. A document is parsed once; members are read by name as
// text or integer, and a member that is missing or of another type reads as absent. Malformed
// text gives no document. No exception leaves this reader.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ke {

class JsonDocument;

// A view of one value inside a document; it stays valid while the document lives. A default
// view (or one taken from a missing member) is "absent" and answers absent to everything.
class JsonValue {
 public:
  JsonValue() = default;

  bool isPresent() const { return node_ != nullptr; }
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isInteger() const;  // a JSON number without fraction or exponent that fits in 64 bits
  bool isBool() const;
  bool isNumber() const;  // any JSON number, whole or not
  bool isNull() const;

  bool hasMember(const std::string& name) const;
  JsonValue member(const std::string& name) const;  // absent unless this is an object with it
  std::optional<std::string> getString(const std::string& name) const;
  std::optional<int64_t> getInt(const std::string& name) const;
  std::optional<bool> getBool(const std::string& name) const;
  // This value itself.
  std::optional<std::string> asString() const;
  std::optional<int64_t> asInt() const;
  std::optional<bool> asBool() const;
  // Any number, as a double (large integers lose their last digits).
  std::optional<double> asDouble() const;

  size_t size() const;               // members of an object, elements of an array, else 0
  JsonValue at(size_t index) const;  // array element, absent when out of range
  std::vector<std::string> memberNames() const;

 private:
  friend class JsonDocument;
  explicit JsonValue(const void* node) : node_(node) {}
  const void* node_ = nullptr;  // const nlohmann::json*
};

class JsonDocument {
 public:
  // Nesting deeper than this is refused (the text is malformed for this reader).
  static constexpr int kMaxDepth = 256;

  static std::optional<JsonDocument> parse(std::string_view text);
  // Where and why a text is not JSON: line and column of the offending character, from 1.
  struct ParseError {
    size_t line = 0, column = 0;
    std::string reason;
  };
  // As parse, and on failure fills `error`.
  static std::optional<JsonDocument> parse(std::string_view text, ParseError& error);
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  JsonValue root() const;

 private:
  struct Impl;
  JsonDocument();
  std::unique_ptr<Impl> impl_;
};

}  // namespace ke
