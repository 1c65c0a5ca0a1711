// Gamepads as the game sees them: a few buttons and the left stick turned into
// the keys the screens already poll, so every screen works with a pad without
// knowing it is there.
//
//   d-pad, left stick     arrows
//   A, B, X, Y            A, S, Q, D
//   Start                 Enter
//   Back                  Space
//   Back + Start, 1 s     Escape (held together for a second: quits, like Escape)
//
// This part knows no SDL: the real back end reads its pads into a PadSnapshot
// and asks here which keys that gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace bm {

enum class PadButton { South, East, West, North, Back, Start, Up, Down, Left, Right, Count };
inline constexpr std::size_t PAD_BUTTON_COUNT = static_cast<std::size_t>(PadButton::Count);

// How far the stick must lean (of 32767) to count as an arrow.
inline constexpr int PAD_STICK_THRESHOLD = 16000;
// How long Back and Start must be held together to quit.
inline constexpr std::uint32_t PAD_QUIT_HOLD_MS = 1000;

// The buttons held on all connected pads together, and the left stick that
// leans furthest on each axis (negative: left and up).
struct PadSnapshot {
    std::array<bool, PAD_BUTTON_COUNT> held{};
    int stick_x = 0;
    int stick_y = 0;

    bool down(PadButton button) const { return held[static_cast<std::size_t>(button)]; }
};

// When Back and Start were first seen held together; empty while they are not.
struct PadChord {
    std::optional<std::uint32_t> since;
};

// Notes whether Back and Start are held together at `now_ms` (milliseconds of
// any clock that only moves forward, wrapping at 32 bits).
void update_pad_chord(PadChord& chord, const PadSnapshot& pads, std::uint32_t now_ms);

// Whether the pads give the key down, after update_pad_chord for the same
// moment. While Back and Start are held together they give neither Space nor
// Enter, and Escape once the chord has been held PAD_QUIT_HOLD_MS.
bool pad_key_down(const PadSnapshot& pads, const PadChord& chord, Key key, std::uint32_t now_ms);

// The key one button gives on its own (Key::Count for none), for a press that
// comes and goes between two polls: Back and Start give theirs only while the
// other one is not held.
Key pad_button_key(PadButton button, const PadSnapshot& pads);

// Which pad plays for which player. Every pad plays for the first player until
// a second player takes one: while the versus fighter select lets a second
// player join, Start on a pad that is not the first player's joins with that
// pad, which then plays for the second player alone until they have left and
// the game no longer waits for them. The first player's pad is the one whose
// button they pressed last; none once they press one of their keyboard keys,
// so one player at the keyboard and a friend with the only pad can play.
inline constexpr int NO_PAD = -1;
struct PadSeats {
    int first = NO_PAD;   // the pad the first player pressed last
    int second = NO_PAD;  // the second player's pad
};
// What a button that went down on `pad` does.
struct SeatPress {
    int player = 0;     // 0 the first player's, 1 the second's
    bool join = false;  // the Start that took the pad for the second player
};
SeatPress seat_press(PadSeats& seats, int pad, PadButton button, bool join_open);
// The first player pressed one of their keyboard keys.
void seat_keyboard(PadSeats& seats);
// After each tick: whether a second player may join now and whether one is in.
// A pad stays the second player's while they are in, or may join again.
void seat_players(PadSeats& seats, bool join_open, bool second_joined);
// A pad went away.
void seat_pad_gone(PadSeats& seats, int pad);

// The extra mappings of a gamecontrollerdb.txt (SDL's format: one pad a line,
// "GUID,name,a:b0,b:b1,...,platform:Linux,"). SDL's own list of every known pad
// is about half a megabyte; a file past this is not one.
inline constexpr std::size_t MAX_CONTROLLER_MAPPINGS_FILE = std::size_t{4} << 20;

// The lines that are for `platform` (as SDL names it: "Linux"), by their GUID
// in lower case; a later line for the same GUID wins. Comments, blank lines,
// lines for other platforms or without one, and lines that do not start with
// a GUID are left out. One pass over the text.
std::map<std::string, std::string, std::less<>> read_controller_mappings(std::string_view text,
                                                                         std::string_view platform);

// The mapping for a pad's GUID (as SDL writes it, 32 hex digits): the line for
// exactly that GUID, else one whose name checksum (digits 4 to 7) is 0000, which
// SDL takes for any name. Empty when there is none.
std::string mapping_for_guid(const std::map<std::string, std::string, std::less<>>& mappings, std::string_view guid);

}  // namespace bm
