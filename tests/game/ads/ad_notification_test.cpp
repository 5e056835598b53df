// The class-wide notifications: subscribers come and go from any thread while one raises.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/ads/ad_notification.h"

TEST(AdNotification, SubscribersComeAndGoFromOtherThreadsWhileItIsRaised) {
    game::AdNotification<int> notification;
    std::atomic<long> calls{0};
    const int kept = notification.subscribe([&](int n) { calls += n; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                const int id = notification.subscribe([&](int) { ++calls; });
                notification.unsubscribe(id);
            }
        });
    long raised = 0;
    while (raised < 2000) {
        notification.raise(1);
        ++raised;
    }
    for (auto& t : threads) t.join();
    // Every raise reached the subscriber that stayed; the others were each removed again.
    EXPECT_GE(calls.load(), raised);
    EXPECT_EQ(notification.subscribers(), 1u);
    notification.unsubscribe(kept);
    EXPECT_FALSE(notification.hasSubscribers());
    const long before = calls.load();
    notification.raise(1);
    EXPECT_EQ(calls.load(), before);
}
