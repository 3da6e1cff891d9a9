#pragma once
// Sound effects and background music, silent while the plain setting KEY_SOUND is off (every
// call is then skipped entirely). A reward video mutes the game for its length without touching
// that setting: the player's choice is what the store keeps and what a restart reads.
#include <string>

class AudioManager {
 public:
  // KEY_SOUND, true when absent.
  static bool loadSoundSettings();
  // Writes KEY_SOUND and flushes the store.
  static void saveSoundSettings(bool on);
  // While on, nothing is played, paused or resumed; the stored setting is left as it is.
  static void setTemporaryMute(bool on);
  static bool isTemporarilyMuted();

  static void playEff(const std::string& path);  // once, pitch 1, pan 0, gain 1
  static void playBGM(const std::string& path);  // looping
  static void pauseSound();                      // effects, then music
  static void resumeSound();                     // effects, then music
  static void stopAllSounds();                   // effects, then music (kept loaded)
};
