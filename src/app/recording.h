// Recordings: a run of the game written down as a headless script (see
// README.md), which brassmoth-headless replays to the same screens, random
// numbers and frames, and which the game itself replays in its window. A
// player's bug report is the recorded file.
//
// The recorder is a layer over the platform the game runs on. It reads the
// clock, the calendar and the keys once a pass, as the headless platform gives
// them, and writes per pass the keys that changed, the message the pass took
// from outside the game and the milliseconds the clock moved on by at its flip
// (two numbers for a pass that also shows a frame of its own, like "LOADING"):
//
//   # brassmoth recording
//   start-tick 4711230
//   start-time 1766064000
//   hold Return
//   hold P2-Left
//   take mouse 512 300
//   pass 16
//   release Return
//   pass 17
//
// The game reads its clock when it likes, so while recording every read in a
// pass gives the tick of that pass's start or its last flip (as headless runs
// always do), and the calendar counts whole seconds on from the last start-time
// line (a new one only when the real calendar has gone more than a second
// away from it). The last line is `end`: a file without it was cut short.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform_layer.h"
#include "app/script.h"

namespace bm {

struct Game;
struct GameOptions;
struct OnlinePlay;

class Recorder final : public PlatformLayer {
public:
    // Starts the script with the clock's tick now; the calendar time follows on the first pass.
    Recorder(Platform& below, std::ostream& out);

    // A line of its own at this point of the script (a comment, `debug`, a shot of the runner's).
    void note(std::string_view line);
    // The end of the run: `closing` (lines checking the final state), the
    // last pass if the game ended on one that it did not finish, then `end`.
    void finish(std::string_view closing = {});

    std::uint32_t tick_count() override { return tick_; }
    std::int64_t calendar_time() override;
    bool key_down(Key key) override;
    bool second_player_key_down(Key key) override;
    bool take_message(Message& message) override;
    void post_message(Message::Type type) override;
    void flip() override;

private:
    void begin_pass();
    void end_pass();

    std::ostream& out_;
    std::uint32_t tick_ = 0;
    std::uint64_t elapsed_ = 0;  // milliseconds since the start, as a replay counts them
    std::optional<std::int64_t> calendar_base_;  // what the last start-time line said
    std::vector<std::uint32_t> flips_;           // the milliseconds of this pass's flips so far
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> second_keys_{};  // written as P2-NAME
    bool in_pass_ = false;
    int posted_quits_ = 0;     // quit messages the game posted that are still queued
    int posted_destroys_ = 0;  // the same for destroy messages
    bool finished_ = false;
};

// The lines that check a finished run's state in its replay: `expect NAME == VALUE`
// for the shell's, both modes' and the random generator's main values.
std::string final_checks(const Game& game);

// What the command line asks of a run beyond the game itself.
struct RunRequest {
    bool debug = false;        // the training aids on every screen
    std::string record_file;   // write the run to this file as a script
    std::string replay_file;   // replay this script in the window instead of the keyboard
    std::string script_file;   // the script the headless runner runs (never recorded over)
};
// The files of a request, opened and read before any window opens.
struct PreparedRun {
    bool debug = false;
    std::string record_file;
    std::unique_ptr<std::ofstream> record;
    std::optional<std::string> replay;  // the replay's text, read through once and found usable
    std::string replay_file;
    std::uint32_t replay_start_tick = 100000;
    bool replay_cut_short = false;      // a recording without its end line
    bool replay_modern = false;         // the replay has a `modern` line: it plays with the modern feel
};
// Opens the record file (refusing one that exists and is not a recording,
// that is not a plain file, a link to nothing, or the file being replayed or
// run: `script_file`, when given, is the script the headless runner runs) and
// reads the replay (refusing one that does not read, is larger than
// MAX_SCRIPT_BYTES, is not a script, or asks for what the window cannot do).
// On false, `why` says what is wrong in a line for a person.
bool prepare_run(const RunRequest& request, PreparedRun& run, std::string& why);
// The game on the platform as the run asks (recording, replaying or neither),
// with the training aids and the player's options; with `online`, the game
// starts on the online screen (app/online.h). Returns the exit status.
int run_prepared(Platform& platform, PreparedRun& run, const GameOptions& options, OnlinePlay* online = nullptr);

}  // namespace bm
