// Frame pacing of the real back end: when each pass of the main loop starts,
// that is when it reads the input it acts on.
//
// A present that waits for the display shows the frame at the next refresh.
// A pass that began right after the last present would read its input a whole
// refresh before that frame is shown, although reading, ticking, drawing and
// handing the frame over take a few milliseconds. So after each present the
// back end waits until shortly before the next refresh is due (the refresh
// minus a margin learned from this machine's own poll-to-present times: their
// 99th percentile plus MARGIN_SAFETY_MS), and the pass starts then. A frame
// that misses its refresh shortens the waits at once (MISS_BOOST_MS, fading
// again), so that one slow pass does not make the next ones late too.
//
// A present that does not wait (a minimised or hidden window, a compositor
// that stops waiting, presents asked not to wait) would let the loop run as
// fast as it can; then the back end waits between presents itself, to the
// display's rate. Which of the two holds is looked at anew every window of
// frames: a waiting present returns at the refresh its frame was handed over
// for, one that does not wait returns before it; and while the back end paces,
// a frame whose present took most of a refresh waited.
//
// On a display faster than MAX_PASSES_PER_SECOND a pass spans two refreshes or
// more (refreshes_per_pass): the game's rules count motion in whole
// milliseconds, and a walk step only counts on passes of 7 ms or more.
//
// Times are milliseconds as doubles, from any steady clock: the fraction of a
// millisecond counts (a refresh at 60 Hz is 16.667 ms, not 16 or 17). The
// order of a pass never changes (input, tick, draw, present); only when within
// a refresh it starts.
#pragma once

#include <array>

namespace bm {

// Frames that one decision looks at: half a second at 60 Hz.
inline constexpr int PACING_WINDOW = 30;
// A frame that on its own (its work and its present, without any wait of ours)
// took less than this share of a refresh did not wait for the display.
inline constexpr double WAITED_SHARE = 0.75;
// The refresh rate taken when the display does not say.
inline constexpr int DEFAULT_REFRESH_HZ = 60;
// The most passes a second: a pass lasts at least 8.3 ms.
inline constexpr int MAX_PASSES_PER_SECOND = 120;
// Added to the 99th percentile of the poll-to-present times to make the margin.
inline constexpr double MARGIN_SAFETY_MS = 1.5;
// Poll-to-present times kept for the percentile: the last four seconds at 60 Hz.
inline constexpr int POLL_SAMPLES = 240;
// A missed refresh takes this much more off the waits at once (at most the
// whole wait); each frame that makes its refresh gives back a share of it.
inline constexpr double MISS_BOOST_MS = 4.0;
inline constexpr double BOOST_KEPT = 0.97;

struct FramePacer {
    double period_ms = 1000.0 / DEFAULT_REFRESH_HZ;  // one refresh of the display
    int refreshes = 1;        // refreshes a pass spans
    bool pacing = false;      // the back end waits between presents
    double due_ms = 0;        // while pacing: when the last present was due
    double resumed_ms = 0;    // when the frame now ending began (read its input): the end of the last wait
    double presented_ms = 0;  // when the last present returned
    int window_frames = 0;    // frames measured in the current window
    int quick_frames = 0;     // of those, the ones that did not wait for the display
    // The poll-to-present times: from the start of a pass to its frame being
    // handed to the display, in a ring.
    std::array<double, POLL_SAMPLES> poll_ms{};
    int poll_count = 0;
    int poll_next = 0;
    double margin_ms = 0;     // the waits end this long before a refresh is due; 0 until learned
    double boost_ms = 0;      // taken off the waits after a missed refresh
    int missed = 0;           // refreshes missed since the start
};

// One refresh in milliseconds for a rate in Hz; 60 Hz when the rate is unknown (0 or less).
double refresh_period_ms(int refresh_hz);

// How many refreshes of this length a pass spans: the fewest that make at
// least 1/MAX_PASSES_PER_SECOND of a second (1 for refreshes of 8.3 ms or more).
int refreshes_per_pass(double period_ms);

// A pacer for a display that refreshes at refresh_hz, starting at now_ms. It
// starts out trusting the renderer: presents_wait says whether it promised to
// wait for the display.
FramePacer start_pacing(bool presents_wait, int refresh_hz, double now_ms);

// The display's rate, when it may have changed (the window moved to another display).
void set_refresh_rate(FramePacer& pacer, int refresh_hz);

// Right after a present has returned at now_ms, the frame having been handed
// to the display at handed_ms: until when to wait before the next pass starts
// (now_ms or earlier: no wait). A frame that comes late is not made up for by
// the next ones; the count of refreshes starts again from it.
double after_present(FramePacer& pacer, double handed_ms, double now_ms);

// When the wait asked for has ended (or at once, when none was asked for): the next pass starts.
void after_wait(FramePacer& pacer, double now_ms);

// The poll-to-present time at the given share (0.5: median, 0.99: 99th
// percentile) of the kept samples; 0 with none.
double poll_to_present_ms(const FramePacer& pacer, double share);

}  // namespace bm
