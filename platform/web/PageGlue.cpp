/*
 * Carries calls between the C++ game and the page's JavaScript object. The EM_JS functions are the
 * JavaScript half; the C++ below them gathers the arguments, turns the answers into results and
 * exports two entry points for the page to call. Text is decoded from the wasm heap during the
 * call, so a C++ buffer has to live only until the call returns. An import takes two calls, length
 * and then copy, with the encoded bytes parked on Module in between.
 */
#include "PageGlue.h"

#include <emscripten.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/AppDelegate.h"
#include "core/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/SceneDump.h"
#include "persistence/SavedGameFile.h"

// Every text crosses as bytes and a length, decoded on the other side: no runtime helper of the
// build has to be exported for it.
// clang-format off
EM_JS(int, kestrune_js_has_page, (), { return Module.kestrunePage ? 1 : 0; });

// Returns 0 when there is no page or the page answers 'none', else 1. The picture is copied with
// slice, not viewed with subarray, so the page can go on using it after the C++ vector is freed; a
// length of 0 passes null for it.
EM_JS(int, kestrune_js_share, (const char* title, int titleLength, const char* text, int textLength,
                               const char* url, int urlLength, const uint8_t* png, int pngLength,
                               const char* name, int nameLength), {
  const page = Module.kestrunePage;
  if (!page) return 0;
  const s = (at, n) => new TextDecoder().decode(HEAPU8.subarray(at, at + n));
  const picture = pngLength > 0 ? HEAPU8.slice(png, png + pngLength) : null;
  const how = page.share(s(title, titleLength), s(text, textLength), s(url, urlLength), picture,
                         s(name, nameLength));
  return how === 'none' ? 0 : 1;
});

// Without a page the reminder is dropped and the caller is not told. `repeat` crosses as an int
// and is turned back into a boolean for the page.
EM_JS(void, kestrune_js_schedule_reminder, (const char* key, int keyLength, const char* message,
                                            int messageLength, int delayMinutes, int repeat,
                                            int intervalMinutes), {
  const page = Module.kestrunePage;
  if (!page) return;
  const s = (at, n) => new TextDecoder().decode(HEAPU8.subarray(at, at + n));
  page.scheduleReminder(s(key, keyLength), s(message, messageLength), delayMinutes, !!repeat,
                        intervalMinutes);
});

EM_JS(void, kestrune_js_cancel_reminder, (const char* key, int keyLength), {
  const page = Module.kestrunePage;
  if (page) page.cancelReminder(new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength)));
});

// The length in bytes of the file waiting to be imported (kept for the copy), or -1.
EM_JS(int, kestrune_js_pending_import_length, (), {
  const page = Module.kestrunePage;
  const text = page ? page.pendingImport() : null;
  if (text === null || text === undefined) return -1;
  Module.kestrunePendingBytes = new TextEncoder().encode(text);
  return Module.kestrunePendingBytes.length;
});

// Call it once after each kestrune_js_pending_import_length() that returned 0 or more: it reads
// the bytes kept there and then deletes them. `to` needs room for `length` bytes, and no
// terminating zero is written.
EM_JS(void, kestrune_js_pending_import_copy, (char* to, int length), {
  HEAPU8.set(Module.kestrunePendingBytes.subarray(0, length), to);
  delete Module.kestrunePendingBytes;
});

// `text` depends on `ok`: on success it is the backup's name, empty when no game was replaced by
// the import, and on failure the reason.
EM_JS(void, kestrune_js_import_done, (int ok, const char* text, int length), {
  const page = Module.kestrunePage;
  if (page) page.importDone(!!ok, new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

// This function and the next two use the page without testing for it: the exported functions that
// call them return early when kestrune_js_has_page() says no.
EM_JS(void, kestrune_js_download_save, (const char* text, int length), {
  Module.kestrunePage.downloadSave(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

EM_JS(void, kestrune_js_save_failed, (const char* text, int length), {
  Module.kestrunePage.saveFailed(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

// Leaves the JSON on the page object instead of calling a function of the page, which finds it
// there once kestrune_page_scene_dump() returns.
EM_JS(void, kestrune_js_scene, (const char* text, int length), {
  Module.kestrunePage.sceneText = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
});

EM_JS(void, kestrune_js_first_frame, (), {
  if (Module.kestrunePage) Module.kestrunePage.firstFrame();
});

EM_JS(void, kestrune_js_cannot_start, (const char* text, int length), {
  if (Module.kestrunePage) Module.kestrunePage.cannotStart(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
// clang-format on

namespace platform::web {
namespace {

// Counts UTF-8 bytes, not characters, as the decoding side expects: one kana is 3.
int length(const std::string& s) { return static_cast<int>(s.size()); }

// The picture's bytes, or none when it cannot be read (then the text alone is shared).
std::vector<uint8_t> readPicture(const std::string& path) {
  // An empty path means there is no picture to share, so it is not logged as a failure.
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ke::log("Page: the picture %s to share cannot be read", path.c_str());
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name the shared picture gets: "shots/a.png" gives "a.png", while "" and "shots/" both leave
// nothing after the slash and fall back to "kestrune.png".
std::string fileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? "kestrune.png" : name;
}

bool share(const ShareContent& c, const std::string&) {
  // Asked first, so that the picture is not read from disk when there is no page to take it.
  if (!kestrune_js_has_page()) return false;
  const std::vector<uint8_t> png = readPicture(c.image);
  const std::string name = fileName(c.image);
  return kestrune_js_share(c.title.c_str(), length(c.title), c.description.c_str(), length(c.description),
                           c.url.c_str(), length(c.url), png.data(), static_cast<int>(png.size()),
                           name.c_str(), length(name)) != 0;
}

}  // namespace

// Fills in sharing and the two reminder calls; the other members of PlatformServices keep their
// defaults.
PlatformServices pageServices() {
  PlatformServices s;
  s.share = share;
  s.scheduleReminder = [](const std::string& key, const std::string& message, int delayMinutes, bool repeat,
                          int intervalMinutes) {
    kestrune_js_schedule_reminder(key.c_str(), length(key), message.c_str(), length(message), delayMinutes,
                                  repeat ? 1 : 0, intervalMinutes);
  };
  s.cancelReminder = [](const std::string& key) { kestrune_js_cancel_reminder(key.c_str(), length(key)); };
  return s;
}

void applyPendingImport() {
  const int n = kestrune_js_pending_import_length();
  // Only a negative length means that no file is waiting. An empty file gives 0 and goes on to
  // importText() like any other text.
  if (n < 0) return;
  std::string text(static_cast<size_t>(n), '\0');
  // Copied even when the text proves too large below, because the copy is also what removes the
  // bytes from Module.
  kestrune_js_pending_import_copy(text.data(), n);
  std::string error, backup;
  // The size is checked before importText() sees the text, so an oversized file never reaches the
  // store; this branch sets the reason itself and shares the failure report at the end.
  if (static_cast<size_t>(n) > SavedGameFile::kMaxFileBytes) {
    error = "the file is larger than a saved game can be";
  } else if (SavedGameFile::importText(text, error, backup)) {
    ke::log("Page: saved game imported%s%s", backup.empty() ? "" : "; the game it replaced is kept as ",
            backup.c_str());
    kestrune_js_import_done(1, backup.c_str(), length(backup));
    return;
  }
  ke::log("Page: saved game not imported: %s", error.c_str());
  kestrune_js_import_done(0, error.c_str(), length(error));
}

void firstFrameDrawn() { kestrune_js_first_frame(); }

void cannotStart(const std::string& why) { kestrune_js_cannot_start(why.c_str(), length(why)); }

}  // namespace platform::web

// extern "C" keeps the name unmangled and EMSCRIPTEN_KEEPALIVE keeps the linker from dropping a
// function that no C++ code calls; the page needs both to reach it.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_page_export() {
  if (!kestrune_js_has_page()) return;
  // The file holds the game of this moment: what the 5-second autosave has not written yet too.
  if (AppDelegate* app = AppDelegate::getInstance(); app != nullptr && app->getGame() != nullptr)
    app->getGame()->autoSave();
  std::string text, error;
  // With a page present, each call ends in either a download or a failure message, so the player
  // gets an answer in both cases.
  if (!SavedGameFile::exportText(text, error)) {
    ke::log("Page: saved game not exported: %s", error.c_str());
    kestrune_js_save_failed(error.c_str(), static_cast<int>(error.size()));
    return;
  }
  kestrune_js_download_save(text.c_str(), static_cast<int>(text.size()));
}

extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_page_scene_dump() {
  if (!kestrune_js_has_page()) return;
  auto& runner = ke::context().runner();
  // The frame count goes into the dump with the tree, which tells two dumps of the same scene
  // apart by the frame they were taken at.
  const std::string text =
      ke::SceneDump::toJson(runner.runningScene(), static_cast<int64_t>(runner.frameCount()));
  kestrune_js_scene(text.c_str(), static_cast<int>(text.size()));
}
