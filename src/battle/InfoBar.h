#pragma once
// The one-line message bar that slides in from the top edge, shows a message for a moment and
// slides back ("发现宝箱了！…"). Bracketed words show in green.
#include <string>

#include "engine/scene/Node.h"

class CustomLabel;
class Game;

class InfoBar : public ke::Node {
 public:
  static InfoBar* create();
  bool setup();
  // A new message while one shows moves the bar once more on top; nothing queues.
  void show(const std::string& text);

  Game* game = nullptr;
  CustomLabel* label = nullptr;
};
