#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

std::string base64Encode(std::string_view bytes);

// Strict: nullopt for a length that is not a multiple of four, a character outside the alphabet,
// misplaced padding or non-zero bits after the last whole byte.
std::optional<std::string> base64Decode(std::string_view text);
