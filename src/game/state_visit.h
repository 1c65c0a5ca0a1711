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

// A visitor that reads no names (the checksum's) says so with NAMELESS and is
// handed empty ones: building every dotted name costs far more than hashing.
template <class V>
inline constexpr bool wants_names = !requires { V::NAMELESS; };

// Joins a prefix, which brings its own trailing dot, and a field: "player." and "x" give
// "player.x". V has to be named in the call, since no argument reveals it; for a nameless visitor
// the joining is not even compiled in.
template <class V>
std::string at(const std::string& prefix, const char* field) {
    if constexpr (wants_names<V>) {
        return prefix + field;
    } else {
        return std::string();
    }
}

// Used for every actor in both modes' records, so a line added, moved or dropped here changes the
// checksums of matches and levels alike.
template <class V>
void actor(V& v, const std::string& prefix, const Actor& a) {
    v(at<V>(prefix, "x"), a.x);
    v(at<V>(prefix, "y"), a.y);
    v(at<V>(prefix, "dir_x"), a.dir_x);
    v(at<V>(prefix, "dir_y"), a.dir_y);
    v(at<V>(prefix, "speed"), a.speed);
    v(at<V>(prefix, "frame_cursor"), a.frame_cursor);
    v(at<V>(prefix, "anim"), a.anim);
    v(at<V>(prefix, "animate"), a.animate);
    v(at<V>(prefix, "use_gravity"), a.use_gravity);
    v(at<V>(prefix, "frame"), a.frame);
    v(at<V>(prefix, "frame_tick"), a.frame_tick);
    v(at<V>(prefix, "knockback_ticks"), a.knockback_ticks);
    v(at<V>(prefix, "airborne"), a.airborne);
    v(at<V>(prefix, "gravity_tick"), a.gravity_tick);
    v(at<V>(prefix, "gravity"), a.gravity);
    v(at<V>(prefix, "facing"), a.facing);
    v(at<V>(prefix, "health"), a.health);
    v(at<V>(prefix, "state"), a.state);
    v(at<V>(prefix, "oldest_state"), a.oldest_state);
    v(at<V>(prefix, "older_state"), a.older_state);
    v(at<V>(prefix, "prev_state"), a.prev_state);
    // Becomes 1 or 0, so two actors with different sets but otherwise equal values give the same
    // checksum, and a listing shows no difference between them.
    v(at<V>(prefix, "has_sprites"), static_cast<std::uint8_t>(a.sprites != nullptr));
}

// The modern feel's values count only when it is on, so that a game without
// it sums to what it always did.
template <class V>
void feel(V& v, const std::string& prefix, const FeelState& f) {
    // Returns before "on" itself is visited, so with the feel off not a single byte or entry is
    // added.
    if (!f.on) return;
    v(prefix + "on", f.on);
    v(prefix + "hit_stop", f.hit_stop);
    v(prefix + "shake", f.shake);
    v(prefix + "frozen_ms", f.frozen_ms);
    v(prefix + "stop_clock", f.stop_clock);
    // The size of buffered bounds the loop for all three arrays, so buffered_tick and at_last must
    // be at least as long. The values are interleaved: buffered.0, buffered_tick.0, at_last.0,
    // then buffered.1.
    for (std::size_t i = 0; i < f.buffered.size(); ++i) {
        v(prefix + "buffered." + std::to_string(i), f.buffered[i]);
        v(prefix + "buffered_tick." + std::to_string(i), f.buffered_tick[i]);
        v(prefix + "at_last." + std::to_string(i), f.at_last[i]);
    }
}

// Visits versus mode's state in a fixed sequence with two optional parts, the two-player block and
// the feel's values. Everything else is visited whether or not the screen it belongs to is
// showing.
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
    // The second player's values count only in a game of two players, so that
    // a game of one sums to what it always did.
    if (s.players == 2) {
        v("players", s.players);
        v("opponent_character", s.opponent_character);
        v("paused_by", s.paused_by);
        v("p1_confirmed", f.p1_confirmed);
        v("p2_cursor", f.p2_cursor);
        v("p2_confirmed", f.p2_confirmed);
        v("p2_left_latch", f.p2_left_latch);
        v("p2_right_latch", f.p2_right_latch);
        v("p2_join_latch", f.p2_join_latch);
        v("p2_punched_tick", s.p2_punched_tick);
    }
    const StageSelectState& st = s.stage_select;
    v("stage_cursor", st.stage_cursor);
    v("stage_key_tick", st.stage_key_tick);
    // Three separate members take the indexed names 0 to 2, so their order here ties each index to
    // its picture.
    actor(v, "stage_picture.0.", st.temple);
    actor(v, "stage_picture.1.", st.island);
    actor(v, "stage_picture.2.", st.forest);
    v("stage", s.stage);
    v("scenery.count", s.scenery.count);
    // Runs over the whole array, not just up to scenery.count, so whatever an actor slot past the
    // count still holds goes into the checksum too.
    for (std::size_t i = 0; i < s.scenery.actors.size(); ++i) {
        actor(v, wants_names<V> ? "scenery." + std::to_string(i) + "." : std::string(), s.scenery.actors[i]);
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
    feel(v, "feel.", s.feel);
}

template <class V>
void enemy(V& v, const std::string& prefix, const Enemy& e) {
    actor(v, at<V>(prefix, "actor."), e.actor);
    // The cast hands the visitor a plain one-byte number; Hasher accepts arithmetic types only and
    // would not compile with an enum.
    v(at<V>(prefix, "kind"), static_cast<std::uint8_t>(e.kind));
    v(at<V>(prefix, "active"), e.active);
    v(at<V>(prefix, "decide_tick"), e.decide_tick);
    v(at<V>(prefix, "react_tick"), e.react_tick);
    v(at<V>(prefix, "down_tick"), e.down_tick);
    v(at<V>(prefix, "attack_tick"), e.attack_tick);
    v(at<V>(prefix, "hp"), e.hp);
    v(at<V>(prefix, "hp_max"), e.hp_max);
    v(at<V>(prefix, "name_len"), e.name_len);
    v(at<V>(prefix, "uid"), e.uid);
    v(at<V>(prefix, "sort_mark"), e.sort_mark);
    v(at<V>(prefix, "pair_mark"), e.pair_mark);
    v(at<V>(prefix, "attack_started"), e.attack_started);
    v(at<V>(prefix, "windup_ms"), e.windup_ms);
    v(at<V>(prefix, "damage"), e.damage);
    v(at<V>(prefix, "land_y"), e.land_y);
    // Takes every element of the name array, not just the first name_len, so what stands after the
    // name's end counts as well.
    for (std::size_t i = 0; i < e.name.size(); ++i)
        v(wants_names<V> ? prefix + "name." + std::to_string(i) : std::string(), e.name[i]);
}

template <class V>
void rect(V& v, const std::string& prefix, const Rect& r) {
    v(at<V>(prefix, "left"), r.left);
    v(at<V>(prefix, "top"), r.top);
    v(at<V>(prefix, "right"), r.right);
    v(at<V>(prefix, "bottom"), r.bottom);
}

// Visits adventure mode's state. Some names, such as "portrait." and "feel.", also occur in
// versus(); they don't clash, because a match record visits only that function and a level record
// only this one.
template <class V>
void adventure(V& v, const AdventureState& a) {
    v("level", a.level);
    v("lives", a.lives);
    v("jumps", a.jumps);
    v("points", a.points);
    v("level_loaded", a.level_loaded);
    v("hero_chosen", a.hero_chosen);
    v("ground_y", a.ground_y);
    v("enemy_count", a.enemy_count);
    // The size goes ahead of the elements, so lists of different lengths differ from this value
    // on, rather than one enemy's bytes lining up with the values that follow the list. The cast
    // fixes it at four bytes whatever the width of size_t.
    v("enemies.size", static_cast<std::uint32_t>(a.enemies.size()));
    for (std::size_t i = 0; i < a.enemies.size(); ++i)
        enemy(v, wants_names<V> ? "enemy." + std::to_string(i) + "." : std::string(), a.enemies[i]);
    v("section", a.section);
    v("last_section", a.last_section);
    v("wave_level", a.wave_level);
    v("hud_target", a.hud_target);
    // Tells whether the pickup's values follow. They are visited only when it is there, as an
    // empty optional must not be dereferenced.
    v("health_pickup.present", static_cast<std::uint8_t>(a.health_pickup.has_value()));
    if (a.health_pickup) enemy(v, "health_pickup.", *a.health_pickup);
    actor(v, "far_layer.", a.far_layer);
    rect(v, "scroll_rect.", a.scroll_rect);
    v("background_key.r", a.background_key.r);
    v("background_key.g", a.background_key.g);
    v("background_key.b", a.background_key.b);
    v("scroll_left", a.scroll_left);
    v("level_timer", a.level_timer);
    v("adventure_won", a.adventure_won);
    v("paused", a.paused);
    v("game_over_tick", a.game_over_tick);
    v("blows.size", static_cast<std::uint32_t>(a.blows.size()));
    for (std::size_t i = 0; i < a.blows.size(); ++i) {
        const LandedBlow& b = a.blows[i];
        // Built once for each blow and shared by its fields and both boxes: blow 0 gives names
        // such as "blow.0.enemy_box.left".
        const std::string prefix = wants_names<V> ? "blow." + std::to_string(i) + "." : std::string();
        v(at<V>(prefix, "enemy"), b.enemy);
        v(at<V>(prefix, "by_hero"), b.by_hero);
        v(at<V>(prefix, "box_test"), b.box_test);
        rect(v, at<V>(prefix, "enemy_box."), b.enemy_box);
        rect(v, at<V>(prefix, "hero_box."), b.hero_box);
    }
    v("combo_count", a.combo_count);
    v("last_hit_tick", a.last_hit_tick);
    v("attack_latch", a.attack_latch);
    v("jump_latch", a.jump_latch);
    v("super_latch", a.super_latch);
    v("pause_latch", a.pause_latch);
    v("jump_refill_tick", a.jump_refill_tick);
    v("hero_fall_tick", a.hero_fall_tick);
    v("hero_choice", a.hero_choice);
    v("select_loaded", a.select_loaded);
    for (std::size_t i = 0; i < a.select_slots.size(); ++i) {
        actor(v, wants_names<V> ? "select_slot." + std::to_string(i) + "." : std::string(), a.select_slots[i]);
    }
    actor(v, "portrait.", a.portrait);
    v("roll_y", a.roll_y);
    v("roll_stage", a.roll_stage);
    v("roll_latch", a.roll_latch);
    feel(v, "feel.", a.feel);
}

// Feeds every value's bytes, little-endian, into one buffer and hashes it.
class Hasher {
public:
    // Only the member's presence matters: wants_names tests that it exists, so setting it to false
    // would not bring the names back.
    static constexpr bool NAMELESS = true;
    template <class T>
    void operator()(const std::string&, T value) {
        add(value);
    }
    // Takes literal names as they are; with the string overload alone, each would first be made
    // into a std::string just to be ignored.
    template <class T>
    void operator()(const char*, T value) {
        add(value);
    }
    // Hashes all the bytes gathered so far in one go and leaves the buffer as it is, so it belongs
    // after the last value has been visited.
    std::uint64_t digest() const { return XXH3_64bits(bytes_.data(), bytes_.size()); }

private:
    template <class T>
    void add(T value) {
        // Stops a pointer, an enum or a whole struct at compile time, which keeps addresses and
        // padding out of the buffer.
        static_assert(std::is_arithmetic_v<T>);
        std::uint64_t bits = 0;
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, and
        // 0.0f and -0.0f count as different. A double matches no branch here and fails to compile
        // at make_unsigned_t.
        if constexpr (std::is_same_v<T, float>) {
            std::uint32_t b;
            std::memcpy(&b, &value, sizeof b);
            bits = b;
        } else if constexpr (std::is_same_v<T, bool>) {
            // A bool needs its own branch because make_unsigned_t does not allow it.
            bits = value ? 1 : 0;
        } else {
            // Negative numbers keep their two's complement bits at their own width: an int of -2
            // becomes 0xFFFFFFFE.
            bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
        }
        // Shifting takes the lowest byte first whatever the machine's byte order: an int of 258
        // adds 02 01 00 00. The type sets how many bytes go in, so widening or narrowing a field
        // changes the checksum even when its value stays the same.
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    // Values lie end to end with no names or separators, so order and width alone tell them apart.
    // Nothing empties it, so each checksum needs a fresh Hasher.
    std::vector<unsigned char> bytes_;
};

}  // namespace bm::state_visit
