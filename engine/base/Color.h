/*
 * Holds colours as plain byte channels, opaque white by default, and combines two of them channel
 * by channel; everything here can be evaluated at compile time.
 */
#pragma once
// Colours: 8 bits a channel. Tints multiply: white leaves a picture as it is.
#include <cstdint>

namespace ke {

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B&) const = default;

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
  static constexpr Color3B red() { return {255, 0, 0}; }
  static constexpr Color3B green() { return {0, 255, 0}; }
  static constexpr Color3B blue() { return {0, 0, 255}; }
  static constexpr Color3B yellow() { return {255, 255, 0}; }
  static constexpr Color3B orange() { return {255, 127, 0}; }
  static constexpr Color3B gray() { return {166, 166, 166}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
  // Drops alpha without multiplying it into the channels.
  constexpr Color3B rgb() const { return {r, g, b}; }
};

// Channel product, rounded: 255 * x = x.
constexpr uint8_t multiplyChannel(uint8_t x, uint8_t y) {
  // Adding 127, half the divisor, rounds to nearest: 100 * 130 = 13000, plus 127 is 13127, and
  // 13127 / 255 gives 51, where plain division would give 50. The largest case, 255 * 255 + 127 =
  // 65152, still gives 255, so the cast loses nothing.
  return static_cast<uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
}
constexpr Color3B multiply(Color3B x, Color3B y) {
  return {multiplyChannel(x.r, y.r), multiplyChannel(x.g, y.g), multiplyChannel(x.b, y.b)};
}

}  // namespace ke
