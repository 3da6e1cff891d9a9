/*
 * Turns encoded picture bytes into RGBA pixels and RGBA pixels back into PNG or JPEG bytes. stb is
 * built without its own file access, so both directions work in memory and the files are read and
 * written here with C stdio. Reading loads the whole file, checks the header, then decodes; asking
 * for a size stops after the header check. Nothing is kept between calls.
 */
#include "engine/backend/web/StbImageCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/base/Log.h"

// The decoders the game's pictures need, nothing that reads other files by name.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace ke {

namespace {

// The whole file, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread gives 0 at the end of the file and on an error alike; ferror tells the two apart. An
  // empty file counts as read, with no bytes.
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The size from the header alone; false when it is no picture stb reads.
bool headerSize(const uint8_t* data, size_t size, int& width, int& height) {
  // stb takes the length as an int, so a larger size must be refused before the cast. Empty input
  // ends here too, which covers the null data() an empty vector may have.
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) return false;
  width = w;
  height = h;
  return w > 0 && h > 0;
}

// Decodes to RGBA; a picture larger than any texture is refused from its header, before a byte of
// it is decoded. `why` says what went wrong.
bool decodeRgba(const uint8_t* data, size_t size, Image& out, std::string& why) {
  int w = 0, h = 0;
  if (!headerSize(data, size, w, h)) {
    why = "not a picture";
    return false;
  }
  if (w > Renderer::kMaxTextureSide || h > Renderer::kMaxTextureSide) {
    why = "larger than " + std::to_string(Renderer::kMaxTextureSide) + " pixels a side";
    return false;
  }
  int channels = 0;
  // The 4 asks for RGBA whatever the file holds, so a picture without alpha comes out opaque;
  // `channels` only receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    why = reason ? reason : "cannot be decoded";
    return false;
  }
  out.width = w;
  out.height = h;
  // The cast to size_t comes first so that the whole product is computed in size_t and not in int.
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

// stb may hand over one picture in several pieces, so each call appends to the vector passed as
// `context`.
void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}

}  // namespace

bool StbImageCodec::read(const std::string& absolutePath, Image& out) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(absolutePath, bytes)) {
    log("Image: cannot read %s: %s", absolutePath.c_str(), std::strerror(errno));
    return false;
  }
  std::string why;
  if (!decodeRgba(bytes.data(), bytes.size(), out, why)) {
    log("Image: cannot read %s: %s", absolutePath.c_str(), why.c_str());
    return false;
  }
  return true;
}

bool StbImageCodec::readSize(const std::string& absolutePath, int& width, int& height) {
  std::vector<uint8_t> bytes;
  return readWholeFile(absolutePath, bytes) && headerSize(bytes.data(), bytes.size(), width, height);
}

// The reason for a failure is dropped: unlike read(), this logs nothing and the caller learns only
// that it failed.
bool StbImageCodec::decode(const uint8_t* data, size_t size, Image& out) {
  std::string why;
  return decodeRgba(data, size, out, why);
}

bool StbImageCodec::write(const std::string& absolutePath, const Image& image, int jpegQuality) {
  // The encoders read width * height * 4 bytes, so a shorter buffer would be read past its end; a
  // longer one is accepted.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    log("Image: nothing to write to %s", absolutePath.c_str());
    return false;
  }
  std::vector<uint8_t> encoded;
  // A quality of 0 or less means PNG, anything above means JPEG capped at 100: 150 is encoded as
  // 100. Encoding ends before the file is opened, so a failed encode leaves an existing file as it
  // was.
  const int ok = jpegQuality <= 0
                     ? stbi_write_png_to_func(appendBytes, &encoded, image.width, image.height, 4,
                                              image.rgba.data(), image.width * 4)
                     : stbi_write_jpg_to_func(appendBytes, &encoded, image.width, image.height, 4,
                                              image.rgba.data(), jpegQuality > 100 ? 100 : jpegQuality);
  if (!ok || encoded.empty()) {
    log("Image: cannot encode %s", absolutePath.c_str());
    return false;
  }
  std::FILE* f = std::fopen(absolutePath.c_str(), "wb");
  if (!f) {
    log("Image: cannot write %s: %s", absolutePath.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts as well. It is called
  // before either result is tested, so a short write still closes the file.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    log("Image: cannot write %s", absolutePath.c_str());
    return false;
  }
  return true;
}

}  // namespace ke
