// The English edition: every text of the game with the meaning, the placeholders and the marked
// words of the Chinese one, written to be read at a glance.
#include "base/EditionTables.h"
#include "base/GameTexts.h"

namespace en_text {

// The index is the tower number, shared with TOWER_BOSS_NAME. The array size comes from the count
// constant, not from the list: one entry too many fails to compile, but one too few compiles and
// leaves an empty string at the end. The same holds for the other tables here. Their strings are
// built during static initialization, so another file's static initializer must not count on
// finding them ready.
const std::string TOWER_NAME[TOWER_COUNT] = {
    "Estate Tower", "Candy Tower", "School Tower", "Secret Tower", "Shrine Tower",
};
const std::string TOWER_BOSS_NAME[TOWER_COUNT] = {
    "Bamboo Shoot King", "Stubble Punk Bros", "Dim Genji", "Nimble Minotaur", "Demon Lord Nostra",
};
// Indexed by job. The entries are English in spite of the suffix.
const std::string SOLDIER_NAME_JP[JOB_COUNT] = {
    "Warrior", "Black Mage", "Brawler", "Dancer", "Hunter", "Tamer", "Samurai", "Sage", "True Hero",
};
// The first name hides one letter of a rude word, as the Chinese one does ("Bu" is allowed by the
// spelling check).
const std::string HERO_NAME[6] = {
    "Hero Bu●t", "Hero Luv", "Hero Aaaa", "Hero ?", "Hero Grats", "Hero & Ant",
};
// Shares its index with MAGIC_DESC, so an entry must move in both: 5 is "Crit Sniper" with "More
// critical hits", 12 is "Soul Reversal" with "Reset the towers".
const std::string MAGIC_NAME[MAGIC_COUNT] = {
    "Hero Soul",   "Save Point", "Trance",  "Canefel", "Arafel",         "Crit Sniper",   "Crit Storm",
    "Dragon Oath", "B-Dash",     "Oblivio", "Basilim", "Bond of Allies", "Soul Reversal",
};
const std::string MAGIC_DESC[MAGIC_COUNT] = {
    "More heroes at once", "Save point moves up", "More super heroes",    "More coins",
    "More golden carp",    "More critical hits",  "Harder critical hits", "Allies come more often",
    "Hero/ally speed up",  "Hero/ally HP up",     "Hero/ally attack up",  "Hero gains army's attack",
    "Reset the towers",
};
const std::string MAGIC_UNLOCK_REQUIREMENT[MAGIC_COUNT] = {
    "", "", "", "", "", "", "", "", "", "", "", "", "",
};
// The order Griffin, Wolf, Kraken, Wyvern, Odin is also that of the two tables below, and of the
// summon books and fruits in ITEM_NAME.
const std::string SUMMON_NAME[SUMMON_COUNT] = {
    "Summon Griffin", "Summon Wolf", "Summon Kraken", "Summon Wyvern", "Summon Odin",
};
const std::string SUMMON_DESC[SUMMON_COUNT] = {
    "Allies: more and faster", "More coins", "Allies jump to the top", "More heroes, hold-tap",
    "Monster hits do nothing",
};
// The levels are typed into the text, unlike savePointRequirement, which takes its floor through
// %d. A changed level therefore has to be edited here by hand as well.
const std::string SUMMON_UNLOCK_REQUIREMENT[SUMMON_COUNT] = {
    "*Hero Lv30+", "*Hero Lv70+", "*Hero Lv100+", "*Hero Lv200+", "*Hero Lv300+",
};
// The hero's name is part of each line, not inserted from HERO_NAME, so a new name means editing
// both. It is also spelled with an ASCII asterisk here, where HERO_NAME[0] has a round mark. Line
// breaks are placed by hand. Some entries repeat the one before and add a line, so the two have to
// stay worded alike.
const std::string OPENING_BG1_TALK[OPENING_BG1_TALK_COUNT] = {
    "[Hero Bu*t] defeated the Demon Lord!",
    "[Hero Bu*t] defeated the Demon Lord!\nPeace returned to the world!",
    "The Demon Lord is finally beaten......",
    "Thanks to [Hero Bu*t], the world is at peace",
    "Thanks to [Hero Bu*t], the world is at peace\nWell done, [Hero Bu*t]!",
    "Oh, shut up!",
    "Now! Now I can finally say it!\nWhat I've wanted to say all along!",
    "What kind of name is [Bu*t]?! Huh?!",
    "You picked it because you were lazy!\nAdmit it!",
    "......",
    "I'm getting out of this game!\nI'll find the god who named me this!",
    "And this time he's giving me\nthe coolest name ever!",
};
// In the last entry each line has its own pair of brackets, so no marked stretch runs across the
// line break.
const std::string OPENING_BG3_TALK[OPENING_BG3_TALK_COUNT] = {
    "[Hero Bu*t] flew out of the game\nto meet the god of names.",
    "But the game's monsters\nflew out with him!",
    "The god of names lives in a small island\ncountry in the late 1980s.",
    "First, search the housing estate\nwhere the god of names lives!",
    "[The monsters turned the estate into a maze.]\n[Form a party and take it on.]",
};
// Entry 7 is the prompt, entry 8 the name given, and entries 9 and 10 the praise built on it.
// Entry 9 ends in a line break and a space, which gives it a third line that looks empty; trimming
// the space changes the text's shape. The name is the one in HERO_NAME[1], and each later tower
// likewise gives the next: tower 4 gives HERO_NAME[5].
const std::string TOWER_0_TALK[TOWER_0_TALK_COUNT] = {
    "Darn, the god of names isn't here!\nWait, a 2P controller with a mic!\nWith this, he'll hear my voice!",
    "Ahem, ah, ah, hello? Hello!!",
    "Huh, what? You're... the hero?\nThere's more after the Demon Lord?",
    "Of course there is! I can't end it still called [Bu*t]!\nNobody is moved by an ending like that!!",
    "Well, I never thought you'd be stuck\nwith that name to the very end.\nSorry, [Bu*t].",
    "That's why I came here: to change it!",
    "What, just for that? All the way here?\nFine, you win.",
    "Enter a name",
    "[Luv]",
    "[Hero Luv]! Thanks to you the world\nis at peace again!\n ",
    "[Hero Luv]! Thanks to you the world\nis at peace again! [Hero Luv]! Well done!",
    "I hate you!! I hate you!!",
    "Pick another one!!",
};
// The prompt is entry 4 and the name entry 5 here and in the towers after this one, against 7 and
// 8 in tower 0, so a position taken from tower 0 does not carry over.
const std::string TOWER_1_TALK[TOWER_1_TALK_COUNT] = {
    "Tch, not here either! Hello? Hello!!",
    "Huh, what, you again?",
    "Come on! Come on! A new name!!\nTake your time! I can wait!",
    "Oh, I just had a brainwave",
    "Enter a name",
    "[Aaaa]",
    "[Hero Aaaa]! Thanks to you the world\nis at peace again!\n ",
    "[Hero Aaaa]! Thanks to you the world\nis at peace again! [Hero Aaaa]! Well done!",
    "[Aaaaaaaaaaaaaaa!!]",
};
const std::string TOWER_2_TALK[TOWER_2_TALK_COUNT] = {
    "Tch, not here either! Hello? Hello!!",
    "There's no school today,\nit's Sunday, dummy.",
    "Just give me a new name already!\nI'm working for a living here!!",
    "Don't cry, you make it look\nlike it's my fault.",
    "Enter a name",
    "[?]",
    "[Hero ?]! Thanks to you the world\nis at peace again!\n ",
    "[Hero ?]! Thanks to you the world\nis at peace again! [Hero ?]! Well done!",
    "Now nobody can tell if I'm even a hero!!",
};
const std::string TOWER_3_TALK[TOWER_3_TALK_COUNT] = {
    "Tch, not here either! Hello? Hello!!",
    "Hey, this place is a secret...\nDon't you dare tell my mom...",
    "So give me a name! It doesn't have to be cool!\nJust a normal one!",
    "You're so stubborn, and in the game\nyou die in one hit.",
    "Enter a name",
    "[Grats]",
    "[Hero Grats]! Thanks to you the world\nis at peace again!\n ",
    "[Hero Grats]! Thanks to you the world\nis at peace again! [Hero Grats]! Well done!",
    "Grats on what?! I'm not pregnant!!",
};
// The name starts with "&" so that "Hero" in front of it reads "Hero & Ant"; the closing
// complaints depend on that. Three lines follow the praise, where towers 1 to 3 have one.
const std::string TOWER_4_TALK[TOWER_4_TALK_COUNT] = {
    "Tch, not here either! Hello? Hello!!",
    "You really are a pain.",
    "It's about time you gave me a decent name.\nI'm begging you.",
    "Huh, why am I the bad guy here?",
    "Enter a name",
    "[& Ant]",
    "[Hero & Ant]! Thanks to you the world\nis at peace again!\n ",
    "[Hero & Ant]! Thanks to you the world\nis at peace again! [Hero & Ant]! Well done!",
    "Where did the [Ant] come from?!\nI have no ally called that!",
    "And now it sounds like the [Ant]\ndid all the work!!",
    "I can't accept this!!",
};
const std::string ENDING_TALK[ENDING_TALK_COUNT] = {
    "And so the hero's quest for a new name came to an end.",
    "No, I don't accept it! There's no peace yet.",
    "To be continued (stay tuned for updates)",
};
// Runs parallel to itemEffect and itemEffectUnit in GAME_TEXTS_EN: item 9, "Griffin Book", goes
// with "Griffin time +%d%s" and "s". Books fill 9 to 13 and summon fruits 18 to 22, both in
// SUMMON_NAME order.
const std::string ITEM_NAME[ITEM_COUNT] = {
    "Demon Tail",     "Life Ring",     "Prayer Ring",   "Pearl Bracelet",  "Pegasus Feather",
    "Green Grimoire", "Smoked Meat",   "Smelly Cheese", "Golden Magatama", "Griffin Book",
    "Wolf Book",      "Kraken Book",   "Wyvern Book",   "Odin Book",       "Weird Liquid",
    "Golden Crown",   "Goddess Fruit", "Cursed Mask",   "Griffin Fruit",   "Wolf Fruit",
    "Kraken Fruit",   "Wyvern Fruit",  "Odin Fruit",    "Goddess Crown",
};

}  // namespace en_text

// Designated initializers must follow the member order of GameTexts, and a member left out
// silently gets its default. Placeholders are printf style, so their types and order must suit the
// arguments: shareFormat takes the tower, then the hero name. In itemEffect, %d is the amount and
// %s the unit at the same index: 5 at index 9 reads "Griffin time +5s", and at 16, with an empty
// unit, "Heroes per tap +5". The minus sign is part of the text, so a reduction is given as a
// positive number. statusPlaceholder follows the status labels in order, skipping the heading
// "Total".
const GameTexts GAME_TEXTS_EN = {
    .tutorialTapFloor = "First, tap floor 1",
    .tutorialLevelUp = "Level up your hero.",
    .partyHp = "HP",
    .partyAttk = "ATK",
    .partySpeed = "Speed",
    .speedFormat = "%.2fs",
    .savePointRequirement = "*Top floor %d+",
    .floorFormat = "%dF",
    .wyvernEffectFormat = "%.0f\n%.0f/s",
    .inventoryEmpty = "No items yet",
    .itemEffect =
        {
            "Hero & ally attack +%d%s", "Hero & ally HP +%d%s",    "Super hero chance +%d%s",
            "Allies come faster +%d%s", "Hero & ally speed +%d%s", "Summons recharge +%d%s",
            "Super hero HP +%d%s",      "Monster attack -%d%s",    "Golden carp chance +%d%s",
            "Griffin time +%d%s",       "Wolf time +%d%s",         "Kraken time +%d%s",
            "Wyvern time +%d%s",        "Odin time +%d%s",         "Monster HP -%d%s",
            "Idle coins +%d%s",         "Heroes per tap +%d%s",    "Monster healing -%d%s",
            "Griffin power +%d%s",      "Wolf power +%d%s",        "Kraken power +%d%s",
            "Wyvern power +%d%s",       "Odin power +%d%s",        "Ally hiring cost -%d%s",
        },
    .itemEffectUnit = {"%", "%", "%", "%", "%", "%", "%", "%", "%", "s", "s", "s",
                       "s", "s", "%", "%", "",  "%", "%", "%", "%", "%", "%", "%"},
    .statusTowerCoin = "Coins",
    .statusTowerTime = "Play time",
    .statusTowerFloor = "Floor",
    .statusTotal = "Total",
    .statusTotalCoin = "All coins",
    .statusTotalTime = "All play time",
    .statusHeroCount = "Heroes summoned",
    .statusTopFloor = "Top floor",
    .statusClearCount = "Towers cleared",
    .statusPlaceholder = {"0 G", "0:00:00", "1F", "0 G", "0:00:00", "0", "1F", "0"},
    .topFloorFormat = "%s %dF",
    .movieInviteFormat = "What a fun game!\n%s, join in!",
    .chestFoundFormat = "Found a treasure chest!\nGot [%s]!",
    .clearScoreName = {"All coins", "Time", "Top floor", "BOSS"},
    .clearScorePlaceholder = {"XXXB XXXM G", "XX:XX:XX", "xxxF", ""},
    .shareFormat =
        "Cleared %s and got a new name!\nI just fought as %s.\nRename the Hero ~ \"Who names a hero like "
        "that?!\"",
    .reminder = {"Help the hero get a new name.", "Hero: \"Change my name already!\""},
    .exitTitle = "Quit the game?",
    .exitDetail = "Your progress is saved.",
    .exitQuit = "Quit",
    .exitCancel = "Cancel",
    .stageCleared = "[Tower cleared!]",
    .stageCoins = "Coins ",
};
