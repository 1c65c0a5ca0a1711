/*
 * Turns the state of a game pad into the game's keys, finds controller mappings by GUID and
 * decides which of two seats a pad's press belongs to. Held keys come from a snapshot plus the
 * start time of the Back and Start chord, so update_pad_chord has to see each snapshot before
 * pad_key_down is asked about Escape. Single presses go through pad_button_key, which keeps no
 * state. Mapping keys are lower-cased both when read and when looked up, so the case of a GUID
 * does not matter.
 */
#include "platform/gamepad.h"

#include <algorithm>
#include <cctype>

namespace bm {

namespace {

bool chord_held(const PadSnapshot& pads) { return pads.down(PadButton::Back) && pads.down(PadButton::Start); }

}  // namespace

void update_pad_chord(PadChord& chord, const PadSnapshot& pads, std::uint32_t now_ms) {
    if (!chord_held(pads)) {
        // Letting go of either button forgets the start, so a new hold counts from zero.
        chord.since.reset();
    } else if (!chord.since) {
        // Set only on the first update that sees both buttons; later updates must leave it alone
        // or the hold time would never grow.
        chord.since = now_ms;
    }
}

bool pad_key_down(const PadSnapshot& pads, const PadChord& chord, Key key, std::uint32_t now_ms) {
    const bool chord_now = chord_held(pads);
    switch (key) {
        case Key::Up: return pads.down(PadButton::Up) || pads.stick_y <= -PAD_STICK_THRESHOLD;
        case Key::Down: return pads.down(PadButton::Down) || pads.stick_y >= PAD_STICK_THRESHOLD;
        case Key::Left: return pads.down(PadButton::Left) || pads.stick_x <= -PAD_STICK_THRESHOLD;
        case Key::Right: return pads.down(PadButton::Right) || pads.stick_x >= PAD_STICK_THRESHOLD;
        case Key::A: return pads.down(PadButton::South);
        case Key::S: return pads.down(PadButton::East);
        case Key::Q: return pads.down(PadButton::West);
        case Key::D: return pads.down(PadButton::North);
        // Start and Back give their own keys only when held alone, so holding both to quit does
        // not also press Return and Space.
        case Key::Return: return pads.down(PadButton::Start) && !chord_now;
        case Key::Space: return pads.down(PadButton::Back) && !chord_now;
        case Key::Escape:
            // Unsigned difference: right across the clock's wrap.
            return chord_now && chord.since && now_ms - *chord.since >= PAD_QUIT_HOLD_MS;
        case Key::G:
        case Key::F1:
        case Key::F2:
        case Key::F3:
        case Key::F5:
        case Key::F6:
        case Key::F4:
        case Key::Count: break;
    }
    return false;
}

Key pad_button_key(PadButton button, const PadSnapshot& pads) {
    switch (button) {
        case PadButton::South: return Key::A;
        case PadButton::East: return Key::S;
        case PadButton::West: return Key::Q;
        case PadButton::North: return Key::D;
        case PadButton::Up: return Key::Up;
        case PadButton::Down: return Key::Down;
        case PadButton::Left: return Key::Left;
        case PadButton::Right: return Key::Right;
        // With the other half of the chord already down this press completes the chord, and
        // Key::Count stands for no key.
        case PadButton::Start: return pads.down(PadButton::Back) ? Key::Count : Key::Return;
        case PadButton::Back: return pads.down(PadButton::Start) ? Key::Count : Key::Space;
        case PadButton::Count: break;
    }
    return Key::Count;
}

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_guid(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::map<std::string, std::string, std::less<>> read_controller_mappings(std::string_view text,
                                                                         std::string_view platform) {
    constexpr std::string_view FIELD = "platform:";
    const std::string wanted = lower_ascii(platform);
    std::map<std::string, std::string, std::less<>> mappings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop for
        // ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        // A zero byte would end the line early for any reader that takes it as a C string.
        if (line.empty() || line.front() == '#' || line.find('\0') != std::string_view::npos) continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || !is_guid(line.substr(0, comma))) continue;
        // The platform field, as SDL reads it: up to its comma.
        const std::size_t at = line.find(FIELD);
        if (at == std::string_view::npos) continue;
        const std::size_t value = at + FIELD.size();
        const std::size_t value_end = line.find(',', value);
        // A platform value with no comma after it is dropped, even at the end of the line.
        if (value_end == std::string_view::npos || lower_ascii(line.substr(value, value_end - value)) != wanted) continue;
        // For a repeated GUID the later line wins; the line itself keeps its original case.
        mappings.insert_or_assign(lower_ascii(line.substr(0, comma)), std::string(line));
    }
    return mappings;
}

std::string mapping_for_guid(const std::map<std::string, std::string, std::less<>>& mappings, std::string_view guid) {
    std::string key = lower_ascii(guid);
    if (const auto exact = mappings.find(key); exact != mappings.end()) return exact->second;
    if (key.size() != 32) return {};
    // Characters 4 to 7 hold SDL's checksum of the device name. Zeroed, 0300abcd5e04... becomes
    // 030000005e04..., which finds a mapping written for any name. The length test above keeps the
    // replace in range.
    key.replace(4, 4, "0000");
    if (const auto any_name = mappings.find(key); any_name != mappings.end()) return any_name->second;
    return {};
}

// The second seat's pad is tested first, so its presses never move it to seat 0. With first = 0
// and joining open, Start on pad 1 gives {1, true}; with joining closed the same press makes pad 1
// the first seat's pad and gives {0, false}.
SeatPress seat_press(PadSeats& seats, int pad, PadButton button, bool join_open) {
    if (pad == seats.second && pad != NO_PAD) return {1, false};
    if (join_open && button == PadButton::Start && pad != seats.first) {
        seats.second = pad;
        return {1, true};
    }
    seats.first = pad;
    return {0, false};
}

void seat_keyboard(PadSeats& seats) { seats.first = NO_PAD; }

// The second seat keeps its pad while joining is open or the player has joined; once neither
// holds, that pad's next press counts for the first seat.
void seat_players(PadSeats& seats, bool join_open, bool second_joined) {
    if (!join_open && !second_joined) seats.second = NO_PAD;
}

void seat_pad_gone(PadSeats& seats, int pad) {
    if (seats.first == pad) seats.first = NO_PAD;
    if (seats.second == pad) seats.second = NO_PAD;
}

}  // namespace bm
