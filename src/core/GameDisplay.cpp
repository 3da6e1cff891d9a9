// Game::setTrillionImg: a big number on screen as digit labels and unit pictures.
#include <charconv>
#include <string>
#include <string_view>

#include "base/ShortScale.h"
#include "core/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"

namespace {

float rightEdge(const ke::Node* n) { return n->position().x + n->contentSize().width; }
float leftOf(const ke::Node* n) { return n->position().x - n->contentSize().width; }

// The digits of a value as "%d" writes them; the header shows them every frame.
std::string_view decimal(int v, char (&buf)[16]) {
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return {buf, static_cast<size_t>(end - buf)};
}

// prefix + "_NN.png" (at least two digits, as "%02d" writes them) into `path`, whose room is kept
// from one call to the next: the header and every open shop row ask for it every frame.
void unitPicturePath(std::string& path, const std::string& prefix, int index) {
  char digits[16];
  std::string_view d = decimal(index, digits);
  path.assign(prefix);
  path += '_';
  if (index >= 0 && index < 10) path += '0';
  path.append(d);
  path += ".png";
}

// The English edition's unit pictures lie beside the Chinese ones, named the same way under EN
// ("UI/number/JP/number_shop_digit" -> "UI/number/EN/number_shop_digit"), one per group of three
// digits from K (picture 00) up.
const std::string& unitPicturePrefix(const std::string& prefix, bool shortScale) {
  if (!shortScale) return prefix;
  static std::string english;
  english = prefix;
  if (const size_t at = english.find("/JP/"); at != std::string::npos) english.replace(at, 4, "/EN/");
  return english;
}

}  // namespace

void Game::setTrillionImg(ke::AtlasLabel** digitLabels, ke::Sprite** unitSprites,
                          const std::string& unitImagePrefix, int count, const TrillionNumber& value,
                          bool leftAligned, ke::Node* tailSprite) {
  if (!digitLabels || !unitSprites || count <= 0) return;
  for (int k = 0; k < count; ++k) {
    if (!digitLabels[k] || !unitSprites[k]) {
      ke::log("Game::setTrillionImg: element %d is missing", k);
      return;
    }
  }

  // The Chinese edition shows the limbs of 10^4 with their myriad units, the English one groups of
  // three digits with the short-scale units.
  const bool shortScale = textEdition() == TextEdition::En;
  const std::string& prefix = unitPicturePrefix(unitImagePrefix, shortScale);
  const int top = shortScale ? short_scale::topGroup(value) : value.getMaxUnitNameIndex();
  static std::string path;
  for (int k = 0; k < count; ++k) {
    const int j = top - k;
    const int v = j < 0 ? 0 : shortScale ? short_scale::group(value, j) : value.getUnitValue(j);
    char digits[16];
    digitLabels[k]->setString(std::string(decimal(v, digits)));
    digitLabels[k]->setVisible(v > 0);
    const bool unitShown = v > 0 && j >= 1;
    unitSprites[k]->setVisible(unitShown);
    if (unitShown) {
      // Limb (or group) 1, the first unit, is picture 00.
      unitPicturePath(path, prefix, j - 1);
      unitSprites[k]->setPicture(path);
    }
  }
  digitLabels[0]->setVisible(true);

  if (leftAligned) {
    const float y = digitLabels[0]->position().y;
    unitSprites[0]->setPosition(rightEdge(digitLabels[0]), y);
    for (int k = 1; k < count; ++k) {
      digitLabels[k]->setPosition(rightEdge(unitSprites[k - 1]), y);
      unitSprites[k]->setPosition(rightEdge(digitLabels[k]), y);
    }
    if (tailSprite) {
      for (int k = count - 1; k >= 0; --k) {
        if (unitSprites[k]->isVisible()) {
          tailSprite->setPosition(rightEdge(unitSprites[k]), y);
          break;
        }
        if (digitLabels[k]->isVisible()) {
          tailSprite->setPosition(rightEdge(digitLabels[k]), y);
          break;
        }
      }
    }
    return;
  }

  if (!tailSprite) {
    ke::log("Game::setTrillionImg: right-aligned numbers need a tail picture");
    return;
  }
  const float y = tailSprite->position().y;
  // Each element goes left of the one placed before it; the first goes left of the tail. (When a
  // zero limb leaves a label hidden, the next unit goes left of what was really placed last, not
  // of the hidden label.)
  ke::Node* last = nullptr;
  for (int k = count - 1; k >= 0; --k) {
    if (unitSprites[k]->isVisible()) {
      unitSprites[k]->setPosition(last ? leftOf(last) : leftOf(tailSprite), y);
      last = unitSprites[k];
    }
    if (digitLabels[k]->isVisible()) {
      if (unitSprites[k]->isVisible())
        digitLabels[k]->setPosition(leftOf(unitSprites[k]), y);
      else if (!last)
        digitLabels[k]->setPosition(leftOf(tailSprite), y);
      else
        digitLabels[k]->setPosition(leftOf(last), y);
      last = digitLabels[k];
    }
  }
}
