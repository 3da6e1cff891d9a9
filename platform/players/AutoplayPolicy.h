#pragma once
// How a program plays the main screen: how fast it taps, how long it stays and how long it is
// away, what it buys and whether it watches the reward video. The player that carries a policy
// out (StoryPlayer) touches the screen; the policy only looks at what a player can see - the
// levels, prices and effects the panels show - and decides.
//
//   story   taps the top floor six times a second, buys the cheapest row it can afford, stays
//           until the climb stalls and then puts the game away for six hours
//   active  taps at a human rate for sessions of two hours, three a day; buys what raises its
//           damage or coin income most per coin spent (and saves for it when that is near),
//           counting the reward video's coin prize that a costlier companion job brings; watches
//           the video; farms the floor below a top it cannot beat; starts over with the reset
//           magic after two stalled days
//   idle    opens the game four times a day for a few minutes: collects the offline coins,
//           buys by value for money, uses the summons and the video, and leaves again
//   best    the strongest strategy known: plays like active, but the highest companion job hired
//           takes every level the coins pay for and the job above it is hired the moment it can
//           be, since the reward video's coin prize (nine times that job's next price) then
//           compounds; the prize counts four times in its choices, it holds the level-up
//           button for many levels at once, and it never starts over with the reset magic
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/TrillionNumber.h"

class Game;
class PanelRow;

// Something a panel sells: a level of the hero, of a companion job, of a magic or a summon.
struct Offer {
  enum class Kind { Hero, Companion, Magic, Summon, Reset };
  Kind kind = Kind::Hero;
  int index = 0;  // the job, magic or summon; 0 for the hero
  TrillionNumber price;
  PanelRow* row = nullptr;  // its row in the open panel; null when remembered from an earlier visit
  static const char* kindName(Kind kind);
};

// The coins a player saw come in over the last stretch of game time: what it may count on while
// it saves for an offer. Sessions, time away and the offline coins collected on return all count,
// so a player that taps for five minutes and then stays away for six hours does not take the
// five minutes' rate for the whole six hours.
class IncomeWindow {
 public:
  explicit IncomeWindow(double seconds) : seconds_(seconds) {}
  // The coins earned since the first start, seen at `simSeconds` (never less than before).
  void see(double simSeconds, double earned);
  // Coins a second over the window (or over what has been seen, when that is shorter); 0 before
  // two sightings.
  double perSecond() const;

 private:
  double seconds_;
  std::deque<std::pair<double, double>> seen_;  // game time, coins earned
};

class AutoplayPolicy {
 public:
  enum class Buying { Cheapest, ValueForMoney };

  std::string name;
  Buying buying = Buying::Cheapest;
  int tapFrames = 8;                  // frames of waiting after each floor tap
  double shopEverySeconds = 30;       // between visits to the panels
  int buyRounds = 3;                  // purchases per panel visit at most
  double sessionSeconds = 0;          // 0: no sessions, stays until the climb stalls
  double awaySeconds = 6 * 3600;      // away between sessions (or after a stall)
  double stallAwaySeconds = 120;      // a top floor this long unbeaten sends it away (0: never)
  bool takeRewardVideo = false;       // taps the video offer, plays it and stops the roulette
  bool farmWhenStalled = false;       // taps the floor below a top it cannot beat
  double resetAfterStallSeconds = 0;  // buys the reset magic after this long without a new floor
  double saveHorizonSeconds = 600;    // saves for the best offer when the income reaches it by then
  double videoEvery = 0;              // seconds between reward videos it watches (0: none)
  int levelsPerPress = 1;             // levels one press may buy in a row (more: it holds the button)
  bool holdSummon = false;            // holds a finger on the top floor while the wyvern summon runs
  // Feeds the highest hired companion job first: its next level (or hiring the job above it) is
  // bought whenever the coins pay for it, before any other offer, since the reward video's coin
  // prize is nine times that job's next price and so grows with every level bought.
  bool topCompanionFirst = false;
  double videoWeight = 1;  // how much the video prize's growth counts beside damage

  // The policy of that name ("story", "active", "idle", "best"), or nothing.
  static std::optional<AutoplayPolicy> named(const std::string& name);
  static const char* names() { return "story, active, idle, best"; }

  // Which offer to buy now: an index into `offers`, or -1 to buy nothing (nothing affordable, or
  // saving for a better one). `coins` is the balance, `incomePerSecond` the recent earning rate.
  int choose(Game& game, const std::vector<Offer>& offers, const TrillionNumber& coins,
             double incomePerSecond) const;

  // How many levels of `offers[k]` to buy with one press (holding its level-up button): while the
  // next level stays worth at least as much per coin as the best other offer it can pay for, and
  // the coins last; at most `levelsPerPress`, at least 1. The price of each further level is the
  // game's own, the gain of each is taken to be that of the first.
  int levelsInARow(Game& game, const std::vector<Offer>& offers, int k, const TrillionNumber& coins,
                   double incomePerSecond) const;

  // What one more level of the offer adds to the army's damage rate (or the coin income), as a
  // fraction of what it has now: 0.1 is ten per cent more. With `videoEvery` > 0 (seconds between
  // reward videos watched) a companion level also counts for the video's coin prize, which is
  // nine times the next level's price of the highest job hired, against `incomePerSecond`.
  double gainOf(Game& game, const Offer& offer, double incomePerSecond = 0) const;
  // The video's coin prize that one more level of `job` adds, as a share of the coin income.
  double videoPrizeGain(Game& game, int job, double incomePerSecond) const;
  // Floor taps a second while it climbs.
  double tapsPerSecond() const { return 60.0 / (tapFrames + 2); }
  // A big number as a double (about sixteen digits kept; 1e228 at most, so it never overflows).
  static double approx(const TrillionNumber& n);
};
