/*
 * Holds what the shells share around the game: opening the data folder, moving a saved game in or
 * out, the session's life from install to close, and the registry of launchers. In a session the
 * platform is installed and an application handed over before launch(); then frame() runs the
 * hooks, the simulated platform with its overlay, and the scene runner, in that order. close()
 * takes all of it down again. The session object belongs to the engine context, and its flags keep
 * repeated or early calls harmless.
 */
#include "ShellCore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AdsDemo.h"
#include "DataFolderGuard.h"
#include "PanelOverlay.h"
#include "base/TextEdition.h"
#include "core/AppDelegate.h"
#include "engine/app/Application.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/services/Config.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SavedGameFile.h"
#include "scenes/SplashScene.h"
#include "services/GameConfig.h"

namespace platform {

namespace fs = std::filesystem;

std::string openDataFolder(const std::string& dir, const char* tag,
                           ke::SettingsStore::Durability durability) {
  auto& files = ke::context().files();
  if (!dir.empty()) {
    // The error code keeps a failure from throwing; what gets logged is the store's health after
    // it has been opened.
    std::error_code ec;
    fs::create_directories(dir, ec);
    files.setWritableDir(dir);
  }
  // Read back instead of using `dir`, because an empty `dir` leaves the folder the engine already
  // had.
  std::string data = files.writableDir();
  ke::reopenStore(data + "/settings.sqlite", durability);
  ke::context().config().loadDefaultFile();
  if (ke::context().store().health() == ke::SettingsStore::Health::Ok)
    ke::log("%s: saved game in %s", tag, data.c_str());
  else
    ke::log("%s: %s (%s)", tag, ke::context().store().healthText().c_str(), data.c_str());
  return data;
}

namespace {

// "" when `path` can be looked at (there or not); else why not.
std::string unreachable(const fs::path& path, bool mustBeFolder) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing path is no obstacle, since an import creates its folder and an export reports the
  // missing save itself. Other errors, such as a denied permission, come back as their message.
  if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
  if (mustBeFolder && fs::exists(status) && !fs::is_directory(status)) return "not a folder";
  return "";
}

}  // namespace

// Returns 2 when the folder or its save cannot be used, 1 when there is nothing to export, and
// otherwise the result of the transfer command. The checks on the path come before the store is
// opened, so a refused export leaves the folder as it was.
int runSaveTransfer(const ShellOptions& o, const std::string& dataDir, const char* program) {
  const bool exporting = !o.exportSave.empty();
  const fs::path store = fs::path(dataDir) / "settings.sqlite";
  std::string why = unreachable(dataDir, true);
  if (why.empty()) why = unreachable(store, false);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: --data-dir %s: %s\n", program, dataDir.c_str(), why.c_str());
    return 2;
  }
  std::error_code ec;
  if (exporting && !fs::exists(store, ec)) {
    std::fprintf(stderr, "%s: no saved game in %s\n", program, dataDir.c_str());
    return 1;
  }
  if (!exporting) {
    fs::create_directories(dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "%s: --data-dir %s: %s\n", program, dataDir.c_str(), ec.message().c_str());
      return 2;
    }
  }
  ke::context().files().setWritableDir(dataDir);
  ke::reopenStore(store.string());
  // A save of the balance lab is neither exported nor imported into.
  if (std::string tuned; !tuningMatches(ke::context().store(), dataDir, tuned)) {
    std::fprintf(stderr, "%s: %s\n", program, tuned.c_str());
    return 2;
  }
  ke::context().config().loadDefaultFile();
  return SavedGameFile::runShellCommand(exporting, exporting ? o.exportSave : o.importSave, program);
}

void applyTextEdition(const ShellOptions& o, std::string_view browserLanguage) {
  setTextEdition(chooseEdition(o.edition, GameConfig::get(GameConfig::TEXT_EDITION), browserLanguage));
}

GameSession& GameSession::current() { return ke::context().object<GameSession>(); }

void GameSession::installPlatform(const ShellOptions& o, const std::string& dataDir, UrlOpener urlOpener,
                                  PlatformServices services) {
  applyTextEdition(o);
  SimulatedPlatformOptions p;
  p.device = DeviceFacts::fromMachine(o.tablet, o.language);
  p.dataDir = dataDir;
  p.urlOpener = std::move(urlOpener);
  p.services = std::move(services);
  registerSimulatedPlatform(p);
  platformInstalled_ = true;
  // The handler captures this session, so the session must outlive the installed platform; close()
  // uninstalls it.
  SimulatedPlatform::current().setQuitHandler([this] { quit(); });
  // The demo sits behind a shared pointer because a std::function must be copyable; it lives as
  // long as adsDemo_ holds the function.
  if (o.has("ads-demo")) adsDemo_ = [demo = std::make_shared<AdsDemo>()](float dt) { demo->update(dt); };
}

void GameSession::useApplication(std::unique_ptr<ke::Application> app, const std::string& language) {
  app_ = std::move(app);
  if (app_) app_->setDeviceLanguage(language);
}

void GameSession::useGame(const std::string& language) {
  SplashScene::install();
  useApplication(std::make_unique<AppDelegate>(), language);
}

bool GameSession::launch() { return app_ && app_->onLaunch(); }

// The demo and the platform advance before the overlay follows, so panels they open or close show
// in the same frame. The visible area is passed on each frame, as it can change with the window or
// scene.
void GameSession::tick(float dt) {
  if (adsDemo_) adsDemo_(dt);
  if (!platformInstalled_) return;
  auto& runner = ke::context().runner();
  auto& sim = SimulatedPlatform::current();
  sim.update(dt);
  sim.setVisibleArea(runner.visibleOrigin(), runner.visibleSize());
  PanelOverlay::current().follow();
}

void GameSession::addFrameHook(std::function<void(float)> hook) { frameHooks_.push_back(std::move(hook)); }

void GameSession::frame(float dt) {
  // A hook must not call addFrameHook: growing the vector would invalidate this loop.
  for (auto& h : frameHooks_) h(dt);
  tick(dt);
  ke::context().runner().frame(dt);
}

void GameSession::toBackground() {
  // The flag pairs the calls, so the application gets one onEnterBackground per departure even if
  // the shell reports it twice.
  if (background_) return;
  background_ = true;
  if (app_) app_->onEnterBackground();
}

void GameSession::toForeground() {
  if (!background_) return;
  background_ = false;
  if (app_) app_->onEnterForeground();
}

void GameSession::quit() {
  // Remembered for close(), which then sends the application to the background before destroying
  // it, as when a player leaves. The runner is only asked to stop here; nothing is torn down yet.
  quitting_ = true;
  ke::context().runner().requestQuit();
}

// The order matters: the application gets its background call while scenes and platform still
// exist, the overlay leaves its scene before the runner is reset, and the platform goes after the
// application that uses it.
void GameSession::close(bool saveAsLeaving) {
  if ((saveAsLeaving || quitting_) && app_ && !background_) toBackground();
  if (platformInstalled_) PanelOverlay::current().detach();
  ke::context().runner().reset();
  app_.reset();
  if (platformInstalled_) SimulatedPlatform::current().uninstall();
  platformInstalled_ = false;
  quitting_ = false;
  adsDemo_ = nullptr;
  frameHooks_.clear();
}

namespace {
std::vector<Launcher>& registry() {
  // Made on first use, so launchers can be registered from static initialisers in any order.
  static std::vector<Launcher> all;
  return all;
}
}  // namespace

bool registerLauncher(Launcher launcher) {
  for (auto& l : registry()) {
    if (l.flag == launcher.flag) {
      // The replacement keeps the old one's place, and place counts: launcherFor picks the first
      // registered launcher whose flag was given.
      l = std::move(launcher);
      return true;
    }
  }
  registry().push_back(std::move(launcher));
  return true;
}

const std::vector<Launcher>& launchers() { return registry(); }

const Launcher* launcherFor(const ShellOptions& o) {
  for (const auto& l : registry()) {
    if (o.has(l.flag)) return &l;
  }
  return nullptr;
}

std::string launchersHelp() {
  std::string text;
  for (const auto& l : registry()) {
    // "--tower N   play ...": the flag as declared (with its range), the description aligned.
    std::string description = l.help;
    // Drops the usage written in the help text, up to the first double space, so that the declared
    // one replaces it: "--tower N   play" leaves "play", which follows "--tower N (0-4)" after 3
    // spaces. A help text without a double space is kept whole.
    if (size_t gap = description.find("  "); gap != std::string::npos)
      description = description.substr(description.find_first_not_of(' ', gap));
    const FlagRule* rule = declaredFlag(l.flag);
    text += flagHelpLine(rule ? rule->usage() : "--" + l.flag, description) + "\n";
  }
  return text;
}

TowerPlaySetup towerSetup(const NamedFlags& o) {
  TowerPlaySetup setup;
  // The fallbacks double as "not given". A floor starts at 1, so 0 cannot come from the command
  // line, while companions may be 0 and therefore need -1.
  setup.tower = o.getInt("tower", 0);
  setup.topFloor = o.getInt("floor", 0);
  // Unless told, the hero and every companion play at the tower's default levels, which climb it.
  setup.heroLevel = o.getInt("hero-level", -1);
  setup.companionLevel = o.getInt("companions", -1);
  setup.autoPlay = o.has("bot");
  // Kept as text, since a Digits flag has no upper limit and the amount may not fit an integer.
  setup.coins = o.get("coins").value_or("");
  setup.summonLevel = o.getInt("summons", 0);
  return setup;
}

}  // namespace platform
