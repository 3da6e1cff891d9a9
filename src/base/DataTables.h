#pragma once
// The game's built-in data: balance numbers, names and story lines. Numeric tables are constant
// data; text tables are std::string arrays built in DataTables.cpp in a fixed order, before any
// game code runs (nothing reads them from another file's static initialiser). Big base values are
// decimal digit strings for TrillionNumber. Level tables are indexed by level - 1 (levels 1..10).
// Square brackets inside a story line mark words the text widget draws in its second colour.
#include <string>

#include "base/TextEdition.h"

// ---- sizes: every array indexed by a tower, job, magic, summon or item has this many entries ----
inline constexpr int TOWER_COUNT = 5;   // towers 0..4
inline constexpr int JOB_COUNT = 9;     // companion jobs 0..8
inline constexpr int MAGIC_COUNT = 13;  // magics 0..12
inline constexpr int SUMMON_COUNT = 5;  // summoned beasts 0..4
inline constexpr int ITEM_COUNT = 24;   // treasure items 0..23
// The last magic resets the towers; its price does not grow with its level.
inline constexpr int RESET_MAGIC = MAGIC_COUNT - 1;
// Monster kinds of one tower (a floor's monster is one of them, drawn at random).
inline constexpr int MONSTER_KIND_COUNT = 35;

// ---- the magics, summons and items by name: index magicLv, summonLv, itemLv and their tables ----
// Magics, by what each raises (MAGIC_NAME gives the shop's names).
inline constexpr int MAGIC_HERO_COUNT = 0;       // heroes on the field at once
inline constexpr int MAGIC_SAVE_POINT = 1;       // the birth floor, ten floors a level
inline constexpr int MAGIC_SUPER_HERO = 2;       // the chance of a super hero
inline constexpr int MAGIC_COIN_BONUS = 3;       // the coins a kill drops
inline constexpr int MAGIC_GOLDEN_CARP = 4;      // the chance of a golden monster
inline constexpr int MAGIC_CRITICAL_RATE = 5;    // the chance of a critical hit
inline constexpr int MAGIC_CRITICAL_DAMAGE = 6;  // the damage of a critical hit
inline constexpr int MAGIC_COMPANION_RATE = 7;   // how often companions appear
inline constexpr int MAGIC_SPEED = 8;            // the speed of heroes and companions
inline constexpr int MAGIC_HP = 9;               // the hit points of heroes and companions
inline constexpr int MAGIC_ATTACK = 10;          // the attack of heroes and companions
inline constexpr int MAGIC_BOND = 11;            // the hero's attack, from the whole army's
static_assert(RESET_MAGIC == MAGIC_BOND + 1, "the reset magic follows the others");
// Summoned beasts (SUMMON_NAME gives the shop's names).
inline constexpr int SUMMON_GRIFFIN = 0;  // companions appear more often and walk faster
inline constexpr int SUMMON_WOLF = 1;     // more coins
inline constexpr int SUMMON_KRAKEN = 2;   // new companions may start on the top floor
inline constexpr int SUMMON_WYVERN = 3;   // more heroes; holding a floor summons them
inline constexpr int SUMMON_ODIN = 4;     // monsters' blows weaken
// Treasure items (ITEM_NAME gives their names), with what a level of each adds to.
inline constexpr int ITEM_DEMON_TAIL = 0;       // attack
inline constexpr int ITEM_LIFE_RING = 1;        // hit points
inline constexpr int ITEM_PRAYER_RING = 2;      // the chance of a super hero
inline constexpr int ITEM_PEARL_BRACELET = 3;   // how often companions appear
inline constexpr int ITEM_PEGASUS_FEATHER = 4;  // speed
inline constexpr int ITEM_GREEN_GRIMOIRE = 5;   // summons ready again sooner
inline constexpr int ITEM_SMOKED_MEAT = 6;      // a super hero's hit points
inline constexpr int ITEM_SMELLY_CHEESE = 7;    // weaker blows from monsters
inline constexpr int ITEM_GOLDEN_MAGATAMA = 8;  // the chance of a golden monster
inline constexpr int ITEM_GRIFFIN_BOOK = 9;     // the griffin runs a second longer
inline constexpr int ITEM_WOLF_BOOK = 10;       // the wolf runs a second longer
inline constexpr int ITEM_KRAKEN_BOOK = 11;     // the kraken runs a second longer
inline constexpr int ITEM_WYVERN_BOOK = 12;     // the wyvern runs a second longer
inline constexpr int ITEM_ODIN_BOOK = 13;       // Odin runs a second longer
inline constexpr int ITEM_STRANGE_LIQUID = 14;  // fewer hit points for monsters
inline constexpr int ITEM_GOLDEN_CROWN = 15;    // shown as more coins while away (none applied)
inline constexpr int ITEM_GODDESS_FRUIT = 16;   // heroes per tap
inline constexpr int ITEM_CURSED_MASK = 17;     // slower healing of wounded monsters
inline constexpr int ITEM_GRIFFIN_FRUIT = 18;   // the griffin's effect
inline constexpr int ITEM_WOLF_FRUIT = 19;      // the wolf's effect
inline constexpr int ITEM_KRAKEN_FRUIT = 20;    // the kraken's effect
inline constexpr int ITEM_WYVERN_FRUIT = 21;    // the wyvern's effect
inline constexpr int ITEM_ODIN_FRUIT = 22;      // Odin's effect
inline constexpr int ITEM_GODDESS_CROWN = 23;   // a lower price for companions
static_assert(ITEM_GODDESS_CROWN == ITEM_COUNT - 1 && SUMMON_ODIN == SUMMON_COUNT - 1, "every one named");
// The books and the fruits follow the summons' order: book or fruit of summon i = first + i.
static_assert(ITEM_ODIN_BOOK == ITEM_GRIFFIN_BOOK + SUMMON_ODIN &&
                  ITEM_ODIN_FRUIT == ITEM_GRIFFIN_FRUIT + SUMMON_ODIN,
              "one book and one fruit per summon");

// ---- towers (index 0..4) ----
// Tower names.
extern const TextList TOWER_NAME;
// The boss on the top floor of each tower.
extern const TextList TOWER_BOSS_NAME;
// Floors per tower.
inline constexpr int TOTAL_FLOOR[TOWER_COUNT] = {50, 80, 110, 140, 170};
// Horizontal offset of the boss body in pixels.
inline constexpr int BOSS_BODY_OFFSET_X[TOWER_COUNT] = {90, 40, 40, 35, 10};
// Horizontal body offset in pixels of monster kind k (0..34) in tower t: entry t * MONSTER_KIND_COUNT + k.
// Every tower uses the same 35 values.
inline constexpr int MONSTER_BODY_OFFSET_X[TOWER_COUNT * MONSTER_KIND_COUNT] = {
    90, 55, 45, 105, 70, 70, 60, 80, 80,  65, 65, 85, 70, 75,  95, 90, 85, 65, 80,  75, 85, 60, 80, 75,  40,
    75, 70, 70, 65,  60, 40, 65, 60, 60,  80, 90, 55, 45, 105, 70, 70, 60, 80, 80,  65, 65, 85, 70, 75,  95,
    90, 85, 65, 80,  75, 85, 60, 80, 75,  40, 75, 70, 70, 65,  60, 40, 65, 60, 60,  80, 90, 55, 45, 105, 70,
    70, 60, 80, 80,  65, 65, 85, 70, 75,  95, 90, 85, 65, 80,  75, 85, 60, 80, 75,  40, 75, 70, 70, 65,  60,
    40, 65, 60, 60,  80, 90, 55, 45, 105, 70, 70, 60, 80, 80,  65, 65, 85, 70, 75,  95, 90, 85, 65, 80,  75,
    85, 60, 80, 75,  40, 75, 70, 70, 65,  60, 40, 65, 60, 60,  80, 90, 55, 45, 105, 70, 70, 60, 80, 80,  65,
    65, 85, 70, 75,  95, 90, 85, 65, 80,  75, 85, 60, 80, 75,  40, 75, 70, 70, 65,  60, 40, 65, 60, 60,  80,
};

// ---- monsters: base values of floors 1..10 ----
// Hit points.
inline constexpr int MONSTER_HP[10] = {4, 12, 46, 116, 580, 600, 740, 900, 1200, 2600};
// Attack.
inline constexpr int MONSTER_ATTK[10] = {2, 3, 8, 28, 86, 110, 130, 159, 197, 430};
// Coins dropped.
inline constexpr int MONSTER_COIN_DROP[10] = {3, 5, 8, 20, 40, 65, 84, 118, 160, 280};

// ---- hero ----
// Hit points by level.
inline constexpr int HERO_HP[10] = {6, 12, 16, 24, 32, 39, 46, 52, 60, 65};
// Attack by level.
inline constexpr int HERO_ATTK[10] = {2, 4, 7, 11, 15, 18, 21, 25, 29, 33};
// Price of the next level, by level (decimal).
extern const std::string HERO_PRICE[10];
// The hero's name as the story goes on: entry topTower in the party panel, the entry after
// the cleared tower on the tower-clear picture.
extern const TextList HERO_NAME;

// ---- companion jobs (index 0..8) ----
// Job names.
extern const TextList SOLDIER_NAME_JP;
// Hit points before the level multipliers (decimal).
extern const std::string SOLDIER_HP_BASE[JOB_COUNT];
// Attack before the level multipliers (decimal).
extern const std::string SOLDIER_ATTK_BASE[JOB_COUNT];
// Hiring price before the level multipliers (decimal).
extern const std::string SOLDIER_PRICE_BASE[JOB_COUNT];
// Speed factor.
inline constexpr float SOLDIER_SPEED_BASE[JOB_COUNT] = {1.0f, 1.25f, 1.55f, 1.1f, 1.1f,
                                                        0.9f, 0.8f,  1.15f, 0.9f};
// Seconds between two appearances.
inline constexpr float SOLDIER_APPEAR_RATE_BASE[JOB_COUNT] = {5.9f, 7.0f,  8.0f,  8.5f, 9.0f,
                                                              9.5f, 10.0f, 11.0f, 12.0f};
// Attack reach in pixels.
inline constexpr int SOLDIER_ATTK_RANGE[JOB_COUNT] = {20, 60, 30, 130, 160, 130, 30, 50, 35};
// Frames of the attack effect animation.
inline constexpr int TOTAL_SOLDIER_ATTK_EFFECT_FRAME[JOB_COUNT] = {7, 8, 6, 12, 8, 11, 6, 14, 10};
// Attack sound.
extern const std::string EFF_SOLDIER_ATTK[JOB_COUNT];
// Growth factor of levels 1..10 (hit points).
inline constexpr float SOLDIER_HP_MULTIPLIER[10] = {1.0f,  1.3f,  1.28f, 1.22f, 1.19f,
                                                    1.16f, 1.14f, 1.12f, 1.11f, 1.16f};
// Growth factor of levels 1..10 (attack).
inline constexpr float SOLDIER_ATTK_MULTIPLIER[10] = {1.0f,  1.3f,  1.28f, 1.22f, 1.19f,
                                                      1.16f, 1.14f, 1.12f, 1.11f, 1.16f};
// Growth factor of levels 1..10 (price).
inline constexpr float SOLDIER_PRICE_MULTIPLIER[10] = {1.6f,  1.42f, 1.33f, 1.25f, 1.22f,
                                                       1.18f, 1.16f, 1.26f, 1.17f, 1.15f};

// ---- magics (index 0..12; 12 resets the towers) ----
// Names.
extern const TextList MAGIC_NAME;
// What each does.
extern const TextList MAGIC_DESC;
// Price at level 0 (decimal).
extern const std::string MAGIC_BASE_PRICE[MAGIC_COUNT];
// Unlock texts (all empty).
extern const TextList MAGIC_UNLOCK_REQUIREMENT;

// ---- summons (index 0..4) ----
// Names.
extern const TextList SUMMON_NAME;
// What each does.
extern const TextList SUMMON_DESC;
// Price at level 0 (decimal).
extern const std::string SUMMON_BASE_PRICE[SUMMON_COUNT];
// Unlock texts.
extern const TextList SUMMON_UNLOCK_REQUIREMENT;
// Seconds to wait after a summon is used.
inline constexpr float SUMMON_COOLDOWN[SUMMON_COUNT] = {600.0f, 900.0f, 1800.0f, 2400.0f, 3000.0f};

// ---- treasure items (index 0..23) ----
// Names.
extern const TextList ITEM_NAME;

// ---- story ----
// Speaker codes: 0 the hero; 1 and 2 the scene's other two text presentations.
inline constexpr int OPENING_BG1_TALK_COUNT = 12;
// Opening, first picture.
extern const TextList OPENING_BG1_TALK;
// Speakers.
inline constexpr int OPENING_BG1_TALK_SPEAKER[12] = {2, 2, 0, 2, 2, 0, 0, 0, 0, 2, 0, 0};
inline constexpr int OPENING_BG3_TALK_COUNT = 5;
// Opening, third picture (no speakers).
extern const TextList OPENING_BG3_TALK;
inline constexpr int TOWER_0_TALK_COUNT = 13;
// After tower 0 is cleared.
extern const TextList TOWER_0_TALK;
// Speakers.
inline constexpr int TOWER_0_TALK_SPEAKER[13] = {0, 0, 1, 0, 1, 0, 1, 2, 1, 2, 2, 0, 0};
inline constexpr int TOWER_1_TALK_COUNT = 9;
// After tower 1 is cleared.
extern const TextList TOWER_1_TALK;
// Speakers.
inline constexpr int TOWER_1_TALK_SPEAKER[9] = {0, 1, 0, 1, 2, 1, 2, 2, 0};
inline constexpr int TOWER_2_TALK_COUNT = 9;
// After tower 2 is cleared.
extern const TextList TOWER_2_TALK;
// Speakers.
inline constexpr int TOWER_2_TALK_SPEAKER[9] = {0, 1, 0, 1, 2, 1, 2, 2, 0};
inline constexpr int TOWER_3_TALK_COUNT = 9;
// After tower 3 is cleared.
extern const TextList TOWER_3_TALK;
// Speakers.
inline constexpr int TOWER_3_TALK_SPEAKER[9] = {0, 1, 0, 1, 2, 1, 2, 2, 0};
inline constexpr int TOWER_4_TALK_COUNT = 11;
// After tower 4 is cleared.
extern const TextList TOWER_4_TALK;
// Speakers.
inline constexpr int TOWER_4_TALK_SPEAKER[11] = {0, 1, 0, 1, 2, 1, 2, 2, 0, 0, 0};
inline constexpr int ENDING_TALK_COUNT = 3;
// The end of the story.
extern const TextList ENDING_TALK;
// Speakers.
inline constexpr int ENDING_TALK_SPEAKER[3] = {1, 0, 1};
// The line of each tower's talk that holds the proposed new name.
inline constexpr int TOWER_NEW_HERO_NAME_INDEX[TOWER_COUNT] = {8, 5, 5, 5, 5};
// The talk of tower t, its speakers and its length.
extern const TextList TOWER_TALK[TOWER_COUNT];
inline constexpr const int* TOWER_TALK_SPEAKER[TOWER_COUNT] = {TOWER_0_TALK_SPEAKER, TOWER_1_TALK_SPEAKER,
                                                               TOWER_2_TALK_SPEAKER, TOWER_3_TALK_SPEAKER,
                                                               TOWER_4_TALK_SPEAKER};
inline constexpr int TOWER_TALK_COUNT[TOWER_COUNT] = {
    TOWER_0_TALK_COUNT, TOWER_1_TALK_COUNT, TOWER_2_TALK_COUNT, TOWER_3_TALK_COUNT, TOWER_4_TALK_COUNT};
