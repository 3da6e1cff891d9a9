#pragma once
// The game fixture with a first start's state and the game's sound setting left on, for the
// dialogs, the inventory and the return from away; frames can be shot for a person to look at.
#include <string>

#include "GameFixture.h"

class UiTest : public GameFixture {
 protected:
  UiTest() { soundOn = true; }
  void SetUp() override;

  // A new, empty settings store, then a first start's values: a case of a table that starts from
  // scratch.
  void freshInstall();

  // With KESTRUNE_UI_SHOTS=DIR in the environment frames are drawn with the software renderer and
  // shot(name) writes DIR/name.png, for a person to look at; otherwise it does nothing.
  void shot(const std::string& name);
};
