#include "platform/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {

double pass_ms(const FramePacer& pacer) { return pacer.refreshes * pacer.period_ms; }

// The wait of a pass that starts early: none when a pass is one refresh; on a
// faster display, until a little past the refresh before the one the pass
// aims at, so that its present cannot catch that one.
double early_wait_ms(const FramePacer& pacer) {
    return pacer.refreshes > 1 ? (pacer.refreshes - 1 + 0.1) * pacer.period_ms : 0.0;
}

// How much before its refresh a present must return to count as one that did not wait.
constexpr double EARLY_MS = 0.25;

void learn_margin(FramePacer& pacer) {
    if (pacer.poll_count < PACING_WINDOW) return;
    pacer.margin_ms = std::min(pass_ms(pacer), poll_to_present_ms(pacer, 0.99) + MARGIN_SAFETY_MS);
}

}  // namespace

double refresh_period_ms(int refresh_hz) {
    return 1000.0 / static_cast<double>(refresh_hz > 0 ? refresh_hz : DEFAULT_REFRESH_HZ);
}

int refreshes_per_pass(double period_ms) {
    if (!(period_ms > 0)) return 1;
    const double least = 1000.0 / MAX_PASSES_PER_SECOND;
    // A hair of tolerance: a 120 Hz refresh is one pass, not two.
    const int n = static_cast<int>(std::ceil(least / period_ms - 1e-6));
    return std::clamp(n, 1, MAX_PASSES_PER_SECOND);
}

FramePacer start_pacing(bool presents_wait, int refresh_hz, double now_ms) {
    FramePacer pacer;
    pacer.period_ms = refresh_period_ms(refresh_hz);
    pacer.refreshes = refreshes_per_pass(pacer.period_ms);
    pacer.pacing = !presents_wait;
    pacer.due_ms = now_ms;
    pacer.resumed_ms = now_ms;
    pacer.presented_ms = now_ms;
    return pacer;
}

void set_refresh_rate(FramePacer& pacer, int refresh_hz) {
    const double period = refresh_period_ms(refresh_hz);
    if (period == pacer.period_ms) return;
    pacer.period_ms = period;
    pacer.refreshes = refreshes_per_pass(period);
    pacer.margin_ms = std::min(pacer.margin_ms, pass_ms(pacer));
}

double poll_to_present_ms(const FramePacer& pacer, double share) {
    if (pacer.poll_count == 0) return 0;
    std::array<double, POLL_SAMPLES> sorted = pacer.poll_ms;
    const auto n = static_cast<std::size_t>(pacer.poll_count);
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    const double at = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(n));
    const std::size_t i = at < 1 ? 0 : static_cast<std::size_t>(at) - 1;
    return sorted[std::min(i, n - 1)];
}

namespace {
double paced_after_present(FramePacer& pacer, double handed_ms, double now_ms);
}  // namespace

// Whatever the presents do, a pass lasts at least 1/MAX_PASSES_PER_SECOND of a
// second from the start of the one before.
double after_present(FramePacer& pacer, double handed_ms, double now_ms) {
    const double started = pacer.resumed_ms;
    return std::max(paced_after_present(pacer, handed_ms, now_ms), started + 1000.0 / MAX_PASSES_PER_SECOND);
}

namespace {

double paced_after_present(FramePacer& pacer, double handed_ms, double now_ms) {
    // The poll-to-present time of this frame: its pass started when our wait ended.
    const double poll = handed_ms - pacer.resumed_ms;
    if (poll >= 0) {
        pacer.poll_ms[static_cast<std::size_t>(pacer.poll_next)] = poll;
        pacer.poll_next = (pacer.poll_next + 1) % POLL_SAMPLES;
        pacer.poll_count = std::min(pacer.poll_count + 1, POLL_SAMPLES);
    }
    // How long the frame took on its own: a present that waits for the display
    // makes that up to a whole refresh (or more, for a slow frame).
    const double own_ms = now_ms - pacer.resumed_ms;
    const bool quick = own_ms < WAITED_SHARE * pacer.period_ms;
    const double aimed = pacer.presented_ms + pass_ms(pacer);
    const bool first = pacer.poll_count <= 1;
    pacer.presented_ms = now_ms;
    ++pacer.window_frames;
    const bool window_ends = pacer.window_frames >= PACING_WINDOW;
    if (window_ends) learn_margin(pacer);

    if (pacer.pacing) {
        if (quick) ++pacer.quick_frames;
        if (window_ends) {
            // Most frames of the window waited: the presents pace the game again.
            pacer.pacing = 2 * pacer.quick_frames > pacer.window_frames;
            pacer.window_frames = 0;
            pacer.quick_frames = 0;
            pacer.boost_ms = 0;
        }
        if (pacer.pacing) {
            double next = pacer.due_ms + pass_ms(pacer);
            if (next < now_ms) next = now_ms;  // late: no wait, and no hurry afterwards
            pacer.due_ms = next;
            return next;
        }
        return now_ms + early_wait_ms(pacer);
    }

    // Presents wait for the display. One that returned clearly before the
    // refresh it was handed over for did not wait; most of a window like that
    // and from then on the back end paces. (One that returns at about that
    // refresh without waiting keeps the pace about right all the same.)
    if (!first && now_ms < aimed - std::max(EARLY_MS, 0.02 * pacer.period_ms)) ++pacer.quick_frames;
    if (window_ends) {
        const bool pace = 2 * pacer.quick_frames > pacer.window_frames;
        pacer.window_frames = 0;
        pacer.quick_frames = 0;
        if (pace) {
            pacer.pacing = true;
            pacer.boost_ms = 0;
            pacer.due_ms = now_ms + pass_ms(pacer);
            return pacer.due_ms;
        }
    }
    if (!first && now_ms > aimed + 0.5 * pacer.period_ms) {
        ++pacer.missed;
        pacer.boost_ms = std::min(pass_ms(pacer), pacer.boost_ms + MISS_BOOST_MS);
    } else {
        pacer.boost_ms *= BOOST_KEPT;
    }
    const double early = early_wait_ms(pacer);
    if (pacer.margin_ms <= 0) return now_ms + early;
    return now_ms + std::max(early, pass_ms(pacer) - pacer.margin_ms - pacer.boost_ms);
}

}  // namespace

void after_wait(FramePacer& pacer, double now_ms) { pacer.resumed_ms = now_ms; }

}  // namespace bm
