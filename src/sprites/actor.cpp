// Actors: animation by name and delay, motion with the frame clock, turning and
// the state history.
#include "sprites/actor.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <cstdint>
#include <limits>

#include "platform/platform.h"

namespace bm {

SetId add_set(SpriteSets& sets, SpriteSet& set) {
    if (sets.count >= MAX_SETS) return NO_SET;
    sets.table[static_cast<std::size_t>(sets.count)] = &set;
    return static_cast<SetId>(sets.count++);
}

SetId set_id(const SpriteSets& sets, const SpriteSet& set) {
    for (int i = 1; i < sets.count; ++i) {
        if (sets.table[static_cast<std::size_t>(i)] == &set) return static_cast<SetId>(i);
    }
    return NO_SET;
}

const SpriteSet* find_set(const SpriteSets& sets, SetId id) {
    if (id == NO_SET || id >= sets.count) return nullptr;
    return sets.table[id];
}

const SpriteSet* actor_set(const SpriteSets& sets, const Actor& actor) { return find_set(sets, actor.sprites); }

namespace {

// The current animation's index when the set has it, or -1.
int valid_anim(const SpriteSet* set, const Actor& actor) {
    if (!set || actor.anim < 0) return -1;
    const auto index = static_cast<std::size_t>(actor.anim);
    if (index >= set->anim_frames.size() || index >= set->anim_last.size() || index >= set->anim_delay.size() ||
        index >= set->anim_names.size()) {
        return -1;
    }
    return actor.anim;
}

// The hit record of the actor's set; all zero for an actor without a set.
const HitRecord& hits_of(const SpriteSet* set) {
    static const HitRecord NO_HITS{};
    return set ? set->hits : NO_HITS;
}

// Screen column or row of a position, truncated toward zero; false when the
// position is far off any screen (or not a number), which draws nothing.
bool to_pixel(float position, int& pixel) {
    constexpr float FAR = 1.0e7f;
    if (!(position > -FAR && position < FAR)) return false;
    pixel = static_cast<int>(position);
    return true;
}

bool frame_rect(const SpriteSet& set, const Actor& actor, Rect& rect) {
    int left = 0;
    int top = 0;
    if (!to_pixel(actor.x, left) || !to_pixel(actor.y, top)) return false;
    constexpr std::int64_t BIG = std::numeric_limits<int>::max();
    rect.left = left;
    rect.top = top;
    rect.right = static_cast<int>(std::min<std::int64_t>(std::int64_t{left} + set.frame_w, BIG));
    rect.bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{top} + set.frame_h, BIG));
    return true;
}

}  // namespace

Actor make_actor(SetId sprites) {
    Actor actor;
    actor.sprites = sprites;
    return actor;
}

void load_actor(const SpriteSets& sets, SpriteSet& set, Actor& actor, const SetFiles& files) {
    load_set(set, files);
    actor = make_actor(set_id(sets, set));
}

void release_actor(SpriteSet& set, Actor& actor) {
    actor = Actor{};  // ending an actor touches nothing; it just stops showing the set
    destroy_sprite_set(set);
}

const Surface* current_frame(const SpriteSets& sets, const Actor& actor) {
    const SpriteSet* set = actor_set(sets, actor);
    if (!set) return nullptr;
    std::int64_t index = actor.frame;
    if (actor.facing != 0) index += set->frame_count / 2;
    if (index < 0 || index >= set->frame_count || index >= static_cast<std::int64_t>(set->frames.size())) {
        return nullptr;
    }
    return set->frames[static_cast<std::size_t>(index)].get();
}

void draw(const SpriteSets& sets, const Actor& actor, Surface* dest) {
    const Surface* frame = current_frame(sets, actor);
    Rect rect;
    if (!frame || !dest || !frame_rect(*actor_set(sets, actor), actor, rect)) return;
    blit_keyed(dest, frame, rect, actor_set(sets, actor)->color_key);
}

void draw_in_rect(const SpriteSets& sets, const Actor& actor, Surface* dest, Rect rect) {
    const Surface* frame = current_frame(sets, actor);
    if (!frame || !dest) return;
    blit_keyed(dest, frame, rect, actor_set(sets, actor)->color_key);
}

void tick_animation(const SpriteSets& sets, Actor& actor, std::uint32_t now) {
    const SpriteSet* found = actor_set(sets, actor);
    const int anim = valid_anim(found, actor);
    if (anim < 0) return;
    const SpriteSet& set = *found;
    const auto a = static_cast<std::size_t>(anim);
    const int delay = set.anim_delay[a];
    // Unsigned, as the clock wraps: a frame_tick that set_animation left at the
    // delay itself is long ago whatever the clock reads, even once the machine
    // has been up for more than 2^31 ms.
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(actor.frame_tick);
    if (delay > 0 && elapsed < static_cast<std::uint32_t>(delay)) return;
    // The next delay counts from this advance, not from when it was due.
    actor.frame_tick = static_cast<int>(now);
    if (actor.frame_cursor < std::numeric_limits<int>::max()) ++actor.frame_cursor;
    if (actor.frame_cursor > set.anim_last[a]) actor.frame_cursor = 0;
    const std::vector<int>& sequence = set.anim_frames[a];
    // An animation without entries leaves the frame as it was.
    if (actor.frame_cursor >= 0 && static_cast<std::size_t>(actor.frame_cursor) < sequence.size()) {
        actor.frame = sequence[static_cast<std::size_t>(actor.frame_cursor)];
    }
}

void set_animation(const SpriteSets& sets, Actor& actor, std::string_view name) {
    const SpriteSet* set = actor_set(sets, actor);
    if (!set) return;
    // The common case, the animation already playing, costs one comparison.
    if (valid_anim(set, actor) >= 0 && set->anim_names[static_cast<std::size_t>(actor.anim)] == name) return;
    if (name.empty()) return;
    const std::size_t count = std::min({set->anim_names.size(), set->anim_frames.size(), set->anim_last.size(),
                                        set->anim_delay.size()});
    for (std::size_t i = 0; i < count; ++i) {
        if (set->anim_names[i] != name) continue;
        actor.anim = static_cast<int>(i);
        actor.frame_cursor = 0;
        // The delay itself, not a tick count: the next tick_animation advances at once.
        actor.frame_tick = set->anim_delay[i];
        return;
    }
}

int animation_done(const SpriteSets& sets, const Actor& actor, std::uint32_t now) {
    const SpriteSet* found = actor_set(sets, actor);
    const int anim = valid_anim(found, actor);
    if (anim < 0) return 0;
    const SpriteSet& set = *found;
    const auto a = static_cast<std::size_t>(anim);
    if (actor.frame_cursor != set.anim_last[a]) return 0;
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(actor.frame_tick);
    return std::int64_t{elapsed} >= std::int64_t{set.anim_delay[a]} ? 1 : 0;
}

int at_last_entry(const SpriteSets& sets, const Actor& actor) {
    const SpriteSet* set = actor_set(sets, actor);
    const int anim = valid_anim(set, actor);
    if (anim < 0) return 0;
    return actor.frame_cursor == set->anim_last[static_cast<std::size_t>(anim)] ? 1 : 0;
}

std::string_view current_animation_name(const SpriteSets& sets, const Actor& actor) {
    const SpriteSet* set = actor_set(sets, actor);
    const int anim = valid_anim(set, actor);
    if (anim < 0) return {};
    return set->anim_names[static_cast<std::size_t>(anim)];
}

void move(const SpriteSets& sets, Actor& actor, std::uint32_t current_tick, std::uint32_t previous_tick) {
    const float dt = static_cast<float>(current_tick - previous_tick) / 1000.0f;
    const HitRecord& hits = hits_of(actor_set(sets, actor));
    const auto left_edge = static_cast<float>(hits.body_left());
    const auto right_edge = static_cast<float>(hits.body_right());
    constexpr auto SCREEN_RIGHT = static_cast<float>(SCREEN_WIDTH);
    actor.x = actor.x + actor.speed * actor.dir_x * dt;
    // Strict tests: a body edge exactly on 0 or the screen's right edge stays where it is.
    if (actor.x + right_edge > SCREEN_RIGHT) {
        actor.x = SCREEN_RIGHT - right_edge;
    } else if (actor.x + left_edge < 0.0f) {
        actor.x = -left_edge;
    }
    actor.y = actor.y + actor.speed * actor.dir_y * dt;
}

void hold_on_screen(const SpriteSets& sets, Actor& actor) {
    const SpriteSet* found = actor_set(sets, actor);
    if (actor.facing == FACING_RIGHT || found == nullptr) return;  // move() holds a right-facing body
    const SpriteSet& set = *found;
    // Facing left the frame is mirrored: the body lies from the mirrored column
    // of its right edge to that of its left edge, not where move() looks for it.
    const auto body_left = static_cast<float>(mirrored_column(set.frame_w, set.hits.body_right()));
    const auto body_right = static_cast<float>(mirrored_column(set.frame_w, set.hits.body_left()));
    constexpr auto SCREEN_RIGHT = static_cast<float>(SCREEN_WIDTH);
    if (actor.x + body_right > SCREEN_RIGHT) {
        actor.x = SCREEN_RIGHT - body_right;
    } else if (actor.x + body_left < 0.0f) {
        actor.x = -body_left;
    }
}

void set_state(Actor& actor, int state) {
    if (state != actor.state) {
        actor.oldest_state = actor.older_state;
        actor.older_state = actor.prev_state;
        actor.prev_state = actor.state;
    }
    actor.state = state;
}

Rect box_on_screen(const SpriteSets& sets, const Actor& actor, int box) {
    const SpriteSet* set = actor_set(sets, actor);
    if (set == nullptr || box < 0 || box >= HIT_BOX_COUNT) return Rect{};
    return place_box(set->hits.box(box), actor.x, actor.y, set->frame_w, actor.facing);
}

void set_facing(const SpriteSets& sets, Actor& actor, std::uint8_t facing) {
    if (facing != actor.facing) {
        // The body width, so the body stays about where it was in the mirrored
        // frames; in 64 bits, since a hits file may hold any int.
        const HitRecord& hits = hits_of(actor_set(sets, actor));
        const auto width = static_cast<float>(hits.body_width());
        if (facing == FACING_LEFT) {
            actor.x = actor.x - width;
        } else {
            actor.x = actor.x + width;
        }
    }
    actor.facing = facing;
}

}  // namespace bm
