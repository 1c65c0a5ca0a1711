// Frame pacing of the real back end. A present that waits for the display
// paces the game by itself, one frame per refresh. One that does not (a
// minimised or hidden window, a compositor that stops waiting, presents asked
// not to wait) would let the main loop run as fast as it can, spinning a core
// and running the game faster; then the back end waits between presents
// itself, to the display's refresh rate. Which of the two holds is decided
// anew over every window of frames, so that the game follows when presents
// stop waiting or start waiting again.
//
// Times are milliseconds as doubles, from any steady clock: the fraction of a
// millisecond counts (a refresh at 60 Hz is 16.667 ms, not 16 or 17).
#pragma once

namespace bm {

// Frames that one decision looks at: half a second at 60 Hz.
inline constexpr int PACING_WINDOW = 30;
// A frame that on its own (its work and its present, without any wait of ours)
// took less than this share of a refresh did not wait for the display.
inline constexpr double WAITED_SHARE = 0.75;
// The refresh rate taken when the display does not say.
inline constexpr int DEFAULT_REFRESH_HZ = 60;

struct FramePacer {
    double period_ms = 1000.0 / DEFAULT_REFRESH_HZ;  // one refresh of the display
    bool pacing = false;      // the back end waits between presents
    double due_ms = 0;        // while pacing: when the last present was due
    double resumed_ms = 0;    // when the frame now ending began: the end of the last wait, or of the last present
    int window_frames = 0;    // frames measured in the current window
    int quick_frames = 0;     // of those, the ones that did not wait for the display
};

// One refresh in milliseconds for a rate in Hz; 60 Hz when the rate is unknown (0 or less).
double refresh_period_ms(int refresh_hz);

// A pacer for a display that refreshes at refresh_hz, starting at now_ms. It
// starts out trusting the renderer: presents_wait says whether it promised to
// wait for the display.
FramePacer start_pacing(bool presents_wait, int refresh_hz, double now_ms);

// The display's rate, when it may have changed (the window moved to another display).
void set_refresh_rate(FramePacer& pacer, int refresh_hz);

// Right after a present has returned at now_ms: until when to wait before the
// next frame begins (now_ms or earlier: no wait). A frame that comes late is
// not made up for by the next ones; the count of refreshes starts again from it.
double after_present(FramePacer& pacer, double now_ms);

// When the wait asked for has ended (or at once, when none was asked for).
void after_wait(FramePacer& pacer, double now_ms);

}  // namespace bm
