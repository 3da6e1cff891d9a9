/*
 * Declares one set of string arrays twice, in zh_text and en_text, for DataTables.cpp to pair into
 * text lists. Names and lengths must match across the two namespaces, because one count serves
 * both arrays of a pair. Without extern, each const array would be defined here as empty strings,
 * private to every file that includes this header.
 */
#pragma once
// The entries of the text tables of each edition (DataTables.h gives the tables).
#include <string>

#include "base/DataTables.h"

namespace zh_text {
extern const std::string TOWER_NAME[TOWER_COUNT];
extern const std::string TOWER_BOSS_NAME[TOWER_COUNT];
extern const std::string SOLDIER_NAME_JP[JOB_COUNT];
extern const std::string HERO_NAME[6];
extern const std::string MAGIC_NAME[MAGIC_COUNT];
extern const std::string MAGIC_DESC[MAGIC_COUNT];
extern const std::string MAGIC_UNLOCK_REQUIREMENT[MAGIC_COUNT];
extern const std::string SUMMON_NAME[SUMMON_COUNT];
extern const std::string SUMMON_DESC[SUMMON_COUNT];
extern const std::string SUMMON_UNLOCK_REQUIREMENT[SUMMON_COUNT];
// The talk lengths are literals that must equal the counts in DataTables.h, here
// OPENING_BG1_TALK_COUNT; change them together with the speaker table.
extern const std::string OPENING_BG1_TALK[12];
extern const std::string OPENING_BG3_TALK[5];
extern const std::string TOWER_0_TALK[13];
extern const std::string TOWER_1_TALK[9];
extern const std::string TOWER_2_TALK[9];
extern const std::string TOWER_3_TALK[9];
extern const std::string TOWER_4_TALK[11];
extern const std::string ENDING_TALK[3];
extern const std::string ITEM_NAME[ITEM_COUNT];
}  // namespace zh_text

namespace en_text {
extern const std::string TOWER_NAME[TOWER_COUNT];
extern const std::string TOWER_BOSS_NAME[TOWER_COUNT];
extern const std::string SOLDIER_NAME_JP[JOB_COUNT];
extern const std::string HERO_NAME[6];
extern const std::string MAGIC_NAME[MAGIC_COUNT];
extern const std::string MAGIC_DESC[MAGIC_COUNT];
extern const std::string MAGIC_UNLOCK_REQUIREMENT[MAGIC_COUNT];
extern const std::string SUMMON_NAME[SUMMON_COUNT];
extern const std::string SUMMON_DESC[SUMMON_COUNT];
extern const std::string SUMMON_UNLOCK_REQUIREMENT[SUMMON_COUNT];
extern const std::string OPENING_BG1_TALK[12];
extern const std::string OPENING_BG3_TALK[5];
// TOWER_NEW_HERO_NAME_INDEX serves both editions, so the proposed name must sit at index 8 here
// and in zh_text, and at index 5 in the talks of towers 1 to 4.
extern const std::string TOWER_0_TALK[13];
extern const std::string TOWER_1_TALK[9];
extern const std::string TOWER_2_TALK[9];
extern const std::string TOWER_3_TALK[9];
extern const std::string TOWER_4_TALK[11];
extern const std::string ENDING_TALK[3];
extern const std::string ITEM_NAME[ITEM_COUNT];
}  // namespace en_text
