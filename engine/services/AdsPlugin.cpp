/*
 * Maps banner positions to and from plain values, and keeps ad plug-ins by name. A factory is
 * registered first; load runs it on demand and the registry owns the result, handing out raw
 * pointers that last until unload, unregisterPlugin or reset.
 */
#include "engine/services/AdsPlugin.h"

#include "engine/base/Log.h"

namespace ke {

AdsPosition adsPositionFromInt(int value) {
  if (value < 0 || value > 6) return AdsPosition::Bottom;
  return static_cast<AdsPosition>(value);
}

const char* adsPositionName(AdsPosition position) {
  switch (position) {
    case AdsPosition::Center:
      return "center";
    case AdsPosition::Top:
      return "top";
    case AdsPosition::TopLeft:
      return "top-left";
    case AdsPosition::TopRight:
      return "top-right";
    case AdsPosition::Bottom:
      return "bottom";
    case AdsPosition::BottomLeft:
      return "bottom-left";
    case AdsPosition::BottomRight:
      return "bottom-right";
  }
  return "bottom";
}

// A second registration replaces the factory only; a plug-in already loaded under the name stays
// until it is unloaded.
void AdsPluginRegistry::registerPlugin(const std::string& name, Factory factory) {
  factories_[name] = std::move(factory);
}

void AdsPluginRegistry::unregisterPlugin(const std::string& name) {
  loaded_.erase(name);
  factories_.erase(name);
}

bool AdsPluginRegistry::isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

AdsPlugin* AdsPluginRegistry::load(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  auto f = factories_.find(name);
  if (f == factories_.end() || !f->second) {
    log("Ads: no plug-in named %s", name.c_str());
    return nullptr;
  }
  // A factory that returns null leaves no entry behind, so the next load calls it again.
  std::unique_ptr<AdsPlugin> plugin = f->second();
  if (!plugin) return nullptr;
  AdsPlugin* raw = plugin.get();
  loaded_[name] = std::move(plugin);
  return raw;
}

// The factory stays, so a later load builds a new object, which starts without a listener.
void AdsPluginRegistry::unload(const std::string& name) { loaded_.erase(name); }

void AdsPluginRegistry::reset() {
  loaded_.clear();
  factories_.clear();
}

}  // namespace ke
