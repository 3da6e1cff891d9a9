/*
 * Keeps the fixed picture dimensions in a single constant table, so that the artwork and the
 * screen layouts can agree on them. The catalogue passes a row's name to sizeOf and takes the
 * width, the height or both from the row it gets back. Names are matched as plain text at run
 * time, so renaming a row means changing each string that asks for it. Editing a size changes the
 * generated picture but moves nothing on a screen, which is why the reason beside it should be
 * read first.
 */
#pragma once
// Every picture size the screens' layouts depend on, with the reason for it. The screens place
// their elements at fixed offsets from picture sizes and positions, so these are not free
// choices; each row says which placement fixes it (design units, 640 x 960 design screen,
// 640 x 1136 on tall phones).
#include <string_view>

namespace artgen {

// The rows are filled by position, so the order of the fields matters: w and h are both int, and
// name and why are both string views, and swapping either pair would still compile. The views
// refer to string literals, which last for the whole program, so copying a row is cheap and leaves
// no dangling text. Lookup uses the name alone. The text in why has no effect on the size, so it
// has to be kept in step by hand when w or h changes.
struct SizeRow {
  std::string_view name;
  int w, h;
  std::string_view why;
};

// Names should be unique, since sizeOf stops at the first match. A zero marks a dimension that the
// row does not fix: monsterH and bossH give heights, monsterBody and bossBody widths, so such a
// row must not be used as a complete size. Many values follow from a spacing. A wall piece spans
// two floors, 2 * 187 = 374; footer buttons 196 wide and 210 apart leave gaps of 14; shop frames
// 160 high in rows 190 apart leave 30. Being inline, the table is one object shared by the sources
// that include it.
inline constexpr SizeRow kSizes[] = {
    // --- tower ---
    {"room", 560, 187, "floors stand 187 apart between walls at cx -/+ 280"},
    {"wall", 100, 374, "one piece per two floors; 100 wide fills the 40-point margins of a phone and more"},
    {"wallTop", 100, 90, "battlement on the last floor's top"},
    {"bottom", 800, 401, "anchored at its top edge on y 401, where floor 1 starts"},
    {"sky", 800, 1800,
     "top at roof + 1439; must reach below the roof and still cover after sliding 350 down"},
    {"roof", 620, 60, "flags stand 30 above the roof line, the hero's feet about 20 above it"},
    {"controller", 160, 190, "centred 125 above the roof line: a pad on a stand whose foot touches the roof"},
    {"cassette", 130, 240, "centred 150 above the roof line: an upright cartridge standing on the roof"},
    {"flag", 120, 300,
     "drawn at half size; hidden 195 below the roof line, it must fit behind the last floor"},
    {"savePoint", 60, 80, "stands at the door (490, 30) of the birth floor"},
    {"chest", 80, 70, "right edge at (110, 30); a unit must not step over it in one frame"},
    {"monsterH", 0, 130, "the hit-point gauge sits 140 above the monster's foot"},
    {"monsterBody", 96, 0,
     "body widths 96..120 plus a 20-point back margin keep the reach window 3/4 w - offset above 30"},
    {"bossH", 0, 150, "a boss fills the last room (157 free above its foot)"},
    {"bossBody", 210, 0, "boss width = body offset + 210: wider than any monster's body"},
    {"coinMonster", 125, 130, "body offset 35"},
    {"revive", 180, 150, "anchored like the body at its bottom-right corner"},
    {"gaugeFrame", 100, 16, "centred over the monster picture, 140 above its foot"},
    {"gaugeBar", 94, 10, "inside the gauge frame"},
    {"unit", 80, 100, "bottom-centre anchored at the door, 35 above the floor's bottom"},
    {"effect", 120, 140, "bottom-centre at the unit's foot + (-70, -50), over the monster's front"},
    {"aura", 110, 120, "bottom-centre on the unit, behind the body"},
    {"floorDigits", 140, 24, "\"0123456789\" at 14 x 24 per glyph"},
    {"cutin", 640, 220, "slides across the screen at sh - 360"},
    {"statusUpper", 500, 170, "title at +40 and rows at +10, -20, -50 from its centre; names at -190"},
    {"statusLower", 500, 220, "title at +80 and rows at +40 .. -80 from its centre"},
    // --- header ---
    {"header", 720, 130,
     "720 wide covers tablets too; coin row and tower counter 26..42 below the top edge; plate and summon "
     "buttons below"},
    {"towerTitle", 350, 46,
     "centred at (65, -26); its pill spans -40..+175 and ends at the floor counter's F, leaving the header "
     "free to x 345 for the coins"},
    {"floorF", 20, 28, "the \"F\" after the floor counter"},
    {"slash", 16, 28, "between the big 22 x 28 digits"},
    {"coinIcon", 36, 36, "bottom-left at (-310, -42); the coin digits follow 10 to its right"},
    {"coinG", 28, 32, "tail after the 24 x 32 coin digits"},
    {"heroPlate", 270, 100,
     "top-left at (-320, -50): name 32 below its top, counts right-aligned at its bottom"},
    {"menuButton", 64, 48, "centred at (280, -25)"},
    {"summonButton", 68, 70, "top-right anchored 72 apart from the right edge; timer 8 above its bottom"},
    {"infoBar", 560, 110, "slides down 110 from above the top edge; two lines of text centred 55 up"},
    // --- footer and panels ---
    {"footer", 720, 610,
     "720 wide covers tablets too; art from its top edge; at -470 its top is at 140, over the 100-high band, "
     "buttons at 145 clear of the band, the close button at 610 when "
     "open"},
    {"footerButton", 196, 76, "three buttons 210 apart"},
    {"closeButton", 72, 72, "sits on the top edge of an open panel or window"},
    {"shopFrame", 600, 160, "rows 190 apart; the unlock note hangs 3 below the frame"},
    {"icon", 90, 90, "centred at (-215, 55) in a row frame, (-182, 55) in an inventory row"},
    {"rowButton", 130, 64, "centred at (190, 50) in a row frame"},
    {"arrow", 44, 30, "between the two effect texts, 80 to either side"},
    {"itemWindow", 580, 640, "centred; its list is 100 shorter and as wide as its 580-wide rows"},
    {"itemTitle", 300, 60, "on the window's top edge"},
    {"itemFrame", 560, 125, "inventory rows 135 apart"},
    {"sleepWindow", 500, 220, "digits at (-190, 40) and the OK button 50 below its centre"},
    {"okButton", 150, 60, "50 below the window's centre"},
    {"gainCaption", 110, 20, "after the coin mark, on the 20-high digit line"},
    // --- movie-ad dialog ---
    {"popup", 420, 520, "close button at (160, 230), play button at (0, -160)"},
    {"movieCaption", 380, 90, "at (0, 140) in the dialog"},
    {"movieInvite", 404, 90,
     "at (0, 140); the two-line text starts 70 left of its centre and a six-character hero name makes its "
     "second line 261 wide"},
    {"prize", 110, 110, "three prizes 135 apart"},
    {"prizeLamp", 120, 120, "lit and unlit lamps over the prizes"},
    {"dialogButton", 230, 72, "play at (0, -160), stop at (0, -140)"},
    {"offerButton", 120, 440,
     "centred 40 below the top edge at cx - 230, under the header: the sign is its last 90 rows, below the "
     "hero plate even at the top of its 20-point bounce"},
    // --- scenes ---
    {"screen", 720, 1136, "full screen, drawn unscaled at the centre; covers tall phones and 3:4 tablets"},
    {"openingSky", 768, 2000, "scaled to 768 wide and streamed past the screen"},
    {"heroBubble", 440, 150, "150 above the hero; text at +10"},
    {"clearBubble", 580, 150, "over the hero on the roof: his longest pair of lines is 505 wide at 21 pt"},
    {"godFrame", 600, 220, "the god's picture and text inside, the sky talk centred 135 up"},
    {"god", 200, 260, "drawn at half size beside the text"},
    {"clearTitle", 400, 80, "45 below the roof line on the dark panel"},
    {"scoreFrame", 420, 130, "rows at +32 .. -43, names at -180, values ending at +180"},
    {"nextButton", 170, 70, "top-right, 220 below the top edge"},
    {"shareButton", 100, 100, "right of the score frame at cx + 240"},
    {"badge", 64, 40, "on the share button at (+35, +30)"},
    {"selectMap", 640, 1320, "towers up to y 960 + 180 + their name frames; the map scrolls"},
    {"tower", 130, 180, "bottom-centre anchored; tower 3 at cx + 240 stays on screen"},
    {"towerName", 170, 40, "over each tower, 5 left of its centre; fits the screen at cx + 235"},
    {"clearStamp", 90, 36, "at the name frame + (40, 25)"},
    {"hand", 100, 160, "the fingertip is the picture's centre, where the hand points"},
    {"pixel", 1, 1, "stretched by the screens into bands and flashes"},
    {"adClose", 56, 56, "at the top-right corner of the house ad"},
    {"shareIcon", 114, 114, "the icon handed to the share sheet"},
};

// Looks a row up by name; a missing name is a programming error caught on the first run.
const SizeRow& sizeOf(std::string_view name);

}  // namespace artgen
