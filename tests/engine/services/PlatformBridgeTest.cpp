#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/PlatformBridge.h"

namespace {

const char* kClass = "com/pellvane/gameengine/CommonFunction";

TEST(PlatformBridge, CallsAreMatchedOnClassNameAndSignature) {
  ke::PlatformBridge bridge;
  int calls = 0;
  bridge.registerMethod(kClass, "setWebViewAdsPos", "(FFI)V", [&](const ke::BridgeArgs& a) {
    ++calls;
    EXPECT_EQ(a.size(), 3u);
    EXPECT_FLOAT_EQ(std::get<float>(a[0]), 320.0f);
    EXPECT_EQ(std::get<int32_t>(a[2]), 1);
    return ke::BridgeValue{};
  });
  bridge.registerMethod(kClass, "isTablet", "()Z",
                        [](const ke::BridgeArgs&) { return ke::BridgeValue{true}; });

  auto r = bridge.call(kClass, "setWebViewAdsPos", "(FFI)V", {320.0f, 500.0f, int32_t{1}});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(calls, 1);
  auto tablet = bridge.call(kClass, "isTablet", "()Z", {});
  ASSERT_TRUE(tablet.has_value());
  EXPECT_TRUE(std::get<bool>(*tablet));

  // Same name with another signature or class is another method: not registered.
  EXPECT_FALSE(bridge.call(kClass, "setWebViewAdsPos", "(IFF)V", {int32_t{1}, 1.0f, 2.0f}).has_value());
  EXPECT_FALSE(bridge.call("com/other/Class", "isTablet", "()Z", {}).has_value());
  EXPECT_FALSE(bridge.call(kClass, "isTablet", "()I", {}).has_value());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(bridge.hasMethod(kClass, "isTablet", "()Z"));
  EXPECT_FALSE(bridge.hasMethod(kClass, "isTablet", "()I"));

  // Every call is recorded, registered or not, with its arguments.
  ASSERT_EQ(bridge.recordedCalls().size(), 5u);
  EXPECT_EQ(bridge.recordedCalls()[2].signature, "(IFF)V");
  EXPECT_EQ(std::get<int32_t>(bridge.recordedCalls()[2].args[0]), 1);

  bridge.unregisterAll();
  EXPECT_FALSE(bridge.call(kClass, "isTablet", "()Z", {}).has_value());
}

TEST(PlatformBridge, AMethodMayReplaceMethodsWhileItRuns) {
  ke::PlatformBridge bridge;
  bridge.registerMethod(kClass, "initWebView", "()V", [&](const ke::BridgeArgs&) {
    bridge.unregisterAll();
    bridge.registerMethod(kClass, "isWebViewVisible", "()Z",
                          [](const ke::BridgeArgs&) { return ke::BridgeValue{true}; });
    return ke::BridgeValue{};
  });
  EXPECT_TRUE(bridge.call(kClass, "initWebView", "()V", {}).has_value());
  EXPECT_FALSE(bridge.hasMethod(kClass, "initWebView", "()V"));
  EXPECT_TRUE(std::get<bool>(*bridge.call(kClass, "isWebViewVisible", "()Z", {})));
}

// A caller's kept lookup follows every change of the methods, and never carries over to another
// bridge; the calls are recorded all the same.
TEST(PlatformBridge, AKeptLookupFollowsTheMethodsAsTheyChange) {
  ke::PlatformBridge bridge;
  ke::PlatformBridge::CallCache cache;
  const std::string cls = kClass, name = "getCurrentTime", sig = "()J";
  auto callIt = [&](ke::PlatformBridge& b) -> std::optional<int64_t> {
    auto r = b.call(cls, name, sig, {}, cache);
    if (!r) return std::nullopt;
    return std::get<int64_t>(*r);
  };
  auto answering = [](int64_t v) { return [v](const ke::BridgeArgs&) { return ke::BridgeValue{v}; }; };

  EXPECT_FALSE(callIt(bridge).has_value());  // nothing registered yet
  bridge.registerMethod(kClass, "getCurrentTime", "()J", answering(1));
  EXPECT_EQ(callIt(bridge), 1);
  EXPECT_EQ(callIt(bridge), 1);
  bridge.registerMethod(kClass, "getCurrentTime", "()J", answering(2));
  EXPECT_EQ(callIt(bridge), 2);
  bridge.unregisterAll();
  EXPECT_FALSE(callIt(bridge).has_value());
  bridge.registerMethod(kClass, "getCurrentTime", "()J", answering(3));
  EXPECT_EQ(callIt(bridge), 3);

  ke::PlatformBridge other;
  other.registerMethod(kClass, "getCurrentTime", "()J", answering(4));
  EXPECT_EQ(callIt(other), 4);  // the lookup kept from the first bridge does not apply here
  EXPECT_EQ(callIt(bridge), 3);
  ASSERT_EQ(bridge.recordedCalls().size(), 7u);
  EXPECT_EQ(bridge.recordedCalls().back().method, "getCurrentTime");
}

// Through a kept lookup too, a running method may call itself with the same lookup, and replace
// itself; the caller then reaches the replacement.
TEST(PlatformBridge, AMethodCalledThroughAKeptLookupMayCallAndReplaceItself) {
  ke::PlatformBridge bridge;
  ke::PlatformBridge::CallCache cache;
  const std::string cls = kClass, name = "getCurrentTime", sig = "()J";
  int depth = 0;
  bridge.registerMethod(kClass, "getCurrentTime", "()J", [&](const ke::BridgeArgs&) {
    if (++depth == 1) {
      auto inner = bridge.call(cls, name, sig, {}, cache);  // the same method, one level down
      bridge.registerMethod(kClass, "getCurrentTime", "()J",
                            [](const ke::BridgeArgs&) { return ke::BridgeValue{int64_t{99}}; });
      return ke::BridgeValue{int64_t{10} + (inner ? std::get<int64_t>(*inner) : 0)};
    }
    return ke::BridgeValue{int64_t{1}};
  });
  auto first = bridge.call(cls, name, sig, {}, cache);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(std::get<int64_t>(*first), 11);
  EXPECT_EQ(depth, 2);
  for (int i = 0; i < 2; ++i) {
    auto next = bridge.call(cls, name, sig, {}, cache);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(std::get<int64_t>(*next), 99);
  }
  EXPECT_EQ(depth, 2);
}

TEST(PlatformBridge, RecordingStaysBoundedAndKeepsTheNewest) {
  ke::PlatformBridge bridge;
  for (int i = 0; i < 10000; ++i)
    bridge.call(kClass, "addRanking", "(ILjava/lang/String;)V", {int32_t{i}, std::string("id")});
  const auto& rec = bridge.recordedCalls();
  EXPECT_LE(rec.size(), 4096u);
  EXPECT_GT(rec.size(), 1000u);
  EXPECT_EQ(std::get<int32_t>(rec.back().args[0]), 9999);
  EXPECT_EQ(std::get<int32_t>(rec.front().args[0]), 10000 - static_cast<int>(rec.size()));
  bridge.clearRecordedCalls();
  EXPECT_TRUE(bridge.recordedCalls().empty());

  // With recording off (the shells) the calls still reach their methods and nothing is kept.
  int reached = 0;
  bridge.registerMethod(kClass, "hideWebView", "()V", [&](const ke::BridgeArgs&) {
    ++reached;
    return ke::BridgeValue{};
  });
  bridge.call(kClass, "hideWebView", "()V", {});
  bridge.setRecording(false);
  EXPECT_TRUE(bridge.recordedCalls().empty());
  bridge.call(kClass, "hideWebView", "()V", {});
  EXPECT_EQ(reached, 2);
  EXPECT_TRUE(bridge.recordedCalls().empty());
  bridge.setRecording(true);
  bridge.call(kClass, "hideWebView", "()V", {});
  EXPECT_EQ(bridge.recordedCalls().size(), 1u);
}

}  // namespace
