#pragma once
// The reward offer of the game screen: the three possible prizes and the coin amount, a reward
// video through the native bridge, then a three-lamp roulette the player stops. The prize is
// coins, one bonus hero level, or the end of every summon's cooldown. The game screen shows the
// dialog from its offer button and calls update() every frame while it is visible.
//
// The video mutes the game for its length without changing the player's sound setting; a video
// that ends without its reward (closed early, or the dialog taken away) gives the flag and the
// sound back when the dialog closes.
#include <string>

#include "base/TrillionNumber.h"
#include "engine/scene/Node.h"

class Game;
class GameScene;

namespace ke {
class AtlasLabel;
class Label;
class MenuItem;
class Sprite;
}  // namespace ke

class MovieAdsDialog : public ke::Node {
 public:
  static constexpr int kPrizeCount = 3;
  static constexpr float kDrawStepSeconds = 0.05f;
  static constexpr float kCloseAfterStopSeconds = 2.0f;
  static constexpr int kDrawStepTag = 4601;
  static constexpr int kCloseTag = 4602;
  static constexpr const char* kMusic = "sounds/378-14.mp3";

  static MovieAdsDialog* create(GameScene* gameScene);
  ~MovieAdsDialog() override;
  bool setup(GameScene* gameScene);

  void show();
  void hide();
  using ke::Node::update;
  void update();

  void closeBtnCallback(ke::MenuItem* sender = nullptr);
  void playBtnCallback(ke::MenuItem* sender = nullptr);
  void stopBtnCallback(ke::MenuItem* sender = nullptr);

  void calBonusCoin();
  void setCoinLabel(bool afterPlaying);
  void drawItem();
  void swtichToDrawItem();  // the name kept as the design spells it (a spelling exception)
  // Gives prize 0 (coins), 1 (a hero level) or 2 (summons ready).
  void applyPrize(int which);
  // The roulette turns and waits for the stop button.
  bool isDrawing() const;

  Game* game = nullptr;
  GameScene* gameScene = nullptr;
  std::string unitPrefix;
  int drawCursor = 0;
  int prize = 0;
  ke::Sprite* panel = nullptr;
  ke::Node* beforePlayingNode = nullptr;
  ke::Node* afterPlayingNode = nullptr;
  ke::Sprite* prizeLights[kPrizeCount] = {};
  ke::Sprite* prizeDarks[kPrizeCount] = {};
  TrillionNumber bonusCoin;
  ke::AtlasLabel* coinDigits = nullptr;
  ke::Sprite* coinUnit = nullptr;
  ke::Sprite* coinIcon = nullptr;
  bool drawStopped = false;
  ke::Label* inviteLabel = nullptr;
  ke::MenuItem* playButton = nullptr;
  ke::MenuItem* closeButton = nullptr;
  ke::MenuItem* stopButton = nullptr;

 private:
  // This dialog started the video that is playing now (its reward not yet taken).
  bool videoInFlight = false;
  // Ends a video that brought no reward: the flag is cleared and the sound comes back.
  void abandonVideo();
  // The player's own sound setting, heard again.
  static void restoreSound();
  void lightOnly(int lamp);
};
