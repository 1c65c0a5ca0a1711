// Fuzz harness: the animation file reader, and actors playing every animation
// it gives on a small set, turned both ways.
#include "fuzz_support.h"
#include "platform/surface.h"
#include "sprites/actor.h"
#include "sprites/sprite_set.h"

// Feeds the input as text to the animation file reader, checks the shape of the table it returns,
// then plays that table on real actors. The table's vectors are moved into a small sprite set, so
// every check on the table has to come before that point. Each animation played is ticked, queried
// and drawn on a shared canvas, once for each facing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string_view text = bm::fuzz::text_of(data, size);
    bm::LoadWarnings warnings;
    bm::AnimationTable table = bm::parse_animation_file(text, "fuzz_animation.txt", &warnings);
    const auto slots = static_cast<std::size_t>(table.anim_count);
    check(table.anim_count >= 0 && table.anim_count <= bm::MAX_ANIMATIONS, "anim_count within its cap");
    check(table.anim_frames.size() == slots && table.anim_last.size() == slots && table.anim_delay.size() == slots &&
              table.anim_names.size() == slots,
          "one entry a slot in every table");
    for (std::size_t s = 0; s < slots; ++s) {
        // Four entries give 3, and an animation with no entries must give -1.
        check(table.anim_last[s] == static_cast<int>(table.anim_frames[s].size()) - 1, "anim_last is the last index");
        check(table.anim_names[s].size() <= bm::ANIM_NAME_MAX, "names within their limit");
    }
    const bm::AnimationTable quiet = bm::parse_animation_file(text);
    check(quiet.anim_frames == table.anim_frames && quiet.anim_names == table.anim_names &&
              quiet.anim_delay == table.anim_delay,
          "warnings change nothing read");

    // A set of six small frames (three each way) holding the table.
    static const bm::SurfacePtr canvas = bm::create_surface(64, 64);
    bm::SpriteSet set;
    set.frame_count = 6;
    for (int i = 0; i < set.frame_count; ++i) set.frames.push_back(bm::create_surface(4, 4));
    set.frame_w = 4;
    set.frame_h = 4;
    set.anim_count = table.anim_count;
    set.anim_frames = std::move(table.anim_frames);
    set.anim_last = std::move(table.anim_last);
    set.anim_delay = std::move(table.anim_delay);
    set.anim_names = std::move(table.anim_names);
    // Limits the work for one input to 16 animations, two facings and 40 ticks each, 1280 steps at
    // most.
    const std::size_t played = std::min<std::size_t>(slots, 16);
    for (std::size_t s = 0; s < played; ++s) {
        for (std::uint8_t facing : {std::uint8_t{0}, std::uint8_t{1}}) {
            // New sets and a new actor for each facing, so no animation state carries over from
            // the run before.
            bm::SpriteSets sets;
            bm::Actor actor = bm::make_actor(bm::add_set(sets, set));
            bm::set_facing(sets, actor, facing);
            bm::set_animation(sets, actor, set.anim_names[s]);
            // The clock starts at 1000 and moves on by 97 a step, ending at 4783 after 40 steps.
            for (std::uint32_t now = 1000; now < 1000 + 40 * 97; now += 97) {
                bm::tick_animation(sets, actor, now);
                bm::animation_done(sets, actor, now);
                bm::at_last_entry(sets, actor);
                bm::draw(sets, actor, canvas.get());
            }
        }
    }
    return 0;
}
