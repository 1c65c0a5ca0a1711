// An actor: one moving, animating instance of a sprite set. Plain record,
// copied by value; it names its set by id and owns nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/drawing.h"
#include "sprites/sprite_set.h"

namespace bm {

// The facing byte: right-facing actors draw the first half of their set's
// frames, left-facing ones the mirrored second half.
inline constexpr std::uint8_t FACING_RIGHT = 0;
inline constexpr std::uint8_t FACING_LEFT = 1;

// An actor's health and fall-speed factor at construction: a fighter's or the
// hero's full health, and the light jumps of a fresh fighter.
inline constexpr int FULL_HEALTH = 1500;
inline constexpr float START_GRAVITY = 1.5f;

// Which loaded set an actor shows: an index into the game's table of sets
// (SpriteSets), so an actor is a value with no address in it. NO_SET: none.
using SetId = std::uint16_t;
inline constexpr SetId NO_SET = 0;
inline constexpr int MAX_SETS = 64;

// The table that turns set ids into sets. It lives with the art, never in a
// state: the game registers each of its sets once, in a fixed order, so the
// same set has the same id in every run and every process.
struct SpriteSets {
    std::array<SpriteSet*, MAX_SETS> table{};  // entry 0 stays empty: NO_SET
    int count = 1;
};
// Gives the set the next id (NO_SET when the table is full). The set must
// stay where it is for as long as the table is used.
SetId add_set(SpriteSets& sets, SpriteSet& set);
// The id the set was given, or NO_SET when it is not in the table.
SetId set_id(const SpriteSets& sets, const SpriteSet& set);
// The set with that id, or null (NO_SET, an id not given out).
const SpriteSet* find_set(const SpriteSets& sets, SetId id);

struct Actor;
// The set the actor shows, or null.
const SpriteSet* actor_set(const SpriteSets& sets, const Actor& actor);

struct Actor {
    float x = 0;
    float y = 0;
    float dir_x = 0;
    float dir_y = 0;
    float speed = 0;
    int frame_cursor = 0;
    int anim = 0;
    bool animate = true;
    bool use_gravity = true;
    int frame = 0;
    int frame_tick = 0;
    int knockback_ticks = 0;
    int airborne = 0;
    int gravity_tick = 0;
    float gravity = START_GRAVITY;
    std::uint8_t facing = FACING_RIGHT;
    int health = FULL_HEALTH;
    int state = 0;
    int oldest_state = 0;
    int older_state = 0;
    int prev_state = 0;
    SetId sprites = NO_SET;
};

// An actor is a plain value with no address in it, so a saved state restores
// in another game, or another process, as the same picture. The binding names
// every field in order: a field added to Actor is added here too.
namespace actor_detail {
template <class... T>
inline constexpr bool no_address = ((!std::is_pointer_v<T> && !std::is_member_pointer_v<T>) && ...);
constexpr bool holds_no_address() {
    [[maybe_unused]] const auto& [x, y, dir_x, dir_y, speed, frame_cursor, anim, animate, use_gravity, frame, frame_tick,
                                  knockback_ticks, airborne, gravity_tick, gravity, facing, health, state, oldest_state,
                                  older_state, prev_state, sprites] = Actor{};
    return no_address<decltype(x), decltype(y), decltype(dir_x), decltype(dir_y), decltype(speed),
                      decltype(frame_cursor), decltype(anim), decltype(animate), decltype(use_gravity), decltype(frame),
                      decltype(frame_tick), decltype(knockback_ticks), decltype(airborne), decltype(gravity_tick),
                      decltype(gravity), decltype(facing), decltype(health), decltype(state), decltype(oldest_state),
                      decltype(older_state), decltype(prev_state), decltype(sprites)>;
}
}  // namespace actor_detail
static_assert(std::is_trivially_copyable_v<Actor> && actor_detail::holds_no_address());

// The constructor of the game: every field at its start value, showing the set.
Actor make_actor(SetId sprites);

// The one way a screen loads a set and makes its actor: releases what the set
// held, loads it from its files (key and hits included, see load_set) and
// builds the actor afresh on it (by the set's id in `sets`). The caller
// places the actor afterwards.
void load_actor(const SpriteSets& sets, SpriteSet& set, Actor& actor, const SetFiles& files);
// The other end: ends the actor (it shows no set) and destroys the set.
void release_actor(SpriteSet& set, Actor& actor);

// Frame surface the actor shows now (facing left adds frame_count / 2), or null.
const Surface* current_frame(const SpriteSets& sets, const Actor& actor);

// Drawing into the back buffer.
void draw(const SpriteSets& sets, const Actor& actor, Surface* dest);
void draw_in_rect(const SpriteSets& sets, const Actor& actor, Surface* dest, Rect rect);

// Animation, with `now` the tick count of this moment.
void tick_animation(const SpriteSets& sets, Actor& actor, std::uint32_t now);
void set_animation(const SpriteSets& sets, Actor& actor, std::string_view name);
int animation_done(const SpriteSets& sets, const Actor& actor, std::uint32_t now);
int at_last_entry(const SpriteSets& sets, const Actor& actor);
// The current animation's name ("" when the set has none), read from the set
// by the actor's animation number (the actor keeps no pointer to it).
std::string_view current_animation_name(const SpriteSets& sets, const Actor& actor);
inline std::string_view animation_name(const SpriteSets& sets, const Actor& actor) {
    return current_animation_name(sets, actor);
}

// One motion step over the elapsed time of the pass, with the horizontal clamp.
void move(const SpriteSets& sets, Actor& actor, std::uint32_t current_tick, std::uint32_t previous_tick);
// After move(): keeps a left-facing body on the screen by the columns its
// mirrored frame draws it at, as move() does for a right-facing one (the
// versus fighters and every adventure body).
void hold_on_screen(const SpriteSets& sets, Actor& actor);
void set_state(Actor& actor, int state);
void set_facing(const SpriteSets& sets, Actor& actor, std::uint8_t facing);

// Box n of the actor's hit record placed on the screen by its position and
// facing; an empty box when the actor has no set or there is no box n.
Rect box_on_screen(const SpriteSets& sets, const Actor& actor, int box);


}  // namespace bm
