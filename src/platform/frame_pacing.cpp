#include "platform/frame_pacing.h"

namespace bm {

double refresh_period_ms(int refresh_hz) {
    return 1000.0 / static_cast<double>(refresh_hz > 0 ? refresh_hz : DEFAULT_REFRESH_HZ);
}

FramePacer start_pacing(bool presents_wait, int refresh_hz, double now_ms) {
    FramePacer pacer;
    pacer.period_ms = refresh_period_ms(refresh_hz);
    pacer.pacing = !presents_wait;
    pacer.due_ms = now_ms;
    pacer.resumed_ms = now_ms;
    return pacer;
}

void set_refresh_rate(FramePacer& pacer, int refresh_hz) { pacer.period_ms = refresh_period_ms(refresh_hz); }

double after_present(FramePacer& pacer, double now_ms) {
    // How long the frame took on its own: a present that waits for the display
    // makes that a whole refresh (or more, for a slow frame).
    const double own_ms = now_ms - pacer.resumed_ms;
    ++pacer.window_frames;
    if (own_ms < WAITED_SHARE * pacer.period_ms) ++pacer.quick_frames;
    if (pacer.window_frames >= PACING_WINDOW) {
        // Most frames of the window did not wait: the presents do not pace the game.
        const bool pace = 2 * pacer.quick_frames > pacer.window_frames;
        if (pace && !pacer.pacing) pacer.due_ms = now_ms;
        pacer.pacing = pace;
        pacer.window_frames = 0;
        pacer.quick_frames = 0;
    }
    if (!pacer.pacing) {
        pacer.due_ms = now_ms;
        return now_ms;
    }
    double next = pacer.due_ms + pacer.period_ms;
    if (next < now_ms) next = now_ms;  // late: no wait, and no hurry afterwards
    pacer.due_ms = next;
    return next;
}

void after_wait(FramePacer& pacer, double now_ms) { pacer.resumed_ms = now_ms; }

}  // namespace bm
