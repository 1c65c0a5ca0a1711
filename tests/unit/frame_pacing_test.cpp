// Frame pacing against a made-up display: a clock in milliseconds, a tick
// that takes some time, and a present that either waits for the display's next
// refresh or returns at once (a minimised window).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/frame_pacing.h"

namespace bm {
namespace {

struct Display {
    double refresh_ms = 1000.0 / 60;  // the display's real refresh, which may differ from what it reports
    bool presents_wait = true;
    double present_cost_ms = 0.3;

    // A waiting present returns on the first refresh after the frame is handed over.
    double present(double t) const {
        t += present_cost_ms;
        if (!presents_wait) return t;
        return std::ceil(t / refresh_ms) * refresh_ms;
    }
};

// The main loop over the made-up display: what the real back end does each flip.
struct Loop {
    Display display;
    double tick_ms = 1.5;
    double now = 0;
    FramePacer pacer;
    std::vector<double> shown;  // when each present returned
    int waits = 0;

    Loop(bool renderer_promises_waits, int reported_hz) : pacer(start_pacing(renderer_promises_waits, reported_hz, 0)) {}

    void frame() {
        now += tick_ms;
        now = display.present(now);
        shown.push_back(now);
        const double until = after_present(pacer, now);
        if (until > now) {
            now = until;
            ++waits;
        }
        after_wait(pacer, now);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The time between presents, from frame `from` on (0 is the first interval).
    double interval(std::size_t i) const { return shown[i + 1] - shown[i]; }
    double shortest_interval(std::size_t from, std::size_t to) const {
        double least = 1e9;
        for (std::size_t i = from; i < to && i + 1 < shown.size(); ++i) least = std::min(least, interval(i));
        return least;
    }
    double longest_interval(std::size_t from, std::size_t to) const {
        double most = 0;
        for (std::size_t i = from; i < to && i + 1 < shown.size(); ++i) most = std::max(most, interval(i));
        return most;
    }
};

TEST(FramePacing, PresentsThatWaitForTheDisplayAreNotWaitedFor) {
    Loop loop(true, 60);
    loop.frames(600);
    EXPECT_FALSE(loop.pacer.pacing);
    EXPECT_EQ(loop.waits, 0);
    EXPECT_NEAR(loop.shown.back() - loop.shown.front(), 599 * loop.display.refresh_ms, 1e-6);

    // A tick slower than a refresh: every present waits for the second refresh,
    // which still paces the game; nothing is added.
    Loop heavy(true, 60);
    heavy.tick_ms = 20;
    heavy.frames(300);
    EXPECT_FALSE(heavy.pacer.pacing);
    EXPECT_EQ(heavy.waits, 0);
}

TEST(FramePacing, PresentsThatReturnAtOnceArePacedAtTheRefreshRateWithItsFraction) {
    struct Case {
        int reported_hz;
        double period_ms;
    };
    const Case cases[] = {{60, 1000.0 / 60}, {75, 1000.0 / 75}, {144, 1000.0 / 144}, {0, 1000.0 / 60}, {-5, 1000.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported_hz);
        // The renderer promised waits that never come.
        Loop loop(true, c.reported_hz);
        loop.display.presents_wait = false;
        loop.frames(PACING_WINDOW + 600);
        EXPECT_TRUE(loop.pacer.pacing);
        // From the end of the first window on, one present a refresh, never faster.
        const std::size_t from = PACING_WINDOW;
        EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), c.period_ms, 1e-6);
        EXPECT_NEAR(loop.longest_interval(from, loop.shown.size()), c.period_ms, 1e-6);
        // The fraction is kept: 600 frames take 600 refreshes, not 600 whole milliseconds each.
        EXPECT_NEAR(loop.shown.back() - loop.shown[from], 599 * c.period_ms, 1e-6);
    }
    // A renderer that never promised to wait is paced from the first frame.
    Loop unpromised(false, 60);
    unpromised.display.presents_wait = false;
    unpromised.frames(100);
    EXPECT_NEAR(unpromised.shortest_interval(0, 100), 1000.0 / 60, 1e-6);
}

// Minimised after five seconds, restored ten seconds later: the game keeps to
// the display's pace throughout, waiting itself only while presents do not.
TEST(FramePacing, KeepsCheckingAndFollowsThePresentsBothWays) {
    Loop loop(true, 60);
    loop.display.refresh_ms = 1000.0 / 59.94;  // what "60 Hz" displays really do
    loop.frames(300);
    EXPECT_FALSE(loop.pacer.pacing);
    EXPECT_EQ(loop.waits, 0);

    loop.display.presents_wait = false;  // minimised
    const std::size_t minimised = loop.shown.size();
    loop.frames(600);
    EXPECT_TRUE(loop.pacer.pacing);
    // Within two windows it waits, and never runs faster than 60 frames a second after that.
    EXPECT_NEAR(loop.shortest_interval(minimised + 2 * PACING_WINDOW, loop.shown.size()), 1000.0 / 60, 1e-6);
    const double paced_seconds = (loop.shown.back() - loop.shown[minimised + 2 * PACING_WINDOW]) / 1000;
    EXPECT_NEAR((600 - 2 * PACING_WINDOW - 1) / paced_seconds, 60, 0.01);

    loop.display.presents_wait = true;  // restored
    const std::size_t restored = loop.shown.size();
    const int waits_before = loop.waits;
    loop.frames(3000);
    EXPECT_FALSE(loop.pacer.pacing);
    // Never slower than the display once it settles (no frame skips a refresh),
    // and the waits stop: the last thousand frames add none.
    EXPECT_LT(loop.longest_interval(restored + 2 * PACING_WINDOW, loop.shown.size()), 1.5 * loop.display.refresh_ms);
    const int waits_at = loop.waits;
    loop.frames(1000);
    EXPECT_EQ(loop.waits, waits_at);
    EXPECT_GT(waits_at, waits_before);  // it did pace for a while after the restore
}

TEST(FramePacing, ALateFrameIsNotMadeUpFor) {
    Loop loop(false, 60);
    loop.display.presents_wait = false;
    loop.frames(100);
    loop.tick_ms = 500;  // a tick that loads a level
    loop.frame();
    loop.tick_ms = 1.5;
    const std::size_t after = loop.shown.size();
    loop.frames(60);
    // The frame after the load is not held back, and the ones after it come a
    // refresh apart: no burst of frames to catch up.
    EXPECT_NEAR(loop.interval(after - 1), 1.5 + loop.display.present_cost_ms, 1e-6);
    EXPECT_NEAR(loop.shortest_interval(after, loop.shown.size()), 1000.0 / 60, 1e-6);
    EXPECT_TRUE(loop.pacer.pacing);  // one slow frame does not end the pacing
}

TEST(FramePacing, TheRefreshRateCanChange) {
    Loop loop(false, 60);
    loop.display.presents_wait = false;
    loop.frames(10);
    set_refresh_rate(loop.pacer, 120);
    const std::size_t from = loop.shown.size();
    loop.frames(20);
    EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), 1000.0 / 120, 1e-6);
    EXPECT_DOUBLE_EQ(refresh_period_ms(0), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(refresh_period_ms(50), 20.0);
}

}  // namespace
}  // namespace bm
