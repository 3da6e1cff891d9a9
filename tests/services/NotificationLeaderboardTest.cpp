/*
 * Checks which notification and achievement calls reach the platform, by reading back what the
 * bridge recorded. The notification tests go through the manager singleton on a fresh settings
 * store. The percentage test has no fixture, so it clears the recorded calls itself before it
 * makes a Leaderboard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreFixture.h"
#include "services/Leaderboard.h"
#include "services/NotificationManager.h"

namespace {

class Notifications : public CoreFixture {};

TEST_F(Notifications, TheSettingGatesSchedulingButNeverCancelling) {
  NotificationManager* n = NotificationManager::getInstance();
  EXPECT_TRUE(n->getNotification()) << "on when never stored";
  n->setNotification(false);
  EXPECT_EQ(countCalls("cancelAllNotifications"), 1u) << "turning off cancels what is pending";
  n->scheduleNotification("帮勇者改名吧。", "DAILY_2100", 60, 0, true, 1440);
  EXPECT_EQ(countCalls("scheduleNotification"), 0u);
  EXPECT_EQ(n->getScheduledNotifications(), "NotificationManager is OFF.");
  EXPECT_EQ(countCalls("getScheduledNotifications"), 0u);
  n->cancelAllNotifications();
  EXPECT_EQ(countCalls("cancelAllNotifications"), 2u);

  n->setNotification(true);
  n->scheduleNotification("帮勇者改名吧。", "DAILY_2100", 60, 0, true, 1440);
  ASSERT_EQ(countCalls("scheduleNotification"), 1u);
  // The arguments are compared by type as well as by value, hence the explicit int32_t and
  // std::string.
  EXPECT_EQ(calls().back().args, (ke::BridgeArgs{std::string("帮勇者改名吧。"), std::string("DAILY_2100"),
                                                 int32_t{60}, int32_t{0}, true, int32_t{1440}}));
}

TEST_F(Notifications, TheSettingIsReadOnceWhenTheManagerIsMade) {
  // Stored past setNotification, so the live manager keeps its old value until it is destroyed and
  // made anew.
  NotificationManager::getInstance()->saveSettings("KEY_NOTIF", false);
  EXPECT_TRUE(NotificationManager::getInstance()->getNotification()) << "read at creation only";
  NotificationManager::destroyInstance();
  EXPECT_FALSE(NotificationManager::getInstance()->getNotification());
}

TEST(LeaderboardPercent, IsTruncatedTowardZeroAndNeverOutOfRange) {
  struct Case {
    float percent;
    int32_t sent;
  };
  // NaN and infinity are sent as 0. A finite value that is too large becomes 2147483520, which is
  // 2^31 - 128, the largest float that still fits an int32_t.
  const Case cases[] = {{42.9f, 42},
                        {-3.7f, -3},
                        {0.2f, 0},
                        {std::nanf(""), 0},
                        {std::numeric_limits<float>::infinity(), 0},
                        {1e20f, 2147483520}};
  ke::context().bridge().clearRecordedCalls();
  Leaderboard board;
  for (const Case& c : cases) board.addAchievementWithPercentage("ach", c.percent);
  std::vector<int32_t> sent;
  for (const auto& call : ke::context().bridge().recordedCalls())
    if (call.method == "addAchievementWithPercentage") sent.push_back(std::get<int32_t>(call.args[1]));
  // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
  ASSERT_EQ(sent.size(), std::size(cases));
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], cases[i].sent) << cases[i].percent;
  EXPECT_EQ(ke::context().bridge().recordedCalls().front().method, "initPlayServices");
}

}  // namespace
