// Showing the fighters in depth order (whoever stands lower is drawn over whoever
// stands higher), the targeted enemy's name and bar, and the hero's panel with
// its bar, face, lives, jumps and points: each adds to the frame view.
#include <algorithm>
#include <string>

#include "adventure/adventure.h"
#include "game/game.h"
#include "game/punched_once.h"

namespace bm {

namespace {

int feet_of(const SpriteSets& sets, const Actor& actor) {
    const SpriteSet* set = actor_set(sets, actor);
    return set ? set->hits.feet_line() : 0;
}

// Shows every enemy of the order whose depth line passes the test.
template <typename Test>
void show_enemies(Game& game, const std::vector<int>& order, Test in_layer) {
    AdventureState& a = game.adventure;
    const auto& since = game.adventure_art.enemy_reeling_since;
    for (int index : order) {
        const auto i = static_cast<std::size_t>(index);
        const Enemy& enemy = a.enemies[i];
        if (!enemy.active || !in_layer(depth_line(game.sets, enemy.actor))) continue;
        const SpriteSet* set = actor_set(game.sets, enemy.actor);
        show(game, punched_once(enemy.actor, set, i < since.size() ? since[i] : 0, now(game)));
    }
}

// A punched enemy stays punched while the hero's blows keep landing and for
// 320 ms after the last, its "punched" looping all the while: the picture
// plays it once from each blow instead and holds its last entry after.
void note_reeling_enemies(Game& game) {
    AdventureState& a = game.adventure;
    auto& since = game.adventure_art.enemy_reeling_since;
    for (std::size_t i = 0; i < a.enemies.size() && i < since.size(); ++i) {
        const bool struck = std::any_of(a.blows.begin(), a.blows.end(), [i](const LandedBlow& blow) {
            return blow.by_hero && blow.enemy == static_cast<int>(i);
        });
        note_reeling(since[i], a.enemies[i].actor.state == ENEMY_PUNCHED, struck, now(game));
    }
}

}  // namespace

float depth_line(const SpriteSets& sets, const Actor& actor) {
    return actor.y + static_cast<float>(feet_of(sets, actor));
}

float hero_depth_line(const SpriteSets& sets, const Actor& hero) {
    // A jumping hero stays at the depth it jumped from.
    if (hero.state == HERO_JUMP || hero.state == HERO_JUMP_KICK) {
        return landing_line(hero) + static_cast<float>(feet_of(sets, hero));
    }
    return depth_line(sets, hero);
}

std::vector<int> depth_order(const SpriteSets& sets, AdventureState& a) {
    const int count = std::min(a.enemy_count, static_cast<int>(a.enemies.size()));
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int pass = 0; pass < count; ++pass) {
        long long best = 9999;
        int pick = -1;
        for (int i = 0; i < count; ++i) {
            const Enemy& enemy = a.enemies[static_cast<std::size_t>(i)];
            if (enemy.sort_mark == 1) continue;
            // Ties go to the later index.
            if (depth_line(sets, enemy.actor) <= static_cast<float>(best)) {
                pick = i;
                best = pixel_of(enemy.actor.y) + feet_of(sets, enemy.actor);
            }
        }
        if (pick < 0) break;  // the rest stand further down than any screen
        order.push_back(pick);
        a.enemies[static_cast<std::size_t>(pick)].sort_mark = 1;
    }
    for (int i = 0; i < count; ++i) a.enemies[static_cast<std::size_t>(i)].sort_mark = 0;
    return order;
}

void show_fighters(Game& game) {
    AdventureState& a = game.adventure;
    note_reeling_enemies(game);
    const std::vector<int> order = depth_order(game.sets, a);
    const float hero_line = hero_depth_line(game.sets, game.player);
    // An enemy exactly level with the hero goes behind it, so the player's own
    // fighter stays in view.
    show_enemies(game, order, [hero_line](float line) { return line <= hero_line; });
    if (a.lives >= 0) show(game, game.player);
    show_enemies(game, order, [hero_line](float line) { return line > hero_line; });
}

void show_enemy_bar(Game& game) {
    AdventureState& a = game.adventure;
    if (a.hud_target < 0 || a.hud_target >= static_cast<int>(a.enemies.size())) return;
    const Enemy& target = a.enemies[static_cast<std::size_t>(a.hud_target)];
    const float p = target.hp_max > 0 ? static_cast<float>(target.hp) / static_cast<float>(target.hp_max) * 100.0f : 0;
    const SpriteSet* target_set = actor_set(game.sets, target.actor);
    const int frame_w = target_set ? target_set->frame_w : 0;
    const int cx = static_cast<int>(pixel_of(target.actor.x)) + frame_w / 2;
    const int ty = static_cast<int>(pixel_of(target.actor.y));
    if (target.hp < 0) return;
    show_text(game, cx, ty - 20, std::string_view(target.name.data(), target.name.size()), target.name_len, TEXT_HIGHLIGHTED);
    show_rect(game, Rect{cx, ty, cx + static_cast<int>(p), ty + 10}, COLOR_RED, RECT_FILL);
    show_rect(game, Rect{cx - 1, ty - 1, cx + 100, ty + 11}, COLOR_BLACK, RECT_FRAME);
}

int decimal_digits(int value) {
    int digits = 1;
    for (long long limit = 10; value >= limit && digits < 10; limit *= 10) ++digits;
    return digits;
}

void show_number(Game& game, int value, int x, int y, int length) {
    const std::string text = std::to_string(value);
    show_text(game, x, y, text, length, TEXT_NORMAL);
}

void show_hero_panel(Game& game) {
    AdventureState& a = game.adventure;
    const int health = game.player.health;
    show_rect(game, Rect{2, 127, health / 5, 139}, COLOR_BLUE, RECT_FILL);
    show_rect(game, Rect{1, 126, 121, 140}, COLOR_WHITE, RECT_FRAME);
    hero_down_check(game);
    show_in_rect(game, a.portrait, Rect{0, 0, 96, 126});
    show_text(game, 97, 80, "Lives: ", 7, TEXT_HIGHLIGHTED);
    show_number(game, a.lives, 150, 80, 1);
    show_text(game, 97, 100, "Jumps: ", 7, TEXT_HIGHLIGHTED);
    show_number(game, a.jumps, 150, 100, 1);
    show_text(game, 97, 60, "Points: ", 8, TEXT_HIGHLIGHTED);
    show_number(game, a.points, 155, 60, decimal_digits(a.points));
}

}  // namespace bm
