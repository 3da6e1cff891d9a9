#include "WebStore.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/StoreJournal.h"

// clang-format off
// localStorage, with every refusal (a full quota, a denied storage) answered as a failure.
EM_JS(int, kestrune_js_slot_put, (const char* name, const char* text), {
  try { localStorage.setItem(UTF8ToString(name), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
EM_JS(char*, kestrune_js_slot_get, (const char* name), {
  var v = null;
  try { v = localStorage.getItem(UTF8ToString(name)); } catch (e) { v = null; }
  if (v === null) return 0;
  var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(void, kestrune_js_slot_remove, (const char* name), {
  try { localStorage.removeItem(UTF8ToString(name)); } catch (e) { /* nothing to remove */ }
});
// The names starting with the prefix, one per line.
EM_JS(char*, kestrune_js_slot_names, (const char* prefix), {
  var p = UTF8ToString(prefix), out = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.indexOf(p) === 0) out.push(k);
    }
  } catch (e) { out = []; }
  var s = out.join('\n'), n = lengthBytesUTF8(s) + 1, q = _malloc(n);
  stringToUTF8(s, q, n);
  return q;
});
// Copies the data folder into IndexedDB (pre.js); entries up to `upTo` are then held there.
EM_JS(void, kestrune_js_store_persist, (double upTo, int now), {
  var s = Module['kestruneStorage'];
  if (s && s.persist) s.persist(upTo, !!now);
});
// Another tab of the game holds the saved game (pre.js).
EM_JS(int, kestrune_js_other_tab, (), {
  var s = Module['kestruneStorage'];
  return s && s.otherTab ? 1 : 0;
});
// clang-format on

namespace {

std::string taken(char* p) {
  if (!p) return {};
  std::string s(p);
  std::free(p);
  return s;
}

class LocalStorageSlots : public ke::JournalSlots {
 public:
  bool put(const std::string& name, const std::string& text) override {
    return kestrune_js_slot_put(name.c_str(), text.c_str()) != 0;
  }
  std::optional<std::string> get(const std::string& name) override {
    char* p = kestrune_js_slot_get(name.c_str());
    if (!p) return std::nullopt;
    return taken(p);
  }
  void remove(const std::string& name) override { kestrune_js_slot_remove(name.c_str()); }
  std::vector<std::string> names(const std::string& prefix) override {
    std::vector<std::string> out;
    const std::string all = taken(kestrune_js_slot_names(prefix.c_str()));
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) out.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
};

// One journal per store file (the game's, a tower mode's), named after its path.
struct WebStore {
  explicit WebStore(const std::string& storePath) : journal(slots, "kestrune.journal:" + storePath + ":") {}
  LocalStorageSlots slots;
  ke::StoreJournal journal;
};

std::unique_ptr<WebStore>& webStore() {
  static std::unique_ptr<WebStore> s;
  return s;
}

}  // namespace

namespace platform::web {

void startWebStore() {
  if (kestrune_js_other_tab()) {
    // The first tab's saves are the game's: this one plays what it read and writes nothing (its
    // journal, its copy of the folder) that could undo them.
    ke::context().store().refuseWrites("the game is open in another tab");
    ke::log("web: the game is open in another tab; this one does not save");
    return;
  }
  ke::SettingsStore& store = ke::context().store();
  auto& s = webStore();
  s = std::make_unique<WebStore>(store.path());
  s->journal.replayInto(store);
  store.setCommitListener([](const std::vector<ke::SettingsStore::Change>& changes) {
    auto& w = webStore();
    const bool kept = w->journal.append(changes, ke::context().store());
    kestrune_js_store_persist(static_cast<double>(w->journal.newest()), 0);
    return kept;
  });
  // What the journal held is copied now, so that it can go.
  if (s->journal.newest() > 0) persistNow();
}

void persistNow() {
  if (auto& s = webStore()) kestrune_js_store_persist(static_cast<double>(s->journal.newest()), 1);
}

}  // namespace platform::web

// The copy into IndexedDB holds the journal's entries up to `upTo`.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_store_copied(double upTo) {
  if (auto& s = webStore(); s && upTo >= 1) s->journal.dropThrough(static_cast<uint64_t>(upTo));
}
