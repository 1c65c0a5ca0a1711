// The modern feel in adventure mode (game/feel_state.h): a blow that lands
// stops the level for a few ticks, with its clock standing still; a knock-down
// shakes the picture (the frame view's offset: the step draws nothing); light
// blows, heavy blows and the hero's misses each have their own sound.
#include "adventure/adventure.h"
#include "game/game.h"
#include "game/screens.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

}  // namespace

void feel_blow(Game& game, bool heavy, bool knock_down) {
    FeelState& feel = game.adventure.feel;
    if (!feel.on) return;
    const int ticks = heavy || knock_down ? T.modern_heavy_hit_stop_ticks : T.modern_light_hit_stop_ticks;
    if (feel.hit_stop < ticks) feel.hit_stop = static_cast<std::uint8_t>(ticks);
    feel.stop_clock = now(game);
    if (knock_down) feel.shake = static_cast<std::uint8_t>(T.modern_shake_ticks);
    // One blow's sound a tick, however many enemies it strikes.
    const SoundId sound = heavy || knock_down ? SoundId::HeavyHit : SoundId::LightHit;
    for (SoundId asked : game.sounds) {
        if (asked == sound) return;
    }
    ask_sound(game, sound);
}

void feel_knock_down(Game& game) {
    FeelState& feel = game.adventure.feel;
    if (feel.on) feel.shake = static_cast<std::uint8_t>(T.modern_shake_ticks);
}

void feel_hero_miss(Game& game) {
    const AdventureState& a = game.adventure;
    if (!a.feel.on || game.player.state != HERO_ATTACK || !animation_done(game.sets, game.player, now(game))) return;
    for (const LandedBlow& blow : a.blows) {
        if (blow.by_hero) return;
    }
    ask_sound(game, SoundId::Miss);
}

int modern_level_step(Game& game, int level) {
    AdventureState& a = game.adventure;
    FeelState& feel = a.feel;
    const HitStopClock clock(game.input.tick_ms, game.adventure.feel);
    int next = SCREEN_ADVENTURE;
    // A blow's hit-stop: the level stands as it is, every timer with it, and
    // only its picture is drawn. The pause menu, the level's end and the
    // credits never freeze.
    if (feel.hit_stop > 0 && a.level_loaded && a.paused == 0 && !a.adventure_won &&
        a.section != SECTION_LEVEL_COMPLETE) {
        feel.frozen_ms = clock.real_ms() - feel.stop_clock;
        game.input.tick_ms = feel.stop_clock;
        feel.hit_stop -= 1;
        a.blows.clear();
        show_level_standing(game);
    } else {
        feel.hit_stop = 0;
        next = level_rules(game, level);
    }
    if (feel.shake > 0) {
        const ShakeOffset offset = shake_offset(feel.shake, T.modern_shake_ticks, T.modern_shake_pixels);
        game.view.offset_x = offset.x;
        game.view.offset_y = offset.y;
        feel.shake -= 1;
    }
    return next;
}

}  // namespace bm
