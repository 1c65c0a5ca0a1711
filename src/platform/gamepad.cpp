#include "platform/gamepad.h"

namespace bm {

namespace {

bool chord_held(const PadSnapshot& pads) { return pads.down(PadButton::Back) && pads.down(PadButton::Start); }

}  // namespace

void update_pad_chord(PadChord& chord, const PadSnapshot& pads, std::uint32_t now_ms) {
    if (!chord_held(pads)) {
        chord.since.reset();
    } else if (!chord.since) {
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
        case PadButton::Start: return pads.down(PadButton::Back) ? Key::Count : Key::Return;
        case PadButton::Back: return pads.down(PadButton::Start) ? Key::Count : Key::Space;
        case PadButton::Count: break;
    }
    return Key::Count;
}

}  // namespace bm
