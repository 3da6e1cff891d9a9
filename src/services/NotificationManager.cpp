#include "services/NotificationManager.h"

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SaveKeys.h"
#include "services/CommonFunction.h"

namespace {
NotificationManager* gInstance = nullptr;
}

NotificationManager* NotificationManager::getInstance() {
  if (!gInstance) gInstance = new NotificationManager();
  return gInstance;
}

void NotificationManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

NotificationManager::NotificationManager()
    : notificationEnabled(ke::SettingsStore::shared().getBool(KEY_NOTIF, true)) {}

void NotificationManager::setNotification(bool enable) {
  ke::log("NotificationManager: Set %s.", enable ? "enable" : "disable");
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

void NotificationManager::saveSettings(const std::string& key, bool value) {
  ke::SettingsStore& store = ke::SettingsStore::shared();
  store.setBool(key, value);
  store.flush();
}
