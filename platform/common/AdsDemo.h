#pragma once
// --ads-demo: the game as usual, talking to the local ad service that `./run --ads-demo` started.
// The game itself keeps its icon ads, dialog ad and house ad switched off on the screens built so
// far; the demo switches them on, one after the other, so that a person sees every ad kind: icon
// ads at once, the dialog ad 8 s and the house ad 20 s after the tutorial's end. Banners rotate as
// in the game.
namespace platform {

class AdsDemo {
 public:
  // Once a frame, before the frame runs (GameSession::tick).
  void update(float dt);

 private:
  float seconds_ = 0;
};

}  // namespace platform
