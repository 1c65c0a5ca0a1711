// An actor: one moving, animating instance of a sprite set. Plain record,
// copied by value; it points at its set and owns nothing.
#pragma once

#include <cstdint>
#include <string>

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
    SpriteSet* sprites = nullptr;
};

// The constructor of the game: every field at its start value, pointing at the set.
Actor make_actor(SpriteSet* sprites);

// The one way a screen loads a set and makes its actor: releases what the set
// held, loads it from its files (key and hits included, see load_set) and
// builds the actor afresh on it. The caller places the actor afterwards.
void load_actor(SpriteSet& set, Actor& actor, const SetFiles& files);
// The other end: ends the actor (it stops pointing at the set) and destroys the set.
void release_actor(SpriteSet& set, Actor& actor);

// Frame surface the actor shows now (facing left adds frame_count / 2), or null.
const Surface* current_frame(const Actor& actor);

// Drawing into the back buffer.
void draw(const Actor& actor, Surface* dest);
void draw_in_rect(const Actor& actor, Surface* dest, Rect rect);

// Animation, with `now` the tick count of this moment.
void tick_animation(Actor& actor, std::uint32_t now);
void set_animation(Actor& actor, std::string_view name);
int animation_done(const Actor& actor, std::uint32_t now);
int at_last_entry(const Actor& actor);
// The current animation's name ("" when the set has none), read from the set
// by the actor's animation number (the actor keeps no pointer to it).
std::string_view current_animation_name(const Actor& actor);
inline std::string_view animation_name(const Actor& actor) { return current_animation_name(actor); }

// One motion step over the elapsed time of the pass, with the horizontal clamp.
void move(Actor& actor, std::uint32_t current_tick, std::uint32_t previous_tick);
// After move(): keeps a left-facing body on the screen by the columns its
// mirrored frame draws it at, as move() does for a right-facing one (the
// versus fighters and every adventure body).
void hold_on_screen(Actor& actor);
void set_state(Actor& actor, int state);
void set_facing(Actor& actor, std::uint8_t facing);

// Box n of the actor's hit record placed on the screen by its position and
// facing; an empty box when the actor has no set or there is no box n.
Rect box_on_screen(const Actor& actor, int box);


}  // namespace bm
