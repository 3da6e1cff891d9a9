// Starts the desktop shell under a private Xvfb display, clicks it with xdotool and checks what a
// screenshot shows. Skips only when no X server can be started here.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShellCheckScene.h"
#include "engine/services/SettingsStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

bool near(Rgb a, Rgb b, int tolerance = 14) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A child process; killed (if still running) when the object goes.
class Process {
 public:
  // `passFd`, when given, is handed to the child as its file descriptor 3.
  Process(std::vector<std::string> argv, const std::vector<std::string>& env, const std::string& logFile = "",
          int passFd = -1) {
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
      std::string s = *e;
      bool replaced = false;
      for (auto& extra : env)
        if (s.substr(0, s.find('=') + 1) == extra.substr(0, extra.find('=') + 1)) replaced = true;
      if (!replaced) env_.push_back(s);
    }
    for (auto& e : env) env_.push_back(e);
    for (auto& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string sink = logFile.empty() ? "/dev/null" : logFile;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sink.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, sink.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running() {
    if (reaped_) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      status_ = status;
      return false;
    }
    return true;
  }
  // Sends a signal and waits (bounded) for the exit; the exit status, or -1 if it did not end.
  int stop(int sig, std::chrono::milliseconds patience) {
    if (!running()) return exitCode();
    ::kill(pid_, sig);
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    return reaped_ ? exitCode() : -1;
  }
  int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::vector<std::string> env_;
};

// Runs a command to completion and returns its standard output.
std::string capture(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// How long what a click, a key or a signal asks for may take to show on a loaded machine, where
// the window is starved for seconds; each wait ends as soon as it shows.
constexpr std::chrono::milliseconds kPatience = 30s;

bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (capture(std::string("command -v ") + tool).empty()) GTEST_SKIP() << tool << " is not installed";
    }
    // Xvfb picks a free display itself and tells its number on a pipe, so tests running side by
    // side never race for one.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    xvfb_ = std::make_unique<Process>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                               "1024x900x24", "-nolisten", "tcp"},
                                      std::vector<std::string>{}, "", fds[1]);
    ::close(fds[1]);
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + kPatience;  // a busy machine is no reason to skip
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) {
        if (!xvfb_->running()) break;
        continue;
      }
      char buf[16];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (!xvfb_->started() || number.find('\n') == std::string::npos || !xvfb_->running()) {
      GTEST_SKIP() << "Xvfb cannot start here";
    }
    display_ = ":" + number.substr(0, number.find('\n'));
  }

  void TearDown() override {
    game_.reset();
    xvfb_.reset();
  }

  std::string x(const std::string& args) {
    return capture("DISPLAY=" + display_ + " " + args + " 2>/dev/null");
  }

  // The screen as RGB rows; false when no screenshot could be taken.
  bool screenshot(std::vector<uint8_t>& rgb, int& w, int& h) {
    const std::string file = data_.string() + "/screen.png";
    fs::remove(file);
    x("import -window root png24:" + file);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    w = s->w;
    h = s->h;
    rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int row = 0; row < h; ++row)
      std::memcpy(&rgb[static_cast<size_t>(row) * w * 3], static_cast<uint8_t*>(s->pixels) + row * s->pitch,
                  static_cast<size_t>(w) * 3);
    SDL_FreeSurface(s);
    return true;
  }

  Rgb pixelAt(int px, int py) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!screenshot(rgb, w, h) || px < 0 || py < 0 || px >= w || py >= h) return {-100, -100, -100};
    const uint8_t* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
    return {p[0], p[1], p[2]};
  }

  // With KESTRUNE_E2E_SHOTS=DIR the last screenshot is kept there under `name`, to look at.
  void keepScreen(const std::string& name) {
    const char* dir = std::getenv("KESTRUNE_E2E_SHOTS");
    if (!dir) return;
    std::error_code ec;
    fs::copy_file(data_ / "screen.png", fs::path(dir) / name, fs::copy_options::overwrite_existing, ec);
  }

  // A fresh, empty data folder and log for the test.
  void freshData() {
    fs::remove_all(data_);
    fs::create_directories(data_);
    logFile_ = (data_ / "kestrune.log").string();
  }

  // Where a window is on the screen.
  struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
  };

  Geometry geometryOf(const std::string& window) {
    Geometry g;
    std::istringstream geo(x("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(geo, line);) {
      auto value = [&](const char* key) { return std::atoi(line.c_str() + std::strlen(key)); };
      if (line.rfind("X=", 0) == 0) g.x = value("X=");
      if (line.rfind("Y=", 0) == 0) g.y = value("Y=");
      if (line.rfind("WIDTH=", 0) == 0) g.width = value("WIDTH=");
      if (line.rfind("HEIGHT=", 0) == 0) g.height = value("HEIGHT=");
    }
    return g;
  }

  // Starts the desktop shell with `args` on the private display and waits for its window: the
  // window's id, or empty when no window appeared (the log says why).
  std::string startGame(std::vector<std::string> args, const std::vector<std::string>& moreEnv = {}) {
    args.insert(args.begin(), KESTRUNE_DESKTOP);
    std::vector<std::string> env{"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    game_ = std::make_unique<Process>(std::move(args), env, logFile_);
    if (!game_->started()) return "";
    std::string window;
    waitUntil(30000ms, [&] {
      window = x("xdotool search --name '^Kestrune$'");
      return !window.empty() || !game_->running();
    });
    if (!game_->running()) return "";
    window = window.substr(0, window.find('\n'));
    // A window just mapped may not have its size yet on a loaded machine.
    waitUntil(kPatience, [&] { return geometryOf(window).width > 0; });
    return window;
  }

  // Runs the desktop shell with `args` and no window (an import or an export) to its end: its
  // exit status, or -1 when it did not end in time.
  int runToEnd(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRUNE_DESKTOP);
    Process run(std::move(args), {}, logFile_);
    if (!run.started() || !waitUntil(20000ms, [&] { return !run.running(); })) return -1;
    return run.exitCode();
  }

  // The 640 x 960 design view filling a window of the design aspect: design points (y counts from
  // the bottom) to screen pixels.
  struct DesignView {
    Geometry window;
    double scale = 1;  // window pixels per design unit
    int screenX(double dx) const { return static_cast<int>(window.x + dx * scale); }
    int screenY(double dy) const { return static_cast<int>(window.y + (960 - dy) * scale); }
  };

  DesignView designViewOf(const std::string& window) {
    DesignView view;
    view.window = geometryOf(window);
    view.scale = view.window.width / 640.0;
    return view;
  }

  Rgb designPixel(const DesignView& view, double dx, double dy) {
    return pixelAt(view.screenX(dx), view.screenY(dy));
  }

  // A press as a finger makes it: down, a tenth of a second, up.
  void press(const DesignView& view, double dx, double dy) {
    x("xdotool mousemove " + std::to_string(view.screenX(dx)) + " " + std::to_string(view.screenY(dy)) +
      " mousedown 1");
    std::this_thread::sleep_for(120ms);
    x("xdotool mouseup 1");
  }

  std::string log() {
    std::ifstream in(logFile_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string display_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> game_;
  fs::path data_ = fs::temp_directory_path() / ("kestrune-e2e-" + std::to_string(::getpid()));
  std::string logFile_;
};

TEST_F(DesktopWindowTest, WindowAnswersClicksAndTheBackKeyAndSavesOnClose) {
  freshData();
  const std::string window = startGame({"--shell-check", "--size", "400x600", "--mute", "--lang", "ja",
                                        "--data-dir", (data_ / "save").string()});
  ASSERT_FALSE(window.empty()) << "no window appeared; log:\n" << log();
  const Geometry g = geometryOf(window);
  const int wx = g.x, wy = g.y;
  ASSERT_EQ(g.width, 400);
  ASSERT_EQ(g.height, 600);

  const Rgb bg0{desktop::kCheckBackground[0][0], desktop::kCheckBackground[0][1],
                desktop::kCheckBackground[0][2]};
  const Rgb bg1{desktop::kCheckBackground[1][0], desktop::kCheckBackground[1][1],
                desktop::kCheckBackground[1][2]};
  const Rgb marker{desktop::kCheckMarker[0], desktop::kCheckMarker[1], desktop::kCheckMarker[2]};
  const int spotX = wx + 80, spotY = wy + 120;  // away from the labels and the banner

  ASSERT_TRUE(waitUntil(10000ms, [&] { return near(pixelAt(spotX, spotY), bg0); }))
      << "first screen not drawn: " << pixelAt(spotX, spotY) << "\n"
      << log();
  // The simulated banner covers the bottom of the view: the scene's colour is not there (looked
  // at beside its centred labels, whose letters may land anywhere on a pixel row).
  Rgb banner = pixelAt(wx + 40, wy + 600 - 20);
  EXPECT_FALSE(near(banner, bg0, 30)) << banner;
  EXPECT_GT(banner.b, banner.r + 60) << banner;  // the banner panel is blue

  x("xdotool mousemove --sync " + std::to_string(spotX) + " " + std::to_string(spotY) + " click 1");
  EXPECT_TRUE(waitUntil(kPatience, [&] { return near(pixelAt(spotX, spotY), marker); }))
      << "the click left no marker: " << pixelAt(spotX, spotY) << "\n"
      << log();
  // A click on the banner goes to the placeholder, not to the game.
  x("xdotool mousemove --sync " + std::to_string(wx + 300) + " " + std::to_string(wy + 580) + " click 1");
  EXPECT_TRUE(waitUntil(kPatience, [&] { return log().find("banner tapped") != std::string::npos; }))
      << log();

  x("xdotool key --window " + window + " Escape");
  const int otherX = wx + 320, otherY = wy + 60;
  EXPECT_TRUE(waitUntil(kPatience, [&] { return near(pixelAt(otherX, otherY), bg1); }))
      << "the back key changed nothing: " << pixelAt(otherX, otherY) << "\n"
      << log();

  // The "interstitial" button along the top opens a full-screen placeholder; a click closes it
  // and does not reach the game (no marker is left where it landed).
  const int probeX = wx + 60, probeY = wy + 400;
  auto click = [&](int cx, int cy) {
    x("xdotool mousemove --sync " + std::to_string(cx) + " " + std::to_string(cy) + " click 1");
  };
  click(wx + 100, wy + 25);
  EXPECT_TRUE(waitUntil(kPatience,
                        [&] {
                          Rgb p = pixelAt(probeX, probeY);
                          return p.r + p.g + p.b < 120 && !near(p, bg1, 20);
                        }))
      << "no interstitial: " << pixelAt(probeX, probeY) << "\n"
      << log();
  click(probeX, probeY);
  EXPECT_TRUE(waitUntil(kPatience, [&] { return near(pixelAt(probeX, probeY), bg1); }))
      << "the interstitial did not close (or the click reached the game): " << pixelAt(probeX, probeY) << "\n"
      << log();

  // Hiding the window sends the game to the background; showing it brings it back.
  x("xdotool windowunmap --sync " + window);
  EXPECT_TRUE(waitUntil(kPatience, [&] {
    return log().find("desktop: to the background") != std::string::npos;
  })) << log();
  x("xdotool windowmap --sync " + window);
  EXPECT_TRUE(waitUntil(kPatience, [&] {
    return log().find("desktop: back to the foreground") != std::string::npos;
  })) << log();

  // Closing runs the background hook and ends cleanly.
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  std::string text = log();
  EXPECT_NE(text.find("desktop: closing"), std::string::npos) << text;
  EXPECT_NE(text.find("desktop: tap at"), std::string::npos) << text;
  EXPECT_EQ(text.find("desktop: tap at 4"), std::string::npos) << "the banner tap reached the game\n" << text;
  EXPECT_TRUE(fs::exists(data_ / "save" / "settings.sqlite"));
  fs::remove_all(data_);
}

// Another window taking the keyboard focus is no trip to the background: the game goes on taking
// clicks and drawing them. Nor is the start: the window made and shown once is not "away".
TEST_F(DesktopWindowTest, AWindowWithoutTheFocusKeepsPlayingAndRepainting) {
  freshData();
  const std::string window =
      startGame({"--shell-check", "--size", "400x600", "--mute", "--data-dir", (data_ / "save").string()});
  ASSERT_FALSE(window.empty()) << log();
  x("xdotool windowmove --sync " + window + " 0 0");
  const Geometry g = geometryOf(window);
  const Rgb bg0{desktop::kCheckBackground[0][0], desktop::kCheckBackground[0][1],
                desktop::kCheckBackground[0][2]};
  const Rgb marker{desktop::kCheckMarker[0], desktop::kCheckMarker[1], desktop::kCheckMarker[2]};
  const int spotX = g.x + 80, spotY = g.y + 120;
  ASSERT_TRUE(waitUntil(10000ms, [&] { return near(pixelAt(spotX, spotY), bg0); })) << log();

  // A second window beside the first takes the focus.
  Process other({KESTRUNE_DESKTOP, "--shell-check", "--size", "400x600", "--mute", "--data-dir",
                 (data_ / "other").string()},
                {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"});
  std::string second;
  ASSERT_TRUE(waitUntil(30000ms, [&] {
    std::istringstream ids(x("xdotool search --name '^Kestrune$'"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && id != window) second = id;
    return !second.empty();
  }));
  x("xdotool windowmove --sync " + second + " 500 0");
  x("xdotool windowfocus --sync " + second);
  ASSERT_TRUE(waitUntil(kPatience, [&] { return x("xdotool getwindowfocus").find(second) == 0; }));
  std::this_thread::sleep_for(500ms);

  x("xdotool mousemove --sync " + std::to_string(spotX) + " " + std::to_string(spotY) + " click 1");
  EXPECT_TRUE(waitUntil(kPatience, [&] { return near(pixelAt(spotX, spotY), marker); }))
      << "the window without the focus left no marker: " << pixelAt(spotX, spotY) << "\n"
      << log();
  EXPECT_EQ(log().find("desktop: to the background"), std::string::npos) << log();
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  fs::remove_all(data_);
}

// The screens are laid out once for the design aspect, so a window of another shape shows the same
// bars whether it was started at that size or resized to it.
TEST_F(DesktopWindowTest, StartedAtASizeOrResizedToItTheViewKeepsTheDesignAspect) {
  freshData();
  const std::string window =
      startGame({"--shell-check", "--size", "400x800", "--mute", "--data-dir", (data_ / "save").string()});
  ASSERT_FALSE(window.empty()) << log();
  auto origin = [&](int& wx, int& wy) {
    const Geometry g = geometryOf(window);
    wx = g.x;
    wy = g.y;
  };
  const Rgb bg0{desktop::kCheckBackground[0][0], desktop::kCheckBackground[0][1],
                desktop::kCheckBackground[0][2]};
  const Rgb black{0, 0, 0};
  // A 400 x 800 window holds a 400 x 600 view with bars of 100 pixels above and below (the row 80
  // is a bar there, and the scene's background below the ad buttons in a 400 x 600 window).
  auto barred = [&](int wx, int wy) {
    return near(pixelAt(wx + 200, wy + 50), black) && near(pixelAt(wx + 200, wy + 750), black) &&
           near(pixelAt(wx + 80, wy + 220), bg0);
  };
  int wx = 0, wy = 0;
  origin(wx, wy);
  EXPECT_TRUE(waitUntil(10000ms, [&] { return barred(wx, wy); }))
      << "started at 400x800: " << pixelAt(wx + 200, wy + 50) << " above, " << pixelAt(wx + 80, wy + 220)
      << " inside\n"
      << log();
  // Resized to the design aspect, the view fills the window; resized back, the bars return.
  x("xdotool windowsize --sync " + window + " 400 600");
  origin(wx, wy);
  EXPECT_TRUE(waitUntil(10000ms, [&] { return near(pixelAt(wx + 80, wy + 80), bg0); }))
      << "resized to 400x600: " << pixelAt(wx + 80, wy + 80) << "\n"
      << log();
  x("xdotool windowsize --sync " + window + " 400 800");
  origin(wx, wy);
  EXPECT_TRUE(waitUntil(10000ms, [&] { return barred(wx, wy); }))
      << "resized to 400x800: " << pixelAt(wx + 200, wy + 50) << " above, " << pixelAt(wx + 80, wy + 220)
      << " inside\n"
      << log();
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  fs::remove_all(data_);
}

// The game itself in the window: its first screen is drawn, and closing the window runs the
// game's background hook through the bridge to the simulated platform (the daily reminder lands
// in the notification file).
TEST_F(DesktopWindowTest, GameStartsInTheWindowAndLeavesItsReminderOnClose) {
  freshData();
  const fs::path save = data_ / "save";
  const std::string window =
      startGame({"--size", "320x480", "--mute", "--lang", "ja", "--data-dir", save.string()});
  ASSERT_FALSE(window.empty()) << log();
  const Geometry g = geometryOf(window);
  const int wx = g.x, wy = g.y;
  // Something other than the black of an empty window, in the upper half and in the lower half.
  // The splash turns into the tower screen after three seconds (later on a loaded machine), whose
  // locked floors are dark, so a grid of points is read rather than a single one.
  auto drawn = [&] {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!screenshot(rgb, w, h)) return false;
    int lit[2] = {0, 0};
    for (int gy = 0; gy < 16; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        const int px = wx + 10 + gx * 40, py = wy + 10 + gy * 29;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        const uint8_t* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
        if (p[0] + p[1] + p[2] > 60) ++lit[gy < 8 ? 0 : 1];
      }
    }
    return lit[0] >= 4 && lit[1] >= 4;
  };
  EXPECT_TRUE(waitUntil(20000ms, drawn)) << "the first screen stayed black\n" << log();

  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  std::ifstream notes(save / "notifications.jsonl");
  std::string all((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\"key\":\"DAILY_2100\""), std::string::npos) << all << "\n" << log();
  EXPECT_TRUE(fs::exists(save / "settings.sqlite"));
  fs::remove_all(data_);
}

// One game per save folder: a second window started on the folder of a running game says which
// process holds it and ends at once, and an import into the folder is refused; the first game
// plays on and saves on close.
TEST_F(DesktopWindowTest, ASecondGameOnTheFolderOfARunningOneSaysSoAndEnds) {
  freshData();
  const fs::path save = data_ / "save";
  ASSERT_FALSE(startGame({"--size", "320x480", "--mute", "--data-dir", save.string()}).empty()) << log();
  Process second({KESTRUNE_DESKTOP, "--size", "320x480", "--mute", "--data-dir", save.string()},
                 {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, logFile_);
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(waitUntil(20000ms, [&] { return !second.running(); })) << "the second game plays on\n" << log();
  EXPECT_EQ(second.exitCode(), 2) << log();
  EXPECT_NE(log().find("kestrune: the data folder " + save.string() + " is in use by another game (process"),
            std::string::npos)
      << log();
  std::ofstream(data_ / "in.json")
      << R"({"format": "kestrune-saved-game", "version": 1, "values": {"HERO_LV_KEY": 9}})";
  EXPECT_EQ(runToEnd({"--import-save", (data_ / "in.json").string(), "--data-dir", save.string()}), 1)
      << log();
  EXPECT_NE(log().find("a game is playing on this save folder"), std::string::npos) << log();
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  EXPECT_TRUE(ke::SettingsStore(save.string() + "/settings.sqlite").contains("LAST_SAVE_TIME_KEY")) << log();
  fs::remove_all(data_);
}

// A tower played on its own keeps a save per tower, and closing it with SIGTERM (a session ending)
// saves like closing the window does, well inside the five seconds of the autosave.
TEST_F(DesktopWindowTest, TowerModeSavesPerTowerOnSigterm) {
  freshData();
  const fs::path save = data_ / "save";
  ASSERT_FALSE(
      startGame({"--tower", "1", "--size", "320x480", "--mute", "--data-dir", save.string()}).empty())
      << log();
  ASSERT_TRUE(waitUntil(kPatience, [&] {
    return log().find("renderer: first frame presented") != std::string::npos;
  })) << log();
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  const fs::path towerStore = save / "tower-mode" / "1" / "settings.sqlite";
  ASSERT_TRUE(fs::exists(towerStore)) << log();
  EXPECT_FALSE(fs::exists(save / "tower-mode" / "settings.sqlite"));
  EXPECT_TRUE(ke::SettingsStore(towerStore.string()).contains("LAST_SAVE_TIME_KEY")) << log();
  EXPECT_TRUE(ke::SettingsStore(towerStore.string()).contains("CURR_COIN_KEY")) << log();
  fs::remove_all(data_);
}

// Software drawing asked for by name (SDL's own switch) shows its pictures without OpenGL: the
// OpenGL driver, with its compiler tens of megabytes, is never loaded into the game.
TEST_F(DesktopWindowTest, SoftwareDrawingAskedForLoadsNoOpenGlDriver) {
  freshData();
  ASSERT_FALSE(
      startGame({"--tower", "4", "--size", "320x480", "--mute", "--data-dir", (data_ / "save").string()},
                {"SDL_RENDER_DRIVER=software"})
          .empty())
      << log();
  ASSERT_TRUE(waitUntil(kPatience, [&] {
    return log().find("renderer: first frame presented") != std::string::npos;
  })) << log();
  EXPECT_NE(log().find("desktop: renderer software"), std::string::npos) << log();
  std::ifstream maps("/proc/" + std::to_string(game_->pid()) + "/maps");
  std::string line, openGl;
  while (std::getline(maps, line)) {
    for (const char* lib : {"libLLVM", "libGLX_mesa", "_dri.so", "libgallium"})
      if (line.find(lib) != std::string::npos) openGl = line;
  }
  EXPECT_EQ(openGl, "") << "an OpenGL driver is mapped";
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  fs::remove_all(data_);
}

// The bot on a later tower in the window: the launch interstitial that covers the tower goes
// without a click, and the bot earns its first coins there at the tower's default levels.
TEST_F(DesktopWindowTest, TheTowerBotTapsAwayTheInterstitialAndClimbs) {
  freshData();
  const fs::path save = data_ / "save";
  ASSERT_FALSE(
      startGame({"--tower", "2", "--bot", "--size", "320x480", "--mute", "--data-dir", save.string()})
          .empty())
      << log();
  EXPECT_TRUE(waitUntil(20000ms, [&] { return log().find("interstitial shown") != std::string::npos; }))
      << log();
  EXPECT_TRUE(waitUntil(kPatience, [&] { return log().find("interstitial closed") != std::string::npos; }))
      << "the interstitial still covers the tower\n"
      << log();
  std::this_thread::sleep_for(6000ms);  // an autosave comes every five seconds
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  const fs::path exported = data_ / "after.json";
  ASSERT_EQ(
      runToEnd({"--export-save", exported.string(), "--data-dir", (save / "tower-mode" / "2").string()}), 0)
      << log();
  std::ifstream in(exported);
  const auto values = nlohmann::json::parse(in, nullptr, false)["values"];
  EXPECT_NE(values["CURR_COIN_KEY"], "0") << values.dump();
  EXPECT_GE(values["HERO_LV_KEY"], 1000) << values.dump();
  fs::remove_all(data_);
}

TEST_F(DesktopWindowTest, MainScreenBackKeyAsksToQuitAndYesSavesAndEnds) {
  freshData();
  const fs::path save = data_ / "save";
  const std::string window =
      startGame({"--tower", "0", "--size", "640x960", "--mute", "--lang", "en", "--data-dir", save.string()});
  ASSERT_FALSE(window.empty()) << log();
  const Geometry g = geometryOf(window);
  const int wx = g.x, wy = g.y;
  // The main screen shows the launch interstitial first; a click closes it. The view's middle is
  // the screen's, where the pointer starts: xdotool's --sync would wait there for a move that never
  // comes (seconds), so the click follows the move unsynchronised (the server keeps their order).
  ASSERT_TRUE(waitUntil(20000ms, [&] { return log().find("interstitial shown") != std::string::npos; }))
      << log();
  x("xdotool mousemove " + std::to_string(wx + 320) + " " + std::to_string(wy + 480) + " click 1");
  ASSERT_TRUE(waitUntil(kPatience, [&] { return log().find("interstitial closed") != std::string::npos; }))
      << log();

  // Esc is the back key: with no web view open the screen asks whether to quit. A second Esc would
  // close the dialog again ("no"), so one is sent at a time until the dialog stays open.
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  auto dialogOpen = [&] {
    const std::string out = log();
    return count(out, "exit dialog shown") > count(out, "要退出游戏吗？ closed");
  };
  for (int attempt = 0; attempt < 5 && !dialogOpen(); ++attempt) {
    x("xdotool key Escape");
    waitUntil(10000ms, dialogOpen);
  }
  ASSERT_TRUE(dialogOpen()) << log();
  EXPECT_TRUE(game_->running());
  // The quit button (left of the two buttons, 130 below the centre of the 640 x 960 view) saves and ends.
  x("xdotool mousemove --sync " + std::to_string(wx + 200) + " " + std::to_string(wy + 610) + " click 1");
  EXPECT_TRUE(waitUntil(10000ms, [&] { return !game_->running(); })) << log();
  EXPECT_EQ(game_->exitCode(), 0) << log();
  const std::string out = log();
  EXPECT_NE(out.find("要退出游戏吗？: \"退出\" pressed"), std::string::npos) << out;
  EXPECT_NE(out.find("desktop: closing"), std::string::npos) << out;
  std::ifstream notes(save / "notifications.jsonl");
  std::string all((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\"key\":\"DAILY_2100\""), std::string::npos) << "the background hook did not run\n"
                                                                   << out;
  fs::remove_all(data_);
}

// Whether the saved game holds a key (the value store keeps its keys in the clear).
bool storeHas(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    found = sqlite3_step(st) == SQLITE_ROW;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return found;
}

// A first start in the window: the opening story clicked through to its end, then the tutorial on
// the first tower - floor 1, the party button, the hero's level-up, the close button - clicked as
// its hand asks, each step checked by what the game saved.
TEST_F(DesktopWindowTest, FirstStartClicksThroughTheOpeningAndTheTutorial) {
  freshData();
  const fs::path save = data_ / "save";
  const fs::path store = save / "settings.sqlite";
  const std::string window =
      startGame({"--size", "480x720", "--mute", "--lang", "ja", "--data-dir", save.string()});
  ASSERT_FALSE(window.empty()) << log();
  const DesignView view = designViewOf(window);
  ASSERT_GT(view.window.width, 0);
  auto press = [&](double dx, double dy) { DesktopWindowTest::press(view, dx, dy); };

  // The opening's deep blue sky after the splash.
  EXPECT_TRUE(waitUntil(30000ms,
                        [&] {
                          const Rgb sky = designPixel(view, 320, 930);
                          return sky.b > 110 && sky.r < 90;
                        }))
      << "no opening sky\n"
      << log();
  EXPECT_FALSE(storeHas(store, "OP_FINISHED_KEY")) << "saved only at the end";
  // Taps move the talk on; the jump, the landing and the walk take their own time.
  EXPECT_TRUE(waitUntil(120000ms,
                        [&] {
                          press(320, 480);
                          std::this_thread::sleep_for(300ms);
                          return storeHas(store, "OP_FINISHED_KEY") || !game_->running();
                        }))
      << "the opening did not end\n"
      << log();
  ASSERT_TRUE(game_->running()) << log();

  // The tutorial: each press is harmless where the tutorial does not ask for it.
  EXPECT_TRUE(waitUntil(180000ms,
                        [&] {
                          press(470, 497);  // floor 1
                          std::this_thread::sleep_for(400ms);
                          press(110, 145);  // the party button
                          std::this_thread::sleep_for(600ms);
                          press(510, 425);  // the hero's level-up picture
                          std::this_thread::sleep_for(600ms);
                          press(580, 610);  // the close button
                          std::this_thread::sleep_for(600ms);
                          return storeHas(store, "TU_FINISHED_KEY") || !game_->running();
                        }))
      << "the tutorial did not end\n"
      << log();
  ASSERT_TRUE(game_->running()) << log();
  // The footer's party button is back, blue, over the tower.
  EXPECT_TRUE(waitUntil(10000ms, [&] {
    const Rgb button = designPixel(view, 110, 140);
    return button.b > 150 && button.r < 140;
  })) << log();
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();
  fs::remove_all(data_);
}

// A tower from an imported save: its boss floor reached, levels that beat the boss. The touches
// that drag the view summon heroes as well, and heroes far below the boss would have the whole
// tower to climb first: the first tower's save has heroes born only on its top ten floors, the
// third tower's more heroes than the drags use up. The view is dragged up to the boss, the floor
// clicked until the boss is beaten and finished, then the whole clear sequence is clicked through
// - the talk with the god, the score panel, the share, "next" - to the tower map. The clear is in
// the saved game afterwards, and the shared picture in the data folder.
struct ClearCase {
  int tower;
  int floors;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
  *os << "tower " << c.tower << " of " << c.floors << " floors";
}

class WindowClearTest : public DesktopWindowTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(WindowClearTest, ImportedSaveClicksThroughTheClear) {
  const int tower = GetParam().tower;
  freshData();
  const fs::path save = data_ / "save";
  const std::string fixture = std::string(KESTRUNE_SOURCE_DIR) + "/tests/platform/desktop/saves/tower" +
                              std::to_string(tower) + "_top.json";
  ASSERT_EQ(runToEnd({"--import-save", fixture, "--data-dir", save.string()}), 0) << log();
  const std::string window =
      startGame({"--size", "480x720", "--mute", "--lang", "ja", "--data-dir", save.string()});
  ASSERT_FALSE(window.empty()) << log();
  const DesignView view = designViewOf(window);
  ASSERT_GT(view.window.width, 0);
  auto screenX = [&](double dx) { return std::to_string(view.screenX(dx)); };
  auto screenY = [&](double dy) { return std::to_string(view.screenY(dy)); };
  auto designPixelAt = [&](double dx, double dy) { return designPixel(view, dx, dy); };
  auto press = [&](double dx, double dy) { DesktopWindowTest::press(view, dx, dy); };

  // The main screen shows the launch interstitial first; a click closes it.
  ASSERT_TRUE(waitUntil(30000ms, [&] { return log().find("interstitial shown") != std::string::npos; }))
      << log();
  press(320, 480);
  ASSERT_TRUE(waitUntil(kPatience, [&] { return log().find("interstitial closed") != std::string::npos; }))
      << log();

  // The view opens on floor 1; the finger drags the tower down until the top stops it.
  for (int drag = 0; drag < GetParam().floors / 2; ++drag) {
    x("xdotool mousemove " + screenX(320) + " " + screenY(820) + " mousedown 1");
    for (double dy = 760; dy >= 160; dy -= 60) x("xdotool mousemove " + screenX(320) + " " + screenY(dy));
    std::this_thread::sleep_for(60ms);
    x("xdotool mouseup 1");
  }
  std::this_thread::sleep_for(1500ms);
  designPixelAt(320, 480);
  const std::string shot = "tower" + std::to_string(tower) + "_";
  keepScreen(shot + "0_top.png");

  // With the view at the top, the boss floor spans about y 285 to 470 (in every tower). Each click summons a
  // hero there; once the heroes have beaten the boss a click finishes it, and the clear sequence starts: the
  // view climbs to the roof, the hero talks with the god (each click a line) and the score panel
  // comes with its title.
  const Rgb title{255, 220, 60};
  EXPECT_TRUE(waitUntil(150000ms,
                        [&] {
                          press(430, 380);
                          std::this_thread::sleep_for(300ms);
                          return near(designPixelAt(320, 580), title, 30) || !game_->running();
                        }))
      << "no clear title\n"
      << log();
  ASSERT_TRUE(game_->running()) << log();
  keepScreen(shot + "1_title.png");
  // Above the roof: the sky, no header.
  const Rgb sky = designPixelAt(320, 940);
  EXPECT_TRUE(sky.b > 170 && sky.r < 130) << sky;

  // The share button (shown a few seconds after the title) saves a picture of the screen and shows
  // the share panel; a click closes it.
  EXPECT_TRUE(waitUntil(30000ms, [&] {
    press(560, 470);
    std::this_thread::sleep_for(1000ms);
    return fs::exists(save / "captureScene1.png") || !game_->running();
  })) << log();
  EXPECT_TRUE(waitUntil(kPatience, [&] { return log().find("share to Twitter") != std::string::npos; }))
      << log();
  designPixelAt(320, 480);
  keepScreen(shot + "2_share.png");
  press(320, 200);

  // "Next" appears after the rows of the panel; a click on it leads to the tower map.
  const Rgb grass{106, 184, 82};
  EXPECT_TRUE(waitUntil(60000ms,
                        [&] {
                          press(535, 857);
                          std::this_thread::sleep_for(700ms);
                          return near(designPixelAt(600, 480), grass, 20) || !game_->running();
                        }))
      << "no tower map\n"
      << log();
  keepScreen(shot + "3_map.png");
  ASSERT_TRUE(game_->running()) << log();
  EXPECT_EQ(game_->stop(SIGTERM, kPatience), 0) << log();

  // The clear is recorded in the saved game: one more tower beaten, none in progress.
  const fs::path exported = data_ / "after.json";
  ASSERT_EQ(runToEnd({"--export-save", exported.string(), "--data-dir", save.string()}), 0) << log();
  std::ifstream in(exported);
  const auto values = nlohmann::json::parse(in, nullptr, false)["values"];
  EXPECT_EQ(values["TOP_TOWER_KEY"], tower + 1) << values.dump();
  EXPECT_EQ(values["TOTAL_CLEAR_TOWER_KEY"], tower + 1) << values.dump();
  EXPECT_EQ(values["CURR_TOWER_KEY"], -1) << values.dump();
  fs::remove_all(data_);
}

// The first tower, and a later one from its own save.
INSTANTIATE_TEST_SUITE_P(Towers, WindowClearTest, ::testing::Values(ClearCase{0, 50}, ClearCase{2, 110}),
                         [](const ::testing::TestParamInfo<ClearCase>& c) {
                           return "Tower" + std::to_string(c.param.tower);
                         });

}  // namespace
