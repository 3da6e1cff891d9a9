#pragma once
// Drawing routines for every kind of picture. Each draws into a canvas already made at the
// size the catalogue gives it.
#include <string>

#include "Canvas.h"
#include "Text.h"

namespace artgen {

// ---- editions ----
// A picture with letters is drawn once for each edition of the game's texts: the Chinese one goes
// to the shared folder, the English one to the English edition's own folder, which the game
// searches first when it plays in English. A picture without letters, or whose letters read the
// same in both (digits, "OK", "SAVE"), is drawn once.
enum class Edition { Zh, En };
// The edition's wording of a caption.
inline const char* say(Edition e, const char* zh, const char* en) { return e == Edition::En ? en : zh; }

// ---- shared look ----
inline constexpr Rgba kInk = rgb(34, 26, 44);  // outline colour of everything
enum class Look { Off, On, Lock };

void star(Canvas& c, float cx, float cy, float r, Rgba col, int points = 5, float inner = 0.45f);
void sparkle(Canvas& c, float cx, float cy, float r, Rgba col);
void coin(Canvas& c, float cx, float cy, float r, float squeeze = 1.f);
void lockIcon(Canvas& c, float cx, float cy, float s);
void panel(Canvas& c, float x, float y, float w, float h, Rgba fillTop, Rgba fillBottom, Rgba border,
           float radius = 14.f);
// A rounded button with a caption; On is the pressed look, Lock the greyed, padlocked one.
void button(Canvas& c, const std::string& caption, Rgba base, Look look, float radius = 14.f);
void iconTile(Canvas& c, Rgba base, bool locked);

// ---- battle figures (Game/char, Game/effect) ----
// who: 0 hero, 1..9 companion jobs (file numbers), 10 super hero.
void drawUnit(Canvas& c, int who, const std::string& anim, int frame);
void drawEffect(Canvas& c, int who, int frame, int frames);
void drawAura(Canvas& c, int who, int frame);

// ---- monsters (Game/monster) ----
int monsterWidth(int kind);  // picture width for a kind, from its body offset
void drawMonster(Canvas& c, int folder, int kind, int frame);  // frame -1 = still
void drawBoss(Canvas& c, int tower);
void drawCoinMonster(Canvas& c, int frame);
void drawRevive(Canvas& c, int frame);
extern const int kMonsterOffset[35];
extern const int kBossOffset[5];

// ---- tower (Game/) ----
void drawRoom(Canvas& c, int tower, bool boss, Edition e);
void drawRoomCover(Canvas& c, bool top, Edition e);
void drawWall(Canvas& c, bool left);
void drawWallTop(Canvas& c, bool left);
void drawBottom(Canvas& c);
void drawSky(Canvas& c);
void drawRoof(Canvas& c);
void drawController(Canvas& c, int frame);
void drawCassette(Canvas& c, int tower);
void drawFlag(Canvas& c, Edition e);
void drawSavePoint(Canvas& c, int frame);
void drawChest(Canvas& c, int frame);
void drawGaugeFrame(Canvas& c);
void drawGaugeBar(Canvas& c);
void drawCutin(Canvas& c, int summon, Edition e);
void drawStatusPanel(Canvas& c, bool upper);

// ---- digits and units ----
// A strip of equal cells, one glyph per character of `chars`.
void drawDigitStrip(Canvas& c, const std::string& chars, int cellW, Rgba fillColor, Rgba outline);
void drawUnitWord(Canvas& c, int index, Rgba fillColor, Rgba outline);  // 万, 億, 兆 ... by index
// The English edition's units of a thousand: index 0 is K (10^3), then M, B, T, aa (10^15), ab ...
std::string shortScaleName(int index);
void drawShortScaleWord(Canvas& c, int index, Rgba fillColor, Rgba outline);
void drawGlyph(Canvas& c, const std::string& text, Rgba fillColor, Rgba outline);

// ---- header, footer, panels (UI/) ----
void drawHeader(Canvas& c);
void drawTowerTitle(Canvas& c, Edition e);
void drawCoinIcon(Canvas& c);
void drawHeroPlate(Canvas& c, Edition e);
void drawSummonButton(Canvas& c, int summon, Look look, Edition e);
void drawInfoBar(Canvas& c);
void drawFooter(Canvas& c);
void drawCloseButton(Canvas& c, Look look);
void drawShopFrame(Canvas& c);
void drawJobIcon(Canvas& c, int job, bool locked);      // 0 hero, 1..9 jobs
void drawMagicIcon(Canvas& c, int magic, Edition e);    // 1..13
void drawSummonIcon(Canvas& c, int summon, Edition e);  // 1..5
void drawItemIcon(Canvas& c, int item);                 // 1..24
void drawArrow(Canvas& c);
void drawItemWindow(Canvas& c);
void drawItemTitle(Canvas& c, Edition e);
void drawItemFrame(Canvas& c);
void drawSleepWindow(Canvas& c, Edition e);

// ---- dialogs and scenes ----
void drawPopup(Canvas& c);
void drawCaptionPlate(Canvas& c, const std::string& text, Rgba base, bool withScreen);
void drawPrize(Canvas& c, int prize, int lamp, Edition e);  // lamp: 0 plain, 1 dark, 2 light
void drawOfferButton(Canvas& c, int frame, Edition e);
void drawHand(Canvas& c, bool click);
void drawOpeningWorld(Canvas& c);
void drawOpeningSky(Canvas& c);
void drawBubble(Canvas& c, Rgba tint);
void drawGodFrame(Canvas& c);
void drawGod(Canvas& c);
void drawClearTitle(Canvas& c, Edition e);
void drawScoreFrame(Canvas& c);
void drawShareButton(Canvas& c, Edition e);
void drawBadge(Canvas& c, Edition e);
void drawSelectMap(Canvas& c);
void drawSelectTower(Canvas& c, bool cleared);
void drawNameFrame(Canvas& c);
void drawClearStamp(Canvas& c, Edition e);
void drawSplash(Canvas& c, Edition e);
void drawShareIcon(Canvas& c);

}  // namespace artgen
