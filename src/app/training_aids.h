// The training aids: hit boxes (F1), a state panel (F2), an input display (F3),
// a frozen game clock (F5) and, while frozen, one tick of 16 ms at a time (F6).
// They answer in training (the versus fight against the dummy) and, in a game
// started with --debug, on every screen. In online play, F4 switches the
// readout of the line (ping, input delay, rollbacks, ticks ahead) on every
// screen; --debug starts with it on.
//
// The overlays are drawn over the finished frame just before the flip and taken
// off again before the next tick draws, so the game itself never sees them: the
// back buffer the screens draw on is the game's own frame, and a shot or a
// screenshot of the presented picture shows the overlays that were on. A frozen
// stretch is invisible to the game: its ticks see the passes before the freeze,
// the steps of 16 ms, and then the passes after it. With
// none switched on nothing is drawn or copied, and with no function key pressed
// the game runs exactly as without the aids.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "adventure/debug_view.h"
#include "app/platform_layer.h"
#include "net/session.h"
#include "platform/surface.h"
#include "versus/debug_view.h"

namespace bm {

struct Game;

// The tick F6 advances the frozen game by.
inline constexpr std::uint32_t STEP_MS = 16;

// The game's clocks as the aids keep them: the platform's tick count less every
// millisecond spent frozen, and its calendar less every second. While frozen
// they stand still, and each step moves the tick count on by exactly the step.
class FrozenClock final : public PlatformLayer {
public:
    using PlatformLayer::PlatformLayer;

    std::uint32_t tick_count() override;
    std::int64_t calendar_time() override;

    bool frozen() const { return frozen_; }
    // Holds the tick count at `at` (and the calendar where it is now).
    void freeze(std::uint32_t at);
    void thaw();
    void step(std::uint32_t ms);

private:
    bool frozen_ = false;
    std::uint32_t frozen_at_ = 0;  // the game's clock while frozen
    std::uint32_t offset_ = 0;     // milliseconds spent frozen, less the steps
    std::int64_t frozen_calendar_ = 0;
    std::int64_t calendar_offset_ = 0;
};

// One entry of the input display: the game keys held together and for how many ticks.
struct InputRun {
    std::uint32_t keys = 0;  // bit k for Key k
    int ticks = 0;
};
inline constexpr std::size_t INPUT_RUNS_SHOWN = 14;

// The function keys, in the order the aids read them.
enum AidKey : int { AID_BOXES, AID_PANEL, AID_INPUTS, AID_FREEZE, AID_STEP, AID_READOUT, AID_KEY_COUNT };

struct TrainingAids {
    // The clock that freezes; without one (tests of the overlays alone) F5 and F6 do nothing.
    FrozenClock* clock = nullptr;
    bool debug = false;  // answer on every screen, not only in training

    bool boxes = false;
    bool panel = false;
    bool inputs = false;
    bool step_due = false;  // F6 was pressed while frozen: the next pass runs one tick
    std::array<bool, AID_KEY_COUNT> held{};  // function keys down on the last pass

    std::deque<InputRun> input_runs;  // newest first

    // Online play: the session the readout reads (none offline), and whether it shows.
    const net::NetSession* session = nullptr;
    bool readout = false;

    // A level tick of adventure mode runs this pass: the blows it records are this pass's.
    bool adventure_ticked = false;

    // The game's own frame while the overlays are drawn over it.
    SurfacePtr saved_frame;
    bool overlays_drawn = false;
};

// Whether the aids answer now: on every screen with --debug, else in the versus fight while training.
bool aids_active(const Game& game, const TrainingAids& aids);

// Start of a pass, before the screen's tick: takes the last overlays off the
// back buffer, reads the function keys and remembers what the overlays need
// of the tick. Returns false while the game is frozen, and on the
// passes that freeze and thaw it (no tick runs).
bool aids_before_tick(Game& game, TrainingAids& aids);
// After the tick (or in its place while frozen), before the flip: counts the
// input display and draws the overlays that are on over the frame.
void aids_after_tick(Game& game, TrainingAids& aids, bool ticked);

// The adventure debug view's boxes, with the blows landed this pass's tick
// when one ran.
inline AdventureBoxes adventure_boxes(const Game& game, const TrainingAids& aids) {
    return adventure_boxes(game, aids.adventure_ticked);
}

// The lines of the state panel: one block of lines per fighter (versus), or the
// hero's and the targeted enemy's (adventure), or the shell's on other screens.
PanelBlocks panel_blocks(Game& game);
// The input display's lines, newest first ("> A  12").
std::vector<std::string> input_lines(const TrainingAids& aids);

}  // namespace bm
