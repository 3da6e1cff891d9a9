#pragma once
// The modes of kestrune-headless ("demo", "play", ...). A mode is a function registered under a
// name from its own source file:
//
//   static const bool registered = registerHeadlessMode({"tower", "--tower N: ...", runTower});
//
// The shell parses the common options, sets up the scene runner with an off-screen software
// renderer of the view size, runs the mode, and fails the run (exit 3) when --strict-resources is
// on and any resource was missing.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "InputScript.h"
#include "ShellOptions.h"
#include "engine/base/Geometry.h"

namespace headless {

// The common flags of every shell (ShellOptions: --lang, --size, --data-dir, --export-save, ...)
// and the headless shell's own.
struct Options : platform::ShellOptions {
  Options() : ShellOptions("headless") {}
  std::string mode;
  std::string outDir = ".";     // --out DIR
  int frames = 60;              // --frames N (play)
  std::vector<int> shots;       // --shots 1,30,60: frames to save (play); default the last
  std::vector<int> dumpScene;   // --dump-scene 1,30: frames whose node tree goes to scene_<frame>.json
  bool drawEveryFrame = false;  // --draw-every-frame: draw frames nobody looks at (as a window does)
  // --taps F:X,Y;F:X,Y (play): a finger down at design point (X, Y) before frame F, up before F+1.
  struct Tap {
    int frame = 0;
    ke::Vec2 at;
  };
  std::vector<Tap> taps;
  // --input FILE (play, tower): touches, drags and the back key, one event a line (InputScript.h).
  std::string inputFile;
  std::vector<platform::InputEvent> input;
  // Words after the mode that follow a flag taking several ("balance --merge A B C": B and C).
  std::vector<std::string> operands;
  bool strictResources = false;  // --strict-resources
  // Set by a mode that makes and empties a data folder of its own for each run (a balance game): its
  // store never syncs the disk. A game on a folder the caller names keeps the player's promise.
  bool throwawayData = false;
  // The view in pixels: --size WxH, else 640 x 960.
  ke::Size viewSize() const {
    return width > 0 ? ke::Size(static_cast<float>(width), static_cast<float>(height)) : ke::Size(640, 960);
  }
  // The game's data folder: --data-dir, else DIR/`name` under --out (never the player's own).
  std::string dataFolder(const std::string& name = "data") const;
};

// Reads the headless shell's command line (the mode and every flag). 0 when fine, 2 after one line
// on standard error for a usage error.
int parseHeadlessArgs(int argc, char** argv, Options& o);

struct Mode {
  std::string name;
  std::string help;                        // one or more lines for --help
  std::function<int(const Options&)> run;  // the exit status
  // Checks the mode's own flags before anything starts: false after one line on standard error
  // naming the flag (the shell exits with status 2). May be empty.
  std::function<bool(const Options&)> check = {};
};

bool registerHeadlessMode(Mode mode);

// Feeds a mode's frames the input its options script: --taps and --input.
class ScriptedInput {
 public:
  explicit ScriptedInput(const Options& options) : options_(options) {}
  // Queues what goes in before frame `frame` (counting from 1): taps going down at it and up a
  // frame later, then the script's events of that frame in their order. A touch going down on a
  // platform panel (tapFilter) is the platform's, with its moves and its end; the back key closes
  // a platform panel first (backFilter).
  void beforeFrame(int frame);

 private:
  const Options& options_;
  std::vector<bool> tapTaken_;
  size_t nextEvent_ = 0;
  bool fingerTaken_ = false;
};
const std::vector<Mode>& headlessModes();

// Shared helpers for modes.
// Runs `count` frames of 1/60 s.
void runFrames(int count);
// What a mode saves after `frame` frames have run: the screenshot named by `shotName` when the frame
// is one of --shots (or the last one when there are none), and the scene dump when it is one of
// --dump-scene. False when a file could not be written.
bool saveFrameOutputs(const Options& options, int frame, const std::string& shotName);
// Draws the running scene and writes DIR/name (PNG); false (and a log line) on failure.
bool saveScreenshot(const Options& options, const std::string& fileName);

// Work done before every frame the shell runs (a simulated platform's clock), and after the
// mode has finished and the scene runner was reset (releasing what a launcher made).
void addFrameHook(std::function<void(float dt)> hook);
void addShutdownHook(std::function<void()> hook);
// Runs one frame of dt with the frame hooks first.
void runFrame(float dt);
void runShutdownHooks();

// What "play" runs. The game registers its launch here (from a source file of this folder); until
// then play shows the engine demo.
using PlayLauncher = std::function<bool(const Options&)>;
void setPlayLauncher(PlayLauncher launcher);
const PlayLauncher& playLauncher();

// Offered each scripted tap as its finger goes down: true when the platform side took it (a
// placeholder panel, as on the desktop), and then the game sees neither its down nor its up.
using TapFilter = std::function<bool(ke::Vec2 designPoint)>;
void setTapFilter(TapFilter filter);
const TapFilter& tapFilter();
// Offered each scripted back key: true when the platform side took it.
using BackFilter = std::function<bool()>;
void setBackFilter(BackFilter filter);
const BackFilter& backFilter();

}  // namespace headless
