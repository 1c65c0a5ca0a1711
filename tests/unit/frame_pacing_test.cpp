// Frame pacing against a made-up display: a clock in milliseconds, a tick
// that takes some time, and a present that either waits for the display's next
// refresh or returns at once (a minimised window).
#include <gtest/gtest.h>

#include <algorithm>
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

// The main loop over the made-up display: what the real back end does each
// pass: read the input, tick and draw, hand the frame over, wait.
struct Loop {
    Display display;
    double tick_ms = 1.5;
    double now = 0;
    FramePacer pacer;
    std::vector<double> started;  // when each pass read its input
    std::vector<double> shown;    // when each present returned
    int waits = 0;

    Loop(bool renderer_promises_waits, int reported_hz) : pacer(start_pacing(renderer_promises_waits, reported_hz, 0)) {}

    void frame() {
        started.push_back(now);
        now += tick_ms;
        const double handed = now;
        now = display.present(now);
        shown.push_back(now);
        const double until = after_present(pacer, handed, now);
        if (until > now) {
            now = until;
            ++waits;
        }
        after_wait(pacer, now);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The time between presents i and i + 1.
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
    // How old the input of frame i is when its frame is shown.
    double input_age(std::size_t i) const { return shown[i] - started[i]; }
    double oldest_input(std::size_t from) const {
        double most = 0;
        for (std::size_t i = from; i < shown.size(); ++i) most = std::max(most, input_age(i));
        return most;
    }
    // The shortest pass, as the game's clock sees it (from one input read to the next).
    double shortest_pass(std::size_t from) const {
        double least = 1e9;
        for (std::size_t i = from; i + 1 < started.size(); ++i) least = std::min(least, started[i + 1] - started[i]);
        return least;
    }
};

TEST(FramePacing, PassesSpanEnoughRefreshesForTheRules) {
    struct Case {
        double period_ms;
        int refreshes;
    };
    const Case cases[] = {{1000.0 / 60, 1}, {1000.0 / 75, 1}, {1000.0 / 120, 1}, {1000.0 / 144, 2}, {1000.0 / 165, 2},
                          {1000.0 / 240, 2}, {4, 3},           {6, 2},            {8, 2},            {1000.0 / 360, 3},
                          {0, 1},            {-3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period_ms);
        EXPECT_EQ(refreshes_per_pass(c.period_ms), c.refreshes);
        if (c.period_ms > 0) {
            EXPECT_GE(c.refreshes * c.period_ms, 1000.0 / MAX_PASSES_PER_SECOND - 1e-6);
        }
    }
    EXPECT_DOUBLE_EQ(refresh_period_ms(0), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(refresh_period_ms(50), 20.0);
}

// Presents that wait: once the margin is learned, a pass reads its input
// shortly before the refresh it is shown at, and still makes every refresh.
TEST(FramePacing, InputIsReadShortlyBeforeTheRefreshItIsShownAt) {
    struct Case {
        double real_hz;
        int reported_hz;
    };
    const Case cases[] = {{60, 60}, {75, 75}, {144, 144}, {59.94, 60}, {165, 165}, {240, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.real_hz);
        Loop loop(true, c.reported_hz);
        loop.display.refresh_ms = 1000.0 / c.real_hz;
        loop.frames(900);
        EXPECT_FALSE(loop.pacer.pacing);
        EXPECT_EQ(loop.pacer.missed, 0);
        const double pass = refreshes_per_pass(1000.0 / c.reported_hz) * loop.display.refresh_ms;
        // Every present a pass's refreshes after the last: none missed, none early.
        const std::size_t from = 2 * PACING_WINDOW;
        EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), pass, 0.02);
        EXPECT_NEAR(loop.longest_interval(from, loop.shown.size()), pass, 0.02);
        EXPECT_GE(loop.shortest_pass(0), 1000.0 / MAX_PASSES_PER_SECOND - 0.01);
        // The margin is the pass's work and its safety; the input of every frame
        // but the probes (one a window, which start at once) is that old when shown.
        EXPECT_NEAR(loop.pacer.margin_ms, loop.tick_ms + MARGIN_SAFETY_MS, 1e-6);
        std::vector<double> ages;
        for (std::size_t i = from; i < loop.shown.size(); ++i) ages.push_back(loop.input_age(i));
        std::sort(ages.begin(), ages.end());
        EXPECT_LE(ages[ages.size() * 9 / 10], loop.pacer.margin_ms + 0.05);
        EXPECT_LE(ages.back(), loop.display.refresh_ms + 1e-6);
        // Without the late start the input would be a whole pass old.
        EXPECT_LT(ages[ages.size() / 2], pass / 2);
        const double p50 = poll_to_present_ms(loop.pacer, 0.5);
        EXPECT_NEAR(p50, loop.tick_ms, 1e-6);
    }

    // A tick slower than a refresh: every present waits for the second refresh,
    // which still paces the game; the waits shrink to none.
    Loop heavy(true, 60);
    heavy.tick_ms = 20;
    heavy.frames(300);
    EXPECT_FALSE(heavy.pacer.pacing);
    EXPECT_NEAR(heavy.shortest_interval(PACING_WINDOW, heavy.shown.size()), 2 * heavy.display.refresh_ms, 1e-6);
    EXPECT_NEAR(heavy.longest_interval(PACING_WINDOW, heavy.shown.size()), 2 * heavy.display.refresh_ms, 1e-6);
}

TEST(FramePacing, AMissedRefreshShortensTheWaitAtOnce) {
    Loop loop(true, 60);
    loop.frames(200);
    ASSERT_EQ(loop.pacer.missed, 0);
    const double age_before = loop.input_age(loop.shown.size() - 2);
    loop.tick_ms = 6;  // one slow pass: it starts as late as the quick ones and misses its refresh
    loop.frame();
    loop.tick_ms = 1.5;
    EXPECT_EQ(loop.pacer.missed, 1);
    EXPECT_NEAR(loop.interval(loop.shown.size() - 2), 2 * loop.display.refresh_ms, 1e-6);
    // The very next pass starts earlier by the boost, and makes its refresh.
    loop.frame();
    EXPECT_NEAR(loop.input_age(loop.shown.size() - 1), age_before + MISS_BOOST_MS, 1e-6);
    loop.frames(100);
    EXPECT_EQ(loop.pacer.missed, 1);
    EXPECT_NEAR(loop.longest_interval(loop.shown.size() - 100, loop.shown.size()), loop.display.refresh_ms, 1e-6);

    // Passes that stay slower than the learned margin: a few misses, then the
    // boost and the margin learned from them keep every refresh.
    loop.tick_ms = 5;
    loop.frames(600);
    const int missed = loop.pacer.missed;
    EXPECT_LE(missed, 1 + 4);
    loop.frames(600);
    EXPECT_EQ(loop.pacer.missed, missed);
    EXPECT_NEAR(loop.pacer.margin_ms, 5 + MARGIN_SAFETY_MS, 1e-6);
    EXPECT_NEAR(loop.longest_interval(loop.shown.size() - 600, loop.shown.size()), loop.display.refresh_ms, 1e-6);
}

TEST(FramePacing, PresentsThatReturnAtOnceArePacedAtTheRefreshRateWithItsFraction) {
    struct Case {
        int reported_hz;
        double pass_ms;
    };
    const Case cases[] = {{60, 1000.0 / 60},  {75, 1000.0 / 75}, {144, 2000.0 / 144}, {240, 2000.0 / 240},
                          {0, 1000.0 / 60}, {-5, 1000.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported_hz);
        // The renderer promised waits that never come.
        Loop loop(true, c.reported_hz);
        loop.display.presents_wait = false;
        loop.frames(3 * PACING_WINDOW + 600);
        // At 240 Hz a pass of two refreshes is the shortest pass there is,
        // which keeps the pace before the back end needs to.
        if (c.reported_hz != 240) {
            EXPECT_TRUE(loop.pacer.pacing);
        }
        // From the third window on, one present a pass, never faster.
        const std::size_t from = 3 * PACING_WINDOW;
        EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), c.pass_ms, 1e-6);
        EXPECT_NEAR(loop.longest_interval(from, loop.shown.size()), c.pass_ms, 1e-6);
        // The fraction is kept: 600 frames take 600 passes, not 600 whole milliseconds each.
        EXPECT_NEAR(loop.shown.back() - loop.shown[from], 599 * c.pass_ms, 1e-6);
        EXPECT_GE(loop.shortest_pass(0), 1000.0 / MAX_PASSES_PER_SECOND - 0.01);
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

    loop.display.presents_wait = false;  // minimised
    const std::size_t minimised = loop.shown.size();
    loop.frames(600);
    EXPECT_TRUE(loop.pacer.pacing);
    // Within three windows it paces, and never runs faster than 60 frames a second after that.
    const std::size_t paced = minimised + 3 * PACING_WINDOW;
    EXPECT_NEAR(loop.shortest_interval(paced, loop.shown.size()), 1000.0 / 60, 1e-6);
    const double paced_seconds = (loop.shown.back() - loop.shown[paced]) / 1000;
    EXPECT_NEAR(static_cast<double>(loop.shown.size() - 1 - paced) / paced_seconds, 60, 0.01);
    // Before that, while it finds out, no pass is shorter than the rules need.
    EXPECT_GE(loop.shortest_pass(minimised), 1000.0 / MAX_PASSES_PER_SECOND - 1e-6);

    loop.display.presents_wait = true;  // restored
    const std::size_t restored = loop.shown.size();
    loop.frames(3000);
    EXPECT_FALSE(loop.pacer.pacing);
    // Never slower than the display once it settles (no frame skips a refresh),
    // and the input is read late again.
    const std::size_t settled = restored + 3 * PACING_WINDOW;
    EXPECT_LT(loop.longest_interval(settled, loop.shown.size()), 1.5 * loop.display.refresh_ms);
    std::vector<double> ages;
    for (std::size_t i = settled; i < loop.shown.size(); ++i) ages.push_back(loop.input_age(i));
    std::sort(ages.begin(), ages.end());
    EXPECT_LE(ages[ages.size() / 2], loop.pacer.margin_ms + 0.05);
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
    std::size_t from = loop.shown.size();
    loop.frames(20);
    EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), 1000.0 / 120, 1e-6);
    // Moved to a 240 Hz display: two refreshes a pass.
    set_refresh_rate(loop.pacer, 240);
    from = loop.shown.size();
    loop.frames(20);
    EXPECT_NEAR(loop.shortest_interval(from, loop.shown.size()), 2000.0 / 240, 1e-6);
}

}  // namespace
}  // namespace bm
