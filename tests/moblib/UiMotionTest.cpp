// The prize wheels' motion and the count-ups, alone: no scene, no frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "moblib/ui/CountUp.h"
#include "moblib/ui/WheelMotion.h"

namespace {

struct Turn {
    int ticks = 0;
    std::vector<unsigned> events;  // the ticks' events that were not kNone, in order
    int lastSpeed = 0;             // the speed of the last move before the stop
};

// Ticks the wheel until it stops.
Turn TurnToStop(WheelMotion& wheel) {
    Turn turn;
    for (; turn.ticks < 5000; ++turn.ticks) {
        const unsigned e = wheel.Tick();
        if (e != WheelMotion::kNone) turn.events.push_back(e);
        if (e & WheelMotion::kStopped) break;
        turn.lastSpeed = wheel.Speed();
    }
    return turn;
}

TEST(WheelMotionTest, EveryTargetIsReachedOnTheFinalLapAfterTheSoundsInOrder) {
    for (int target = 2; target <= 21; ++target) {
        SCOPED_TRACE(target);
        WheelMotion wheel(WheelMotion::kLevelUpStart);
        wheel.Reset(target);
        EXPECT_FLOAT_EQ(wheel.PointerRotation(), 35.0f) << "at rest before the start";
        const Turn turn = TurnToStop(wheel);
        ASSERT_FALSE(turn.events.empty());
        EXPECT_EQ(turn.events.back(), WheelMotion::kStopped);
        EXPECT_EQ(turn.events.front(), WheelMotion::kSpinSound);
        // Target 21 is the wrap to a fourth lap, at segment 1.
        EXPECT_EQ(wheel.Lap(), target == 21 ? 4 : 3);
        EXPECT_EQ(wheel.Segment(), target == 21 ? 1 : target);
        EXPECT_EQ(wheel.SubStep(), 0);
        EXPECT_FLOAT_EQ(wheel.Rotation(), static_cast<float>((target - 1) % 20) * 18.0f);
        EXPECT_FLOAT_EQ(wheel.PointerRotation(), 0.0f);
        EXPECT_EQ(turn.lastSpeed, 1) << "the approach ends at one sub-step a tick";
        // Each slow sound once, the first before the second; a target of 4 or less brings both in one
        // tick (both stretches begin at the final lap's first segment).
        int slow = 0, slower = 0;
        for (unsigned e : turn.events) {
            if (e & WheelMotion::kSlowSound) {
                EXPECT_EQ(slower, 0) << "the second slow sound came first";
                ++slow;
            }
            if (e & WheelMotion::kSlowerSound) ++slower;
        }
        EXPECT_EQ(slow, 1);
        EXPECT_EQ(slower, 1);
        const bool together =
            std::find(turn.events.begin(), turn.events.end(),
                      unsigned{WheelMotion::kSlowSound | WheelMotion::kSlowerSound}) != turn.events.end();
        EXPECT_EQ(together, target <= 4);
    }
}

TEST(WheelMotionTest, TheLapsRunAtTheirSpeedsAndThePointerFollowsThePegs) {
    WheelMotion wheel(WheelMotion::kDailyStart);
    wheel.Reset(17);
    for (int i = 0; i < 3; ++i) wheel.Tick();  // the start
    ASSERT_EQ(wheel.Lap(), 1);
    struct Seen {
        int lap, segment, speed;
    };
    std::vector<Seen> seen;
    while (wheel.Lap() < 3) {
        wheel.Tick();
        seen.push_back({wheel.Lap(), wheel.Segment(), wheel.Speed()});
        EXPECT_FLOAT_EQ(wheel.PointerRotation(), static_cast<float>(-wheel.SubStep()));
        EXPECT_FLOAT_EQ(wheel.Rotation(), static_cast<float>(wheel.Segment() - 1) * 18.0f +
                                              static_cast<float>(wheel.SubStep()) * 0.5625f);
    }
    for (const Seen& s : seen) EXPECT_TRUE(s.lap != 1 || s.speed == 10) << "lap 1, segment " << s.segment;
    // Lap 2 slows by segment: the speed a tick moved with was set from the segment it started on.
    WheelMotion lap2(WheelMotion::kDailyStart);
    lap2.Reset(17);
    for (int i = 0; i < 3; ++i) lap2.Tick();
    while (lap2.Lap() < 2) lap2.Tick();
    while (lap2.Lap() == 2) {
        const int segment = lap2.Segment();
        lap2.Tick();
        const int expected = segment >= 15 ? 6 : segment >= 10 ? 8 : 10;
        EXPECT_EQ(lap2.Speed(), expected) << "segment " << segment;
    }
}

// The frames (of half a tick each) until the wheel first moves.
int FramesToFirstMove(WheelMotion::Start start) {
    WheelMotion wheel(start);
    wheel.Reset(17);
    const float frame = WheelMotion::kTickSeconds / 2.0f;
    for (int f = 1; f < 100; ++f) {
        wheel.Advance(frame);
        if (wheel.SubStep() > 0) return f;
    }
    return -1;
}

TEST(WheelMotionTest, TheStartTicksFallOnConsecutiveFramesAndEachWheelBeginsItsFirstLapItsWay) {
    // Two frames make the first tick; the start's ticks keep the timer running, so the next ones come
    // every frame. The level-up wheel's third start tick leaves it running too, so its first move is on
    // the next frame; the daily wheel's clears it, so its first move waits a whole tick.
    EXPECT_EQ(FramesToFirstMove(WheelMotion::kLevelUpStart), 5);
    EXPECT_EQ(FramesToFirstMove(WheelMotion::kDailyStart), 6);

    WheelMotion levelUp(WheelMotion::kLevelUpStart), daily(WheelMotion::kDailyStart);
    for (WheelMotion* w : {&levelUp, &daily}) {
        w->Reset(17);
        EXPECT_EQ(w->Tick(), WheelMotion::kNone);
        EXPECT_EQ(w->Tick(), WheelMotion::kNone);
        EXPECT_EQ(w->StartPhase(), 2);
        EXPECT_EQ(w->Lap(), 0);
        EXPECT_EQ(w->Tick(), WheelMotion::kSpinSound);
        EXPECT_EQ(w->Lap(), 1);
        EXPECT_EQ(w->SubStep(), 0);
    }
    EXPECT_EQ(levelUp.Speed(), 16);
    EXPECT_EQ(daily.Speed(), 0);
    // Reset starts over from rest.
    levelUp.Reset(5);
    EXPECT_EQ(levelUp.Target(), 5);
    EXPECT_EQ(levelUp.Lap(), 0);
    EXPECT_FALSE(levelUp.Started());
    EXPECT_EQ(levelUp.Advance(WheelMotion::kTickSeconds / 2.0f), WheelMotion::kNone);
    EXPECT_EQ(levelUp.StartPhase(), 0) << "no tick before a tick's time";
}

TEST(CountUpTest, StepsAreTheTotalOverTheTicksAndTheRestComesLast) {
    struct Case {
        unsigned long long total, step;
        int steps;
    } cases[] = {
        {90000, 3857, 24},      // the daily wheel's smallest prize
        {2400000, 102857, 24},  // its largest
        {600000, 25714, 24},
        {20, 1, 20},  // below one a tick: one credit a step
        {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        CountUp count;
        count.StartInTicks(c.total, 23.333332f);
        EXPECT_EQ(count.Step(), c.step);
        std::vector<unsigned long long> taken;
        int guard = 0;
        while (!count.Done() && ++guard < 1000)
            count.Count([&](unsigned long long amount) {
                taken.push_back(amount);
                return true;
            });
        ASSERT_EQ(static_cast<int>(taken.size()), c.steps);
        unsigned long long sum = 0;
        for (size_t i = 0; i < taken.size(); ++i) {
            sum += taken[i];
            EXPECT_TRUE(i + 1 == taken.size() || taken[i] == c.step) << "step " << i;
        }
        EXPECT_EQ(sum, c.total);
        EXPECT_LE(taken.back(), c.step);
        EXPECT_EQ(count.Left(), 0u);
    }
    EXPECT_EQ(CountUp::StepFor(0, 23.333332f), 1u);
    EXPECT_EQ(CountUp::StepFor(12345, 80.0f), 154u);
}

TEST(CountUpTest, ARefusedStepEndsTheCountAndNothingIsAskedAfterIt) {
    CountUp count;
    count.Start(1000, 300);
    int asked = 0;
    const auto refuseThird = [&](unsigned long long) { return ++asked < 3; };
    EXPECT_EQ(count.Count(refuseThird), 300u);
    EXPECT_EQ(count.Count(refuseThird), 300u);
    EXPECT_EQ(count.Left(), 400u);
    EXPECT_EQ(count.Count(refuseThird), 0u) << "refused";
    EXPECT_TRUE(count.Done());
    EXPECT_EQ(count.Left(), 0u);
    EXPECT_EQ(count.Count(refuseThird), 0u);
    EXPECT_EQ(asked, 3) << "a finished count asks the balance nothing";

    // The rest at once, when the count is cut short.
    count.Start(1000, 300);
    count.Count([](unsigned long long) { return true; });
    unsigned long long rest = 0;
    EXPECT_EQ(count.CountRest([&](unsigned long long amount) {
        rest = amount;
        return true;
    }),
              700u);
    EXPECT_EQ(rest, 700u);
    EXPECT_TRUE(count.Done());
    count.Start(50, 0);
    EXPECT_EQ(count.Step(), 1u) << "a step is at least 1";
}

}  // namespace
