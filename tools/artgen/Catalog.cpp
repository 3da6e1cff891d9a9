/*
 * Builds the list of pictures the generator can make, pairing an output path and a pixel size with
 * a function that paints the picture on a Canvas. The section functions, from units to scenes,
 * append to one Builder, which turns size names into numbers through sizeOf. Nothing is painted
 * while the list is built: the painters are closures that hold their frame numbers and captions by
 * value and run later. Pictures with lettering get a second painter for the English edition; the
 * others leave that slot empty. pictureCatalog runs the sections once and then hands out the same
 * list.
 */
#include "Catalog.h"

#include <cstdio>
#include <cstdlib>

#include "Art.h"
#include "Sizes.h"

namespace artgen {

// Returns a reference to the first row with this name. An unknown name ends the program, so a
// misspelt size shows up as soon as the catalogue is built instead of giving a picture of the
// wrong size.
const SizeRow& sizeOf(std::string_view name) {
  for (const auto& r : kSizes)
    if (r.name == name) return r;
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  std::fprintf(stderr, "artgen: no size row named %.*s\n", int(name.size()), name.data());
  std::abort();
}

namespace {

// f has to contain exactly one int conversion. Callers often build f from a stem that was itself
// formatted, so a stem must not contain a percent sign. Results longer than 255 characters are cut
// off by snprintf.
std::string fmt(const char* f, int a) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}
// Same rules with two int conversions, filled in the order a, b.
std::string fmt(const char* f, int a, int b) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// The frame counts of each companion job's hit effect, by job 0..8.
constexpr int kEffectFrames[9] = {7, 8, 6, 12, 8, 11, 6, 14, 10};

// Fifteen characters in unbroken ASCII order, so a character's place is its code minus that of the
// comma: '7' is 55 - 44 = 11. Adding or moving a character changes the width or layout of each
// strip made from it.
const char* kDigits = ",-./0123456789:";

// Collects pictures in call order. Paths are not checked for duplicates, so a new entry must not
// repeat an existing one.
struct Builder {
  std::vector<Picture> list;
  void add(std::string path, const char* size, std::function<void(Canvas&)> fn) {
    // The size is resolved now, while fn is only stored. The empty last field means there is no
    // separate English painter.
    const SizeRow& r = sizeOf(size);
    list.push_back({std::move(path), r.w, r.h, std::move(fn), {}});
  }
  void add(std::string path, int w, int h, std::function<void(Canvas&)> fn) {
    list.push_back({std::move(path), w, h, std::move(fn), {}});
  }
  // A picture with letters, drawn for each edition.
  void lettered(std::string path, const char* size, const std::function<void(Canvas&, Edition)>& fn) {
    // Only looks up the size; the overload below wraps the painter.
    const SizeRow& r = sizeOf(size);
    lettered(std::move(path), r.w, r.h, fn);
  }
  void lettered(std::string path, int w, int h, const std::function<void(Canvas&, Edition)>& fn) {
    // Both closures keep their own copy of fn, since the reference is no longer valid when they
    // run. The Chinese painter goes first and the English one last, the slot that add leaves
    // empty.
    list.push_back({std::move(path), w, h, [fn](Canvas& c) { fn(c, Edition::Zh); },
                    [fn](Canvas& c) { fn(c, Edition::En); }});
  }
  // A button's normal and pressed pictures; with an English caption, in both editions.
  void button3(const std::string& stem, const std::string& caption, Rgba base, const char* size,
               const std::string& captionEn = "") {
    // Two entries per call: the stem plus _off.png, then the stem plus _on.png.
    for (Look look : {Look::Off, Look::On}) {
      const std::string path = stem + (look == Look::Off ? "_off.png" : "_on.png");
      // Without an English caption the picture is the same for both editions, so one painter is
      // enough; the "OK" button takes this path.
      if (captionEn.empty()) {
        // Capturing by value matters: caption refers to a string that may be a temporary of the
        // caller, gone long before the painter runs.
        add(path, size, [=](Canvas& c) { button(c, caption, base, look); });
      } else {
        lettered(path, size, [=](Canvas& c, Edition e) {
          button(c, e == Edition::En ? captionEn : caption, base, look);
        });
      }
    }
  }
  // A button's greyed, padlocked picture, in both editions.
  void lockedButton(const std::string& path, const std::string& caption, const std::string& captionEn,
                    Rgba base) {
    // Takes the full path rather than a stem because the file names do not follow one pattern:
    // hire and buy end in _off_lock, level up in _on_lock. The size is fixed to that of the row
    // buttons.
    lettered(path, "rowButton", [=](Canvas& c, Edition e) {
      button(c, e == Edition::En ? captionEn : caption, base, Look::Lock);
    });
  }
  void strip(const std::string& path, int gw, int gh, const std::string& chars, Rgba col, Rgba outline) {
    int n = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so a three-byte Chinese character counts once.
    for (size_t i = 0; i < chars.size(); ++i) n += (uint8_t(chars[i]) & 0xC0) != 0x80;
    // The picture is one cell wide per character: kDigits in cells of 22 by 28 makes 15 * 22 = 330
    // by 28.
    add(path, gw * n, gh, [=](Canvas& c) { drawDigitStrip(c, chars, gw, col, outline); });
  }
};

// Adds the figures, their auras and the hit effects. Each of the eleven figures gets twelve
// pictures: six birth, three left, two attack and one dead.
void units(Builder& b) {
  // who: 0 hero, 1..9 companion jobs, 10 super hero; file stems by who
  auto stem = [](int who) { return who == 10 ? std::string("00super") : fmt("%02d", who); };
  for (int who : {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    // The stem becomes part of the format string, and a second fmt then fills in the frame: for
    // who = 3 the first birth picture is Game/char/03_birth_01.png.
    std::string s = "Game/char/" + stem(who);
    // Birth frames count from 1, while the walking and attack frames below count from 0.
    for (int f = 1; f <= 6; ++f)
      b.add(fmt((s + "_birth_%02d.png").c_str(), f), "unit",
            [=](Canvas& c) { drawUnit(c, who, "birth", f); });
    for (int f = 0; f <= 2; ++f)
      b.add(fmt((s + "_left_%02d.png").c_str(), f), "unit", [=](Canvas& c) { drawUnit(c, who, "left", f); });
    for (int f = 0; f <= 1; ++f)
      b.add(fmt((s + "_attack_%02d.png").c_str(), f), "unit",
            [=](Canvas& c) { drawUnit(c, who, "attack", f); });
    // A single picture without a number in its name, so the frame passed is just 0.
    b.add(s + "_dead.png", "unit", [=](Canvas& c) { drawUnit(c, who, "dead", 0); });
  }
  // the hero also walks towards and away from the viewer and to the right (story scenes, map)
  for (int f = 0; f <= 2; ++f) {
    b.add(fmt("Game/char/00_front_%02d.png", f), "unit", [=](Canvas& c) { drawUnit(c, 0, "front", f); });
    b.add(fmt("Game/char/00_back_%02d.png", f), "unit", [=](Canvas& c) { drawUnit(c, 0, "back", f); });
    b.add(fmt("Game/char/00_right_%02d.png", f), "unit", [=](Canvas& c) { drawUnit(c, 0, "right", f); });
  }
  // Continues the front frames 0 to 2 above, but is stored with the opening's pictures.
  b.add("Opening/00_front_03.png", "unit", [](Canvas& c) { drawUnit(c, 0, "front", 3); });
  b.add("Opening/00_jump_00.png", "unit", [](Canvas& c) { drawUnit(c, 0, "jump", 0); });
  b.add("Opening/00_jump_01.png", "unit", [](Canvas& c) { drawUnit(c, 0, "jump", 1); });
  // auras
  for (int f = 0; f <= 1; ++f)
    b.add(fmt("Game/char/00super_ef_%02d.png", f), "aura", [=](Canvas& c) { drawAura(c, 10, f); });
  // Frames count from 1 here, unlike the super hero's aura, which starts at 0.
  for (int f = 1; f <= 4; ++f)
    b.add(fmt("Game/char/09_ef_%02d.png", f), "aura", [=](Canvas& c) { drawAura(c, 9, f); });
  // hit effects: the hero's five frames, then each job's own count
  for (int f = 0; f < 5; ++f)
    b.add(fmt("Game/effect/effect_00_%02d.png", f), "effect", [=](Canvas& c) { drawEffect(c, 0, f, 5); });
  // j indexes the table from 0, but file names and drawEffect use j + 1 because effect 0 is the
  // hero's. For j = 3 the twelve frames run from effect_04_00 to effect_04_11.
  for (int j = 0; j < 9; ++j) {
    // The painter also receives the total, so a changed count in the table reaches both the number
    // of files and drawEffect.
    int n = kEffectFrames[j];
    for (int f = 0; f < n; ++f)
      b.add(fmt("Game/effect/effect_%02d_%02d.png", j + 1, f), "effect",
            [=](Canvas& c) { drawEffect(c, j + 1, f, n); });
  }
}

// Adds three folders of 35 monsters with three pictures each, 315 in all, followed by the bosses,
// the coin monster, the revive frames and the gauge.
void monsters(Builder& b) {
  int h = sizeOf("monsterH").h;
  for (int folder = 0; folder < 3; ++folder) {
    for (int k = 0; k < 35; ++k) {
      // The width depends on k alone, so a monster keeps its size across folders and across its
      // three pictures.
      int w = monsterWidth(k);
      std::string base = fmt("Game/monster/tower%02d/monster_%02d", folder, k);
      // Frame -1 stands for the unnumbered picture; the numbered ones pass 0 and 1. The coin
      // monster below follows the same convention.
      b.add(base + ".png", w, h, [=](Canvas& c) { drawMonster(c, folder, k, -1); });
      for (int f = 0; f <= 1; ++f)
        b.add(fmt((base + "_%02d.png").c_str(), f), w, h, [=](Canvas& c) { drawMonster(c, folder, k, f); });
    }
  }
  // The two rows each supply one dimension: bossH the height shared by the bosses, bossBody the
  // width of the body.
  int bh = sizeOf("bossH").h, bb = sizeOf("bossBody").w;
  for (int t = 0; t < 5; ++t)
    b.add(fmt("Game/monster/boss_%02d.png", t), kBossOffset[t] + bb, bh, [=](Canvas& c) { drawBoss(c, t); });
  b.add("Game/monster/monster_coin.png", "coinMonster", [](Canvas& c) { drawCoinMonster(c, -1); });
  for (int f = 0; f <= 1; ++f)
    b.add(fmt("Game/monster/monster_coin_%02d.png", f), "coinMonster",
          [=](Canvas& c) { drawCoinMonster(c, f); });
  for (int f = 0; f <= 6; ++f)
    b.add(fmt("Game/monster/monster_revive_%02d.png", f), "revive", [=](Canvas& c) { drawRevive(c, f); });
  // Painters that need nothing but the canvas are passed directly, without a lambda.
  b.add("Game/gauge_monster_hp.png", "gaugeFrame", drawGaugeFrame);
  b.add("Game/gauge_monster_red.png", "gaugeBar", drawGaugeBar);
}

// Adds the rooms, walls and sky of the tower along with its chests, flags, cut-ins and status
// panels. Each t gets a normal room, a boss room and a cassette.
void tower(Builder& b) {
  for (int t = 0; t < 5; ++t) {
    // the secret base's flag carries a word
    if (t == 3) {
      b.lettered(fmt("Game/bg_room_%02d.png", t), "room",
                 [=](Canvas& c, Edition e) { drawRoom(c, t, false, e); });
      b.lettered(fmt("Game/bg_room_%02d_boss.png", t), "room",
                 [=](Canvas& c, Edition e) { drawRoom(c, t, true, e); });
    } else {
      // drawRoom still wants an edition; the value is fixed because these rooms are shared by
      // both.
      b.add(fmt("Game/bg_room_%02d.png", t), "room", [=](Canvas& c) { drawRoom(c, t, false, Edition::Zh); });
      b.add(fmt("Game/bg_room_%02d_boss.png", t), "room",
            [=](Canvas& c) { drawRoom(c, t, true, Edition::Zh); });
    }
    b.add(fmt("Game/clear_cassette_%02d.png", t), "cassette", [=](Canvas& c) { drawCassette(c, t); });
  }
  b.add("Game/bg_room_black.png", "room", [](Canvas& c) { drawRoomCover(c, false, Edition::Zh); });
  // The top cover is added per edition, while the plain one above has a single painter.
  b.lettered("Game/bg_room_black_top.png", "room", [](Canvas& c, Edition e) { drawRoomCover(c, true, e); });
  // Digits only, so the strip is 10 * 14 = 140 wide. Places in it start at '0', not at the comma
  // as in the kDigits strips.
  b.strip("Game/number_tower_f.png", 14, 24, "0123456789", rgb(255, 255, 255), kInk);
  for (int f = 0; f <= 6; ++f)
    b.add(fmt("Game/box_%02d.png", f), "chest", [=](Canvas& c) { drawChest(c, f); });
  b.add("Game/bg_bottom.png", "bottom", drawBottom);
  // The flag selects the side: true for left, false for right, here and for the wall tops.
  b.add("Game/bg_left.png", "wall", [](Canvas& c) { drawWall(c, true); });
  b.add("Game/bg_right.png", "wall", [](Canvas& c) { drawWall(c, false); });
  b.add("Game/bg_left_top.png", "wallTop", [](Canvas& c) { drawWallTop(c, true); });
  b.add("Game/bg_right_top.png", "wallTop", [](Canvas& c) { drawWallTop(c, false); });
  b.add("Game/bg_game.png", "sky", drawSky);
  b.add("Game/bg_roof.png", "roof", drawRoof);
  for (int f = 0; f <= 2; ++f)
    b.add(fmt("Game/2p_%02d.png", f), "controller", [=](Canvas& c) { drawController(c, f); });
  b.lettered("Game/flag_clear.png", "flag", drawFlag);
  for (int f = 0; f <= 1; ++f)
    b.add(fmt("Game/save_point_%02d.png", f), "savePoint", [=](Canvas& c) { drawSavePoint(c, f); });
  for (int s = 0; s < 5; ++s)
    b.lettered(fmt("Game/summon/img_cutin_%02d.png", s), "cutin",
               [=](Canvas& c, Edition e) { drawCutin(c, s, e); });
  b.add("Game/bg_status_00.png", "statusUpper", [](Canvas& c) { drawStatusPanel(c, true); });
  b.add("Game/bg_status_01.png", "statusLower", [](Canvas& c) { drawStatusPanel(c, false); });
}

// Adds the bar at the top of the screen: tower title, floor and coin numbers, hero plate, menu
// button and summon buttons.
void header(Builder& b) {
  b.add("UI/bg_head.png", "header", drawHeader);
  b.lettered("UI/tower_head.png", "towerTitle", drawTowerTitle);
  b.add("UI/number/number_tower_head_f.png", "floorF",
        [](Canvas& c) { drawGlyph(c, "F", rgb(255, 255, 255), kInk); });
  b.add("UI/number/number_tower_head_slash.png", "slash",
        [](Canvas& c) { drawGlyph(c, "/", rgb(255, 255, 255), kInk); });
  b.strip("UI/number/number_tower_head.png", 22, 28, kDigits, rgb(255, 255, 255), kInk);
  // Same characters as the strip above in cells of 16 by 20, giving 240 by 20.
  b.strip("UI/number/number_tower_head_small.png", 16, 20, kDigits, rgb(200, 220, 255), kInk);
  b.add("UI/coin_head.png", "coinIcon", drawCoinIcon);
  b.strip("UI/number/number_coin_head.png", 24, 32, kDigits, rgb(255, 220, 80), kInk);
  b.add("UI/number/number_head_g.png", "coinG",
        [](Canvas& c) { drawGlyph(c, "G", rgb(255, 200, 60), kInk); });
  b.lettered("UI/bg_hero_head.png", "heroPlate", drawHeroPlate);
  // Written out by hand rather than with button3, which has no parameter for the extra argument
  // 12. The _on entry below must keep the same caption and colour.
  b.lettered("UI/btn_menu_off.png", "menuButton", [](Canvas& c, Edition e) {
    button(c, say(e, "道具", "Items"), rgb(200, 130, 50), Look::Off, 12);
  });
  b.lettered("UI/btn_menu_on.png", "menuButton", [](Canvas& c, Edition e) {
    button(c, say(e, "道具", "Items"), rgb(200, 130, 50), Look::On, 12);
  });
  // Summons count from 0 here, but from 1 for the icons in UI/shop. Each one has three looks: off,
  // on and locked.
  for (int s = 0; s < 5; ++s) {
    b.lettered(fmt("UI/btn_summon_%02d_off.png", s), "summonButton",
               [=](Canvas& c, Edition e) { drawSummonButton(c, s, Look::Off, e); });
    b.lettered(fmt("UI/btn_summon_%02d_on.png", s), "summonButton",
               [=](Canvas& c, Edition e) { drawSummonButton(c, s, Look::On, e); });
    b.lettered(fmt("UI/btn_summon_%02d_lock.png", s), "summonButton",
               [=](Canvas& c, Edition e) { drawSummonButton(c, s, Look::Lock, e); });
  }
  b.strip("UI/number/number_summon_gray.png", 12, 16, kDigits, rgb(230, 230, 235), kInk);
  b.add("UI/bg_head_info.png", "infoBar", drawInfoBar);
}

void unitWords(Builder& b) {
  // one picture per unit of 10^4 from 万 (number 00) up to the last limb of a big number
  for (int i = 0; i < 56; ++i) {
    b.add(fmt("UI/number/JP/number_coin_head_digit_%02d.png", i), 32, 32,
          [=](Canvas& c) { drawUnitWord(c, i, rgb(255, 240, 200), kInk); });
    b.add(fmt("UI/number/JP/number_shop_digit_%02d.png", i), 20, 20,
          [=](Canvas& c) { drawUnitWord(c, i, rgb(255, 230, 150), kInk); });
  }
}

// The English edition counts in thousands (short scale): one picture per unit from K (number 00,
// 10^3) up to the last group of three digits a big number holds (number 74, 10^225). No Chinese
// picture stands for them, so they are not twins: both editions' folders leave them shared.
constexpr int kShortScaleUnits = 75;

void shortScaleWords(Builder& b) {
  // Number i stands for 10^(3 * (i + 1)), so 1 is 10^6. Sizes and colours match those in
  // unitWords, which lets either set sit beside the same digits.
  for (int i = 0; i < kShortScaleUnits; ++i) {
    b.add(fmt("UI/number/EN/number_coin_head_digit_%02d.png", i), 32, 32,
          [=](Canvas& c) { drawShortScaleWord(c, i, rgb(255, 240, 200), kInk); });
    b.add(fmt("UI/number/EN/number_shop_digit_%02d.png", i), 20, 20,
          [=](Canvas& c) { drawShortScaleWord(c, i, rgb(255, 230, 150), kInk); });
  }
}

// Adds the bottom bar, the item window, the rows of the shop panels with their icons and buttons,
// and the sleep-coin window.
void footer(Builder& b) {
  b.add("UI/bg_foot.png", "footer", drawFooter);
  // A plain colour needs no painter of its own: clear overwrites the whole canvas.
  b.add("UI/black.png", "pixel", [](Canvas& c) { c.clear(rgb(0, 0, 0)); });
  b.button3("UI/btn_party", "同伴", rgb(60, 140, 230), "footerButton", "Party");
  b.button3("UI/btn_magic", "魔法", rgb(150, 80, 210), "footerButton", "Magic");
  b.button3("UI/btn_status", "状态", rgb(60, 170, 100), "footerButton", "Status");
  // No caption, so button3 does not apply and a single painter serves both editions.
  b.add("UI/btn_close_off.png", "closeButton", [](Canvas& c) { drawCloseButton(c, Look::Off); });
  b.add("UI/btn_close_on.png", "closeButton", [](Canvas& c) { drawCloseButton(c, Look::On); });
  b.add("UI/bg_itemlist.png", "itemWindow", drawItemWindow);
  b.lettered("UI/yyl_itemkist.png", "itemTitle", drawItemTitle);
  b.add("UI/frame_itemlist.png", "itemFrame", drawItemFrame);
  // panel rows
  b.add("UI/shop/frame_shop.png", "shopFrame", drawShopFrame);
  // Ten icons, 0 to 9, each in a normal and a locked version.
  for (int j = 0; j <= 9; ++j) {
    b.add(fmt("UI/shop/job_%02d.png", j), "icon", [=](Canvas& c) { drawJobIcon(c, j, false); });
    b.add(fmt("UI/shop/job_%02d_lock.png", j), "icon", [=](Canvas& c) { drawJobIcon(c, j, true); });
  }
  for (int m = 1; m <= 13; ++m)
    // the B dash and the HP spell carry the same letters in both editions
    if (m == 9 || m == 10)
      b.add(fmt("UI/shop/magic_%02d.png", m), "icon", [=](Canvas& c) { drawMagicIcon(c, m, Edition::Zh); });
    else
      b.lettered(fmt("UI/shop/magic_%02d.png", m), "icon",
                 [=](Canvas& c, Edition e) { drawMagicIcon(c, m, e); });
  for (int s = 1; s <= 5; ++s)
    b.lettered(fmt("UI/shop/summon_%02d.png", s), "icon",
               [=](Canvas& c, Edition e) { drawSummonIcon(c, s, e); });
  // Item pictures count from 1, like the magic and summon icons above.
  for (int i = 1; i <= 24; ++i)
    b.add(fmt("UI/shop/item_%02d.png", i), "icon", [=](Canvas& c) { drawItemIcon(c, i); });
  b.add("UI/shop/txt_arrow.png", "arrow", drawArrow);
  b.button3("UI/shop/btn_party", "雇佣", rgb(60, 160, 230), "rowButton", "Hire");
  b.lockedButton("UI/shop/btn_party_off_lock.png", "雇佣", "Hire", rgb(60, 160, 230));
  b.button3("UI/shop/btn_lvup", "升级", rgb(240, 140, 40), "rowButton", "Level Up");
  b.lockedButton("UI/shop/btn_lvup_on_lock.png", "升级", "Level Up", rgb(240, 140, 40));
  b.button3("UI/shop/btn_buy", "购买", rgb(80, 180, 80), "rowButton", "Buy");
  // the shop's own lock: the party's says "hire"
  b.lockedButton("UI/shop/btn_buy_off_lock.png", "购买", "Buy", rgb(80, 180, 80));
  // Cells of 16 by 20 make a strip of 240 by 20, the same height as the G picture that follows.
  b.strip("UI/number/number_coin_shop.png", 16, 20, kDigits, rgb(255, 220, 80), kInk);
  b.add("UI/number/number_shop_g.png", 20, 20, [](Canvas& c) { drawGlyph(c, "G", rgb(255, 200, 60), kInk); });
  // sleep-coin window
  b.lettered("UI/bg_status_01.png", "sleepWindow", drawSleepWindow);
  b.button3("UI/btn_ok", "OK", rgb(240, 140, 40), "okButton");
  b.lettered("UI/txt_gain.png", "gainCaption", [](Canvas& c, Edition e) {
    // The text box is the whole canvas, so the caption follows the size row; left alignment makes
    // it start at the edge in both languages.
    drawText(c, say(e, "获得了！", "gained!"), 0, 0, c.width(), c.height(), rgb(255, 255, 255), kInk, 1,
             Align::Left);
  });
}

// Adds the video-bonus dialogs, the tutorial hand and the pictures used around ads.
void dialogs(Builder& b) {
  b.add("MovieAds/frame_popup.png", "popup", drawPopup);
  b.lettered("MovieAds/txt_movie.png", "movieInvite", [](Canvas& c, Edition e) {
    drawCaptionPlate(c, say(e, "视频奖励", "Video Bonus"), rgb(240, 120, 60), true);
  });
  b.lettered("MovieAds/txt_movie_prize.png", "movieCaption", [](Canvas& c, Edition e) {
    drawCaptionPlate(c, say(e, "抽选奖励！", "Prize Draw!"), rgb(230, 80, 120), false);
  });
  for (int p = 0; p < 3; ++p) {
    // Lamp 0 is the prize on its own, under the "prize" size; lamps 1 and 2 are the dark and light
    // versions and use "prizeLamp".
    b.add(fmt("MovieAds/prize_%02d.png", p), "prize", [=](Canvas& c) { drawPrize(c, p, 0, Edition::Zh); });
    // the lamps carry the prize's name, except the coins', whose amount the dialog writes
    for (int lamp : {1, 2}) {
      const std::string path =
          fmt(lamp == 1 ? "MovieAds/prize_%02d_dark.png" : "MovieAds/prize_%02d_light.png", p);
      // Prize 0 is the coins, so its lamps carry no word and need only one painter.
      if (p == 0)
        b.add(path, "prizeLamp", [=](Canvas& c) { drawPrize(c, p, lamp, Edition::Zh); });
      else
        b.lettered(path, "prizeLamp", [=](Canvas& c, Edition e) { drawPrize(c, p, lamp, e); });
    }
  }
  b.button3("MovieAds/btn_movie", "观看视频", rgb(240, 110, 50), "dialogButton", "Watch Video");
  b.button3("MovieAds/btn_stop", "停！", rgb(220, 50, 70), "dialogButton", "Stop!");
  for (int f = 0; f <= 3; ++f)
    b.lettered(fmt("MovieAds/btn_movie_%02d.png", f), "offerButton",
               [=](Canvas& c, Edition e) { drawOfferButton(c, f, e); });
  b.add("Tutorial/obj_hand.png", "hand", [](Canvas& c) { drawHand(c, false); });
  b.add("Tutorial/obj_hand_click.png", "hand", [](Canvas& c) { drawHand(c, true); });
  // clear stores the alpha as given, so this pixel is translucent black, unlike the opaque
  // UI/black.png.
  b.add("Ads/none.png", "pixel", [](Canvas& c) { c.clear(rgb(0, 0, 0, 150)); });
  // The painter is the one used for UI/btn_close, here under another size row.
  b.add("Ads/btn_close_off.png", "adClose", [](Canvas& c) { drawCloseButton(c, Look::Off); });
  b.add("Ads/btn_close_on.png", "adClose", [](Canvas& c) { drawCloseButton(c, Look::On); });
}

// Adds the full-screen pictures and their parts: splash, opening, clear screen and tower
// selection.
void scenes(Builder& b) {
  b.lettered("splash.png", "screen", drawSplash);
  b.add("Icon@2x.png", "shareIcon", drawShareIcon);
  b.add("Opening/bg_op_01.png", "screen", drawOpeningWorld);
  b.add("Opening/bg_op_02.png", "openingSky", drawOpeningSky);
  b.add("Opening/white.png", "pixel", [](Canvas& c) { c.clear(rgb(255, 255, 255)); });
  // The two speech bubbles share a painter and differ in colour and size row; alpha 235 leaves
  // them slightly see-through.
  b.add("Opening/bg_hero_tal.png", "heroBubble", [](Canvas& c) { drawBubble(c, rgb(70, 90, 160, 235)); });
  b.add("Clear/bg_hero_tal.png", "clearBubble", [](Canvas& c) { drawBubble(c, rgb(60, 120, 110, 235)); });
  b.add("Clear/bg_god_talk.png", "godFrame", drawGodFrame);
  b.add("Clear/god_00.png", "god", drawGod);
  b.lettered("Clear/txt_clear.png", "clearTitle", drawClearTitle);
  b.add("Clear/frame_clear_score.png", "scoreFrame", drawScoreFrame);
  b.button3("Clear/btn_next", "下一步", rgb(60, 160, 230), "nextButton", "Next");
  b.lettered("Clear/btn_screenshot_bonusjp_02.png", "shareButton", drawShareButton);
  b.lettered("Clear/btn_screenshot_bonus_jp_02.png", "badge", drawBadge);
  b.add("Select/bg_select.png", "selectMap", drawSelectMap);
  // The flag chooses between the open tower and the cleared one; both use the same size row.
  b.add("Select/tower.png", "tower", [](Canvas& c) { drawSelectTower(c, false); });
  b.add("Select/tower_clear.png", "tower", [](Canvas& c) { drawSelectTower(c, true); });
  b.add("Select/frame_tower_name.png", "towerName", drawNameFrame);
  b.lettered("Select/txt_clear.png", "clearStamp", drawClearStamp);
}

}  // namespace

const std::vector<Picture>& pictureCatalog() {
  // A local static is initialised on the first call only, even with several threads, and lives
  // until the program ends, so callers may keep the reference.
  static const std::vector<Picture> list = [] {
    Builder b;
    // The order of these calls is the order of the list. A new section has to be called here, or
    // its pictures never enter the catalogue.
    units(b);
    monsters(b);
    tower(b);
    header(b);
    unitWords(b);
    shortScaleWords(b);
    footer(b);
    dialogs(b);
    scenes(b);
    return b.list;
  }();
  return list;
}

}  // namespace artgen
