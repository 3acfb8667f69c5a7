// Work started ahead runs while the caller goes on, and its value is handed out once.
#include "TorvaFramework/WorkAhead.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>

TEST(WorkAhead, TheValueIsHandedOutOnceAndASecondStartRunsNothing) {
    ASSERT_TRUE(Torva::workersAvailable()) << "the desktop works ahead on threads";
    std::atomic<int> runs{0};
    Torva::WorkAhead<std::string> work;
    EXPECT_FALSE(work.take()) << "nothing was started";
    EXPECT_TRUE(work.start([&] {
        ++runs;
        return std::string("decoded");
    }));
    EXPECT_FALSE(work.start([&] {
        ++runs;
        return std::string("again");
    }));
    work.wait(); // waiting keeps the value for take()
    EXPECT_EQ(work.take(), "decoded");
    EXPECT_FALSE(work.take()) << "taken already";
    EXPECT_EQ(runs, 1);
}

TEST(WorkAhead, AnUntakenValueIsWaitedForAtTheEnd) {
    std::atomic<bool> finished{false};
    {
        Torva::WorkAhead<int> work;
        work.start([&] {
            finished = true;
            return 1;
        });
    }
    EXPECT_TRUE(finished);
}
