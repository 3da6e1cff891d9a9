// Whose a data folder is: a story run empties only a folder that holds nothing but a saved game,
// and a folder a game is playing in belongs to that game alone (a second game, an import, an
// export into it and a story run are refused; reading it out is not).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "HeadlessRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kSave =
    std::string(KESTRUNE_SOURCE_DIR) + "/tests/platform/headless/saves/story_tower1.json";

class DataFolderRun : public HeadlessRun {
 protected:
  void TearDown() override {
    if (game_ > 0) {
      ::kill(game_, SIGKILL);
      ::waitpid(game_, nullptr, 0);
    }
    HeadlessRun::TearDown();
  }

  // An autoplay game playing on in `data` until the test ends; returns once it holds the folder.
  pid_t startGame(const std::string& data) {
    const std::string out = path("game-out");
    std::vector<std::string> args = {KESTRUNE_HEADLESS, "autoplay", "--policy", "active", "--days", "30",
                                     "--data-dir",      data,       "--out",    out};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, path("game.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(posix_spawn(&game_, KESTRUNE_HEADLESS, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The lock file names the process once it holds the folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (readFile(data + "/settings.sqlite.lock") == std::to_string(game_) + "\n") return game_;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the game never held " << data << ": " << readFile(path("game.log"));
    return game_;
  }

  std::string lastLine() {
    const std::string log = readFile(path("log.txt"));
    const size_t end = log.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = log.rfind('\n', end);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
  }

  // `kestrune-headless ARGS` with each @ of ARGS replaced by the next of `folders`, quoted.
  int runIn(const std::string& args, std::initializer_list<std::string> folders) {
    std::string line;
    auto next = folders.begin();
    for (char c : args) {
      if (c == '@' && next != folders.end()) {
        line += '\'';
        line += *next++;
        line += '\'';
      } else {
        line += c;
      }
    }
    return run(line);
  }

  pid_t game_ = 0;
};

// A story run never deletes what it did not write: a folder with anything but a saved game in it
// is refused untouched (exit 2, one line naming what is there); one with only a game is emptied.
TEST_F(DataFolderRun, StoryEmptiesOnlyAFolderThatHoldsNothingButAGame) {
  struct Case {
    const char* name;
    const char* extra;  // created in the folder beside an imported saved game
    bool folder;
    const char* why;
  } refused[] = {
      {"a note of the player's", "notes.txt", false, "holds notes.txt, which is not part of a saved game"},
      {"the backup to start from", "backup.json", false, "holds backup.json"},
      {"a folder of pictures", "pictures", true, "holds pictures"},
      {"a damaged store kept aside", "settings.sqlite.corrupt-20270101-000000", false,
       "holds settings.sqlite.corrupt"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string data = path(std::string("data-") + c.extra);
    ASSERT_EQ(runIn("--import-save @ --data-dir @", {kSave, data}), 0);
    const std::string extra = data + "/" + c.extra;
    if (c.folder) {
      fs::create_directories(extra + "/inside");
      std::ofstream(extra + "/inside/shot.png") << "picture";
    } else {
      fs::copy_file(kSave, extra);
    }
    const bool fromSave = std::string(c.extra) == "backup.json";
    EXPECT_EQ(fromSave ? runIn("story --max-days 0.0001 --from-save @ --data-dir @ --out @",
                               {extra, data, path("out")})
                       : runIn("story --max-days 0.0001 --data-dir @ --out @", {data, path("out")}),
              2);
    EXPECT_NE(lastLine().find(c.why), std::string::npos) << lastLine();
    EXPECT_NE(lastLine().find("nothing was removed"), std::string::npos) << lastLine();
    EXPECT_TRUE(fs::exists(c.folder ? extra + "/inside/shot.png" : extra));
    if (!c.folder) {
      EXPECT_EQ(readFile(extra), readFile(kSave));
    }
    EXPECT_EQ(storeRows(data + "/settings.sqlite").count("TOTAL_CLEAR_TOWER_KEY"), 1u);
    EXPECT_FALSE(fs::exists(path("out/story.jsonl")));
  }
  // A folder of the player's with no game in it keeps exactly what it held: not even a lock file
  // is left behind.
  const std::string notes = path("notes");
  fs::create_directories(notes);
  std::ofstream(notes + "/notes.txt") << "mine";
  EXPECT_EQ(runIn("story --max-days 0.0001 --data-dir @ --out @", {notes, path("out")}), 2);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(notes)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(readFile(notes + "/notes.txt"), "mine");

  std::ofstream(path("a-file")) << "not a folder";
  EXPECT_EQ(run("story --max-days 0.0001 --data-dir '" + path("a-file") + "' --out '" + path("out") + "'"),
            2);
  EXPECT_EQ(readFile(path("a-file")), "not a folder");

  // Nothing but a game (its store, lock, notifications and pictures): a first start.
  const std::string game = path("game");
  ASSERT_EQ(run("--import-save '" + kSave + "' --data-dir '" + game + "'"), 0);
  std::ofstream(game + "/notifications.jsonl") << "{}\n";
  std::ofstream(game + "/captureScene1.png") << "picture";
  ASSERT_EQ(storeRows(game + "/settings.sqlite").count("TOTAL_CLEAR_TOWER_KEY"), 1u);
  const int rc = run("story --max-days 0.0001 --data-dir '" + game + "' --out '" + path("out") + "'");
  EXPECT_TRUE(rc == 0 || rc == 1) << readFile(path("log.txt"));
  EXPECT_TRUE(fs::exists(path("out/story.jsonl")));
  EXPECT_EQ(storeRows(game + "/settings.sqlite").count("TOTAL_CLEAR_TOWER_KEY"), 0u);
  EXPECT_FALSE(fs::exists(game + "/captureScene1.png"));
}

// One writer per data folder: while a game plays in it, a second game is told so and ends, and
// an import, an export into the folder and a story run are refused with the folder unchanged;
// exporting the running game's save to another folder works.
TEST_F(DataFolderRun, AFolderAGameIsPlayingInIsThatGamesAlone) {
  const std::string data = path("data");
  ASSERT_EQ(run("--import-save '" + kSave + "' --data-dir '" + data + "'"), 0);
  const pid_t game = startGame(data);
  const std::string holder = "(process " + std::to_string(game) + ")";
  struct Case {
    std::string args;
    int status;
    const char* says;
  } refused[] = {
      {"autoplay --policy idle --days 1 --data-dir '" + data + "'", 1, "is in use by another game"},
      {"play --frames 10 --data-dir '" + data + "'", 1, "is in use by another game"},
      {"story --max-days 0.0001 --data-dir '" + data + "'", 2, "is in use by another game"},
      {"--import-save '" + kSave + "' --data-dir '" + data + "'", 1, "a game is playing on this save folder"},
      {"--export-save '" + data + "/export.json' --data-dir '" + data + "'", 1,
       "is in the data folder of a game that is running"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.args);
    fs::remove(path("log.txt"));
    EXPECT_EQ(run(c.args + " --out '" + path("second") + "'"), c.status);
    const std::string log = readFile(path("log.txt"));
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_NE(log.find(holder), std::string::npos) << log;
  }
  EXPECT_FALSE(fs::exists(data + "/export.json"));
  EXPECT_EQ(storeRows(data + "/settings.sqlite").count("TOTAL_CLEAR_TOWER_KEY"), 1u);
  EXPECT_EQ(::kill(game, 0), 0);  // the first game plays on
  ASSERT_EQ(run("--export-save '" + path("copy.json") + "' --data-dir '" + data + "'"), 0)
      << readFile(path("log.txt"));
  // The game plays on while the export reads its save: it holds the imported clear, or more where the
  // game has cleared the next tower meanwhile (a busy machine leaves it the time to).
  const auto exported = nlohmann::json::parse(readFile(path("copy.json")), nullptr, false);
  const auto clears =
      exported.is_discarded() ? nlohmann::json() : exported["values"]["TOTAL_CLEAR_TOWER_KEY"];
  EXPECT_TRUE(clears.is_number_integer() && clears >= 1) << readFile(path("copy.json"));

  // Once it has ended, however it ended, the folder is free again.
  ::kill(game, SIGKILL);
  ::waitpid(game, nullptr, 0);
  game_ = 0;
  EXPECT_EQ(run("--import-save '" + kSave + "' --data-dir '" + data + "'"), 0) << readFile(path("log.txt"));
}

}  // namespace
