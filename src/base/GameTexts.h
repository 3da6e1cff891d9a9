#pragma once
// The texts of the screens, the dialogs and the shells, one table per edition (TextsZh.cpp,
// TextsEn.cpp). A format keeps the placeholders of the same field in every edition; a word in
// square brackets is drawn in the label's second colour.
#include "base/DataTables.h"
#include "base/TextEdition.h"

struct GameTexts {
  // ---- tutorial ----
  const char* tutorialTapFloor;  // the first step: tap floor 1
  const char* tutorialLevelUp;   // the level-up step

  // ---- party panel ----
  const char* partyHp;      // caption of the hit points
  const char* partyAttk;    // caption of the attack
  const char* partySpeed;   // caption of the walking speed
  const char* speedFormat;  // "%.2f": seconds

  // ---- shop panel ----
  const char* savePointRequirement;  // "%d": the top floor the save point needs
  const char* floorFormat;           // "%d": a floor number (shop, status, clear)
  const char* wyvernEffectFormat;    // "%.0f\n%.0f": heroes, and heroes a second

  // ---- inventory ----
  const char* inventoryEmpty;
  // What a level of each item does: "%d%s", its value and itemEffectUnit.
  const char* itemEffect[ITEM_COUNT];
  const char* itemEffectUnit[ITEM_COUNT];

  // ---- status panel: names of the rows, and what a value shows before the first update ----
  const char* statusTowerCoin;
  const char* statusTowerTime;
  const char* statusTowerFloor;
  const char* statusTotal;
  const char* statusTotalCoin;
  const char* statusTotalTime;
  const char* statusHeroCount;
  const char* statusTopFloor;
  const char* statusClearCount;
  const char* statusPlaceholder[8];  // in the order of the rows
  const char* topFloorFormat;        // "%s %d": tower name, floor

  // ---- movie-ad reward dialog ----
  const char* movieInviteFormat;  // "%s": the hero's name

  // ---- tower ----
  const char* chestFoundFormat;  // "%s": the item's name

  // ---- tower clear ----
  const char* clearScoreName[4];         // total coins, time, top floor, boss
  const char* clearScorePlaceholder[4];  // the values before they are filled
  const char* shareFormat;               // "%s %s": tower name, the hero's new name

  // ---- reminders (notification texts, one of them at random) ----
  const char* reminder[2];

  // ---- the shells' exit dialog ----
  const char* exitTitle;
  const char* exitDetail;
  const char* exitQuit;
  const char* exitCancel;

  // ---- the tower stage of the headless players ----
  const char* stageCleared;
  const char* stageCoins;  // caption before the coins
};

extern const GameTexts GAME_TEXTS_ZH;
extern const GameTexts GAME_TEXTS_EN;

// The table of an edition, and of the current one.
const GameTexts& gameTexts(TextEdition edition);
inline const GameTexts& gameTexts() { return gameTexts(textEdition()); }
