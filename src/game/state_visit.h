// The values of the game's state records in one fixed order, for the checksums
// and for naming the first value two states differ in. A visitor is called as
// visitor(name, value) for every number (int, unsigned, float, bytes and bools
// as numbers); `name` is a dotted path with indices, as the script runner
// names the value.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <xxhash.h>

#include "game/adventure_state.h"
#include "game/versus_state.h"
#include "sprites/actor.h"

namespace bm::state_visit {

template <class V>
void actor(V& v, const std::string& prefix, const Actor& a) {
    v(prefix + "x", a.x);
    v(prefix + "y", a.y);
    v(prefix + "dir_x", a.dir_x);
    v(prefix + "dir_y", a.dir_y);
    v(prefix + "speed", a.speed);
    v(prefix + "frame_cursor", a.frame_cursor);
    v(prefix + "anim", a.anim);
    v(prefix + "animate", a.animate);
    v(prefix + "use_gravity", a.use_gravity);
    v(prefix + "frame", a.frame);
    v(prefix + "frame_tick", a.frame_tick);
    v(prefix + "knockback_ticks", a.knockback_ticks);
    v(prefix + "airborne", a.airborne);
    v(prefix + "gravity_tick", a.gravity_tick);
    v(prefix + "gravity", a.gravity);
    v(prefix + "facing", a.facing);
    v(prefix + "health", a.health);
    v(prefix + "state", a.state);
    v(prefix + "oldest_state", a.oldest_state);
    v(prefix + "older_state", a.older_state);
    v(prefix + "prev_state", a.prev_state);
    v(prefix + "has_sprites", static_cast<std::uint8_t>(a.sprites != nullptr));
}

template <class V>
void versus(V& v, const VersusState& s) {
    v("training", s.training);
    const FighterSelectState& f = s.fighter_select;
    v("fighter_cursor", f.fighter_cursor);
    v("fighter_select_loaded", f.fighter_select_loaded);
    v("left_latch", f.left_latch);
    v("right_latch", f.right_latch);
    actor(v, "flame.", f.flame);
    actor(v, "first_face.", f.first_face);
    actor(v, "second_face.", f.second_face);
    actor(v, "third_face.", f.third_face);
    actor(v, "portrait.", f.portrait);
    const StageSelectState& st = s.stage_select;
    v("stage_cursor", st.stage_cursor);
    v("stage_key_tick", st.stage_key_tick);
    actor(v, "stage_picture.0.", st.temple);
    actor(v, "stage_picture.1.", st.island);
    actor(v, "stage_picture.2.", st.forest);
    v("stage", s.stage);
    v("scenery.count", s.scenery.count);
    for (std::size_t i = 0; i < s.scenery.actors.size(); ++i) {
        actor(v, "scenery." + std::to_string(i) + ".", s.scenery.actors[i]);
    }
    v("round_number", s.round_number);
    v("fighting", s.fighting);
    v("pause_tick", s.pause_tick);
    v("intro_pending", s.intro_pending);
    v("intro_count", s.intro_count);
    v("intro_tick", s.intro_tick);
    v("result_first", s.result_first);
    v("result_start_tick", s.result_start_tick);
    v("intro_banner_loaded", s.intro_banner_loaded);
    v("result_banners_loaded", s.result_banners_loaded);
    v("laying_tick", s.laying_tick);
    v("punched_tick", s.punched_tick);
    v("cpu_plan", s.cpu_plan);
    v("cpu_last_command", s.cpu_last_command);
    v("fighter_distance", s.fighter_distance);
    actor(v, "opponent.", s.opponent);
    actor(v, "health_bar.", s.health_bar);
    actor(v, "pause_menu.", s.pause_menu);
    actor(v, "menu_cursor.", s.menu_cursor);
}

// Feeds every value's bytes, little-endian, into one buffer and hashes it.
class Hasher {
public:
    template <class T>
    void operator()(const std::string&, T value) {
        add(value);
    }
    template <class T>
    void operator()(const char*, T value) {
        add(value);
    }
    std::uint64_t digest() const { return XXH3_64bits(bytes_.data(), bytes_.size()); }

private:
    template <class T>
    void add(T value) {
        static_assert(std::is_arithmetic_v<T>);
        std::uint64_t bits = 0;
        if constexpr (std::is_same_v<T, float>) {
            std::uint32_t b;
            std::memcpy(&b, &value, sizeof b);
            bits = b;
        } else if constexpr (std::is_same_v<T, bool>) {
            bits = value ? 1 : 0;
        } else {
            bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    std::vector<unsigned char> bytes_;
};

}  // namespace bm::state_visit
