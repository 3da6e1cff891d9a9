#pragma once
// The whole state of a play-through: tower progress, the levels of the hero, the nine companion
// jobs, the magics, summons and treasure items, the coins and running totals, the summon timers,
// the offline reward and the flags the screens coordinate with. The derived values (hit points,
// attack, speeds, prices) are cached here by the update functions so that the battle and the
// panels only read them. One instance, owned by the application (AppDelegate::getGame()).
//
// Wall-clock seconds are 64-bit; they are saved as decimal text, so stored games read the same.
#include <cstdint>
#include <memory>
#include <string>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"
#include "engine/base/Geometry.h"
#include "persistence/SavedGameState.h"

class ApplicationLogin;
class AdvertisementManager;
class Leaderboard;
class GrowthCache;

namespace ke {
class AtlasLabel;
class Node;
class Sprite;
}  // namespace ke

class Game : public SavedGameState {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up work, once per process, from the application's launch hook.
  void init();
  // Deletes the ad manager, the login service and the leaderboard, in that order.
  void deinit();

  // True when the visible area is at least as tall as 16:9 (POINT_SCREEN().y / POINT_SCREEN().x).
  bool isTallScreenSize() const;
  // The same rule for a visible area whose top-right corner is `screen`.
  static bool isTallScreenSize(ke::Vec2 screen);
  // An interstitial when the ad manager allows dialog ads and no reward video plays; outside
  // Japanese every second opportunity, starting with the first.
  void showInterstitialAds();

  // Save and load (defined with the value store): every persistent field from the store, the
  // fast-changing values to the store, and the offline earnings for the time away.
  void readData();
  void autoSave();
  void actionDuringSleep();

  // The money rules. Earned coins go to the coins held and to the three running totals. Each buy
  // checks the price against the coins held and does nothing (false) when they are short;
  // otherwise it spends, raises the level, saves the new level and coins at once and re-derives
  // what follows from the level. The army values (updateArmyValue) are left to the caller, which
  // may level several times in a row first.
  void creditCoins(const TrillionNumber& coins);
  bool buyHero();
  bool buySoldier(int job);
  bool buyMagic(int i);  // not the reset magic: see buyResetMagic
  bool buySummon(int i);
  // The reset magic: every magic, summon and companion level to 0, the hero to level 1, no coins,
  // back to floor 1 of tower 0 (the values the table of saved values gives a reset text), all
  // saved in one store transaction (a kill leaves the save either as it was or wholly reset), then
  // every derived value again. Sets resetPending.
  bool buyResetMagic();
  // The tower being played is cleared: the next tower opens (when this was the highest), the
  // tower is remembered for the selection, none is in progress and the clear is counted, saved
  // in one store transaction. Returns the tower that was cleared.
  int clearTower();
  // Coins set by a launcher that starts a tower with chosen values (saved with its other values).
  void setCoinsForLaunch(const TrillionNumber& coins) { currCoin = coins; }

  // Stat and price formulas: pure functions of the levels in this object and the tables.
  TrillionNumber calHeroHP(int level);
  TrillionNumber calHeroAttk(int level);
  TrillionNumber calHeroPrice(int level);
  float calHeroSpeed(int level);
  TrillionNumber calSoldierHP(int job, int level);
  TrillionNumber calSoldierAttk(int job, int level);
  TrillionNumber calSoldierPrice(int job, int level);
  float calSoldierSpeed(int job, int level);
  float calSoldierAppearRate(int job, int level);

  // Write the cache of derived values.
  void updateHeroValue();
  void updateSoldierValue(int job);
  void updateArmyValue();
  void updateBirthFloor();
  void updateMaxHero();
  void updateMagicPrice(int i);
  void updateSummonPrice(int i);
  void updateGameValue();

  // Shows `value` with `count` digit labels and as many unit pictures ("<prefix>_%02d.png"), from
  // its highest limb down. Left-aligned: laid out rightwards from label 0, the tail (when given)
  // after the last visible element. Right-aligned: laid out leftwards from the tail, which is then
  // required. All elements share one y; the caller sets their anchors.
  void setTrillionImg(ke::AtlasLabel** digitLabels, ke::Sprite** unitSprites,
                      const std::string& unitImagePrefix, int count, const TrillionNumber& value,
                      bool leftAligned, ke::Node* tailSprite);

  // ---- fields, in this order; the saved ones (levels, coins, progress, timers, flags of the
  // opening and the tutorial) are those of SavedGameState ----
  ApplicationLogin* login = nullptr;
  AdvertisementManager* adManager = nullptr;
  Leaderboard* leaderboard = nullptr;

  bool towerReady = false;
  bool towerCleared = false;
  bool resetPending = false;
  int birthFloor = 1;
  int maxHero = 5;
  TrillionNumber magicPrice[MAGIC_COUNT];
  TrillionNumber summonPrice[SUMMON_COUNT];
  TrillionNumber heroHP;
  TrillionNumber heroAttk;
  TrillionNumber heroPrice;
  float heroSpeed = 1.0f;
  TrillionNumber soldierHP[JOB_COUNT];
  TrillionNumber soldierAttk[JOB_COUNT];
  TrillionNumber soldierPrice[JOB_COUNT];
  float soldierSpeed[JOB_COUNT] = {};
  float soldierAppearRate[JOB_COUNT] = {};
  bool interstitialToggle = false;
  bool movieAdsPlaying = false;
  bool launchInterstitialShown = false;
  bool fromLaunch = true;

 private:
  // Exact intermediate results of the level-by-level growth loops, kept while their inputs
  // stay the same, so a level-up costs one step instead of the whole loop.
  std::unique_ptr<GrowthCache> growth_;
  bool initialized_ = false;
};
