#pragma once
// Local notifications of the platform, through the native bridge, honouring the player's
// notification setting (the plain setting KEY_NOTIF, on when absent, read once at creation).
#include <string>

#include "engine/base/EngineContext.h"

class NotificationManager {
 public:
  static NotificationManager* getInstance();
  static void destroyInstance();

  bool getNotification() const { return notificationEnabled; }
  // Disabling cancels every scheduled notification first. Not saved (see saveSettings).
  void setNotification(bool enable);

  // Nothing while notifications are off.
  void scheduleNotification(const std::string& message, const std::string& key, int delay, int extra,
                            bool repeat, int interval);
  void cancelNotification(const std::string& key);
  // Always, whatever the setting.
  void cancelAllNotifications();
  bool isNotificationScheduled(const std::string& key);
  // The platform's list, or "NotificationManager is OFF." while notifications are off.
  std::string getScheduledNotifications();

  // Writes a bool setting and flushes the store.
  void saveSettings(const std::string& key, bool value);

 private:
  friend class ke::EngineContext;  // makes the one instance
  NotificationManager();
  bool notificationEnabled = true;
};
