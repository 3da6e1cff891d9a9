/*
 * Defines the string-valued balance tables and the text lists that DataTables.h declares extern.
 * Prices and companion stats are decimal digit strings, indexed by job, magic, summon or hero
 * level. Each text list ties the zh_text and en_text arrays of one name to a single entry count,
 * so callers index one object whichever edition is in use. Including DataTables.h also gives these
 * const definitions external linkage; const alone would keep them private to this file.
 */
#include "base/DataTables.h"

#include "base/EditionTables.h"

// Built in this order and destroyed in the reverse order at exit.

const std::string SOLDIER_HP_BASE[JOB_COUNT] = {
    "39", "151", "1093", "9011", "87328", "1182000", "17833000", "389921000", "10179000000",
};
const std::string SOLDIER_ATTK_BASE[JOB_COUNT] = {
    "25", "98", "660", "5328", "51620", "698927", "10540000", "225772000", "5894000000",
};
// The last price, 15058400000, is past the 32-bit int limit of 2147483647, so this table cannot
// become a plain int array. Leaving out an entry would still compile and put an empty string at
// the end.
const std::string SOLDIER_PRICE_BASE[JOB_COUNT] = {
    "13", "45", "501", "5901", "62667", "1062196", "19698878", "434550000", "15058400000",
};
const std::string HERO_PRICE[10] = {
    "3", "8", "14", "20", "28", "37", "47", "58", "76", "92",
};
// The last entry, index 12, is the price of RESET_MAGIC. That constant is MAGIC_COUNT - 1, so a
// new magic has to go in before it.
const std::string MAGIC_BASE_PRICE[MAGIC_COUNT] = {
    "300",    "23000",  "400000", "50000",  "80000",  "110000",      "130000",
    "150000", "180000", "200000", "230000", "250000", "20000000000",
};
const std::string SUMMON_BASE_PRICE[SUMMON_COUNT] = {
    "20000", "1000000", "600000000", "400000000000", "300000000000000",
};
// Three to a row in job order: job 4 has the middle file of the second row, S321-0826.
const std::string EFF_SOLDIER_ATTK[JOB_COUNT] = {
    "sounds/S282-39.mp3",  "sounds/S282-44.mp3",   "sounds/S101-0505.mp3",
    "sounds/S391-014.mp3", "sounds/S321-0826.mp3", "sounds/S321-1006.mp3",
    "sounds/S172-59.mp3",  "sounds/S282-46.mp3",   "sounds/S282-38.mp3",
};

// The text tables: the entries of the current edition.
constinit const TextList TOWER_NAME{zh_text::TOWER_NAME, en_text::TOWER_NAME, TOWER_COUNT};
constinit const TextList TOWER_BOSS_NAME{zh_text::TOWER_BOSS_NAME, en_text::TOWER_BOSS_NAME, TOWER_COUNT};
constinit const TextList SOLDIER_NAME_JP{zh_text::SOLDIER_NAME_JP, en_text::SOLDIER_NAME_JP, JOB_COUNT};
// One entry more than there are towers: clearing tower 4 shows the entry after it, index 5.
constinit const TextList HERO_NAME{zh_text::HERO_NAME, en_text::HERO_NAME, 6};
constinit const TextList MAGIC_NAME{zh_text::MAGIC_NAME, en_text::MAGIC_NAME, MAGIC_COUNT};
constinit const TextList MAGIC_DESC{zh_text::MAGIC_DESC, en_text::MAGIC_DESC, MAGIC_COUNT};
constinit const TextList MAGIC_UNLOCK_REQUIREMENT{zh_text::MAGIC_UNLOCK_REQUIREMENT,
                                                  en_text::MAGIC_UNLOCK_REQUIREMENT, MAGIC_COUNT};
constinit const TextList SUMMON_NAME{zh_text::SUMMON_NAME, en_text::SUMMON_NAME, SUMMON_COUNT};
constinit const TextList SUMMON_DESC{zh_text::SUMMON_DESC, en_text::SUMMON_DESC, SUMMON_COUNT};
constinit const TextList SUMMON_UNLOCK_REQUIREMENT{zh_text::SUMMON_UNLOCK_REQUIREMENT,
                                                   en_text::SUMMON_UNLOCK_REQUIREMENT, SUMMON_COUNT};
// Entry i is paired with OPENING_BG1_TALK_SPEAKER[i], so both editions must split the talk into
// the same lines.
constinit const TextList OPENING_BG1_TALK{zh_text::OPENING_BG1_TALK, en_text::OPENING_BG1_TALK,
                                          OPENING_BG1_TALK_COUNT};
constinit const TextList OPENING_BG3_TALK{zh_text::OPENING_BG3_TALK, en_text::OPENING_BG3_TALK,
                                          OPENING_BG3_TALK_COUNT};
constinit const TextList TOWER_0_TALK{zh_text::TOWER_0_TALK, en_text::TOWER_0_TALK, TOWER_0_TALK_COUNT};
constinit const TextList TOWER_1_TALK{zh_text::TOWER_1_TALK, en_text::TOWER_1_TALK, TOWER_1_TALK_COUNT};
constinit const TextList TOWER_2_TALK{zh_text::TOWER_2_TALK, en_text::TOWER_2_TALK, TOWER_2_TALK_COUNT};
constinit const TextList TOWER_3_TALK{zh_text::TOWER_3_TALK, en_text::TOWER_3_TALK, TOWER_3_TALK_COUNT};
constinit const TextList TOWER_4_TALK{zh_text::TOWER_4_TALK, en_text::TOWER_4_TALK, TOWER_4_TALK_COUNT};
constinit const TextList ENDING_TALK{zh_text::ENDING_TALK, en_text::ENDING_TALK, ENDING_TALK_COUNT};
constinit const TextList ITEM_NAME{zh_text::ITEM_NAME, en_text::ITEM_NAME, ITEM_COUNT};
// Repeats the arrays and counts of the five tower talks above so that code can pick a talk by
// tower number. The rows must keep the order of TOWER_TALK_SPEAKER and TOWER_TALK_COUNT: index 2
// gives nine lines in all three.
constinit const TextList TOWER_TALK[TOWER_COUNT] = {
    {zh_text::TOWER_0_TALK, en_text::TOWER_0_TALK, TOWER_0_TALK_COUNT},
    {zh_text::TOWER_1_TALK, en_text::TOWER_1_TALK, TOWER_1_TALK_COUNT},
    {zh_text::TOWER_2_TALK, en_text::TOWER_2_TALK, TOWER_2_TALK_COUNT},
    {zh_text::TOWER_3_TALK, en_text::TOWER_3_TALK, TOWER_3_TALK_COUNT},
    {zh_text::TOWER_4_TALK, en_text::TOWER_4_TALK, TOWER_4_TALK_COUNT},
};
