/*
 * Keeps an in-memory on/off flag in front of the native notification calls. The flag holds back
 * scheduling and listing, while cancelling and the check for one key go to the bridge whatever its
 * value. Changing the flag and storing it are separate steps.
 */
#include "services/NotificationManager.h"

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SaveKeys.h"
#include "services/CommonFunction.h"

// The instance lives in the engine context: made on first use, gone with the context at exit.
NotificationManager* NotificationManager::getInstance() {
  return &ke::context().object<NotificationManager>();
}

// The next getInstance makes a new object that reads KEY_NOTIF again, so a setNotification that
// was not saved is forgotten.
void NotificationManager::destroyInstance() { ke::context().dropObject<NotificationManager>(); }

NotificationManager::NotificationManager()
    : notificationEnabled(ke::context().store().getBool(KEY_NOTIF, true)) {}

void NotificationManager::setNotification(bool enable) {
  ke::log("NotificationManager: Set %s.", enable ? "enable" : "disable");
  // Switching on again later does not bring the cancelled notifications back; they have to be
  // scheduled anew.
  if (!enable) cancelAllNotifications();
  notificationEnabled = enable;
}

void NotificationManager::scheduleNotification(const std::string& message, const std::string& key, int delay,
                                               int extra, bool repeat, int interval) {
  if (!notificationEnabled) return;
  CommonFunction::getInstance()->scheduleNotification(message, key, delay, extra, repeat, interval);
}

void NotificationManager::cancelNotification(const std::string& key) {
  CommonFunction::getInstance()->cancelNotification(key);
}

void NotificationManager::cancelAllNotifications() {
  ke::log("NotificationManager: Cancel all notifications.");
  CommonFunction::getInstance()->cancelAllNotifications();
}

bool NotificationManager::isNotificationScheduled(const std::string& key) {
  return CommonFunction::getInstance()->isNotificationScheduled(key);
}

std::string NotificationManager::getScheduledNotifications() {
  if (!notificationEnabled) return "NotificationManager is OFF.";
  return CommonFunction::getInstance()->getScheduledNotifications();
}

// Leaves notificationEnabled alone even for KEY_NOTIF, so a change that must act now and last
// needs setNotification as well.
void NotificationManager::saveSettings(const std::string& key, bool value) {
  ke::SettingsStore& store = ke::context().store();
  store.setBool(key, value);
  store.flush();
}
