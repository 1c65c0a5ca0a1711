/*
 * Turns the state of a running adventure level into two aids, boxes drawn over the picture and
 * lines of text for a panel, and reads the game without changing it. Both take their boxes from
 * actor_boxes, with the same calls choosing which box an actor offers, so the picture and the text
 * show the same choice. The drawing path collects everything through adventure_boxes first; the
 * panel builds its own boxes and so carries no mark for blows that landed.
 */
#include "adventure/debug_view.h"

#include <algorithm>

#include "adventure/adventure.h"
#include "game/game.h"

namespace bm {

namespace {

const char* hero_state_name(int state) {
    switch (state) {
        case HERO_STAND: return "stand";
        // hero_control uses this state for Down as well as Right, and the next one for Up as well
        // as Left, hence the double names. Enemies have separate states for moving up and down.
        case HERO_WALK_RIGHT: return "walk right/down";
        case HERO_WALK_LEFT: return "walk left/up";
        case HERO_ATTACK: return "attack";
        case HERO_SUPER: return "super move";
        case HERO_JUMP: return "jump";
        case HERO_JUMP_KICK: return "jump kick";
        case HERO_PUNCHED: return "punched";
        case HERO_KNOCKED_DOWN: return "knocked down";
        case HERO_LYING: return "lying";
        default: return "-";
    }
}

const char* enemy_state_name(int state) {
    switch (state) {
        case ENEMY_STAND: return "stand";
        case ENEMY_WALK_RIGHT: return "walk right";
        case ENEMY_WALK_LEFT: return "walk left";
        case ENEMY_ATTACK: return "attack";
        case ENEMY_MOVE_UP: return "move up";
        case ENEMY_MOVE_DOWN: return "move down";
        case ENEMY_PUNCHED: return "punched";
        case ENEMY_KNOCKED_DOWN: return "knocked down";
        default: return "-";
    }
}

// The boxes an actor offers in a test, offering box `hit_box`.
ActorBoxes actor_boxes(const Actor& actor, int hit_box) {
    ActorBoxes b;
    b.hit_box = hit_box;
    b.hit = placed_box(actor, b.hit_box);
    b.body = placed_box(actor, BOX_WALK);
    b.attack = is_reach_box(actor, b.hit_box);
    return b;
}

}  // namespace

AdventureBoxes adventure_boxes(const Game& game, bool ticked) {
    const AdventureState& a = game.adventure;
    const Actor& hero = game.player;
    AdventureBoxes b;
    // The hero is always the second actor of a test against an enemy.
    b.hero = actor_boxes(hero, second_box(game, hero, hero));
    for (std::size_t i = 0; i < a.enemies.size(); ++i) {
        const Enemy& e = a.enemies[i];
        // Skipping leaves gaps, so each entry keeps its position in a.enemies. With enemies 0 and
        // 2 active, the second entry has index 2, and a blow on enemy 2 is matched by that index,
        // not by its place in the list.
        if (!e.active) continue;
        b.enemies.push_back(EnemyBoxes{static_cast<int>(i), actor_boxes(e.actor, first_box(game, e, hero))});
    }
    if (!ticked) return b;
    for (const LandedBlow& blow : a.blows) {
        b.landed.push_back(blow.enemy_box);
        if (blow.box_test) b.landed.push_back(blow.hero_box);
        // An enemy's blow adds its boxes to the landed list but marks no actor's box as landing.
        if (!blow.by_hero) continue;
        for (EnemyBoxes& eb : b.enemies) {
            if (eb.index == blow.enemy) eb.boxes.lands = true;
        }
        if (blow.box_test) b.hero.lands = true;
    }
    return b;
}

void draw_adventure_boxes(const Game& game, bool ticked, Surface& back) {
    const AdventureBoxes b = adventure_boxes(game, ticked);
    // The landed boxes are drawn last so that neither the enemies' nor the hero's boxes cover
    // them.
    for (const EnemyBoxes& e : b.enemies) draw_actor_boxes(back, e.boxes, false);
    draw_actor_boxes(back, b.hero, true);
    for (const Rect& r : b.landed) draw_landed_box(back, r);
}

PanelBlocks adventure_panel(const Game& game) {
    PanelBlocks blocks;
    const AdventureState& a = game.adventure;
    const Actor& hero = game.player;
    const ActorBoxes hero_boxes = actor_boxes(hero, second_box(game, hero, hero));
    std::vector<std::string> h;
    h.push_back(panel_format("HERO  %s", fighter_name(game.player_character)));
    h.push_back(panel_format("state %d %s", hero.state, hero_state_name(hero.state)));
    h.push_back(animation_line(hero));
    h.push_back(panel_format("health %d  landing line %.1f", hero.health, static_cast<double>(landing_line(hero))));
    h.push_back(panel_format("combo %d  points %d", a.combo_count, a.points));
    h.push_back(place_line(hero));
    h.push_back(box_line(hero_boxes));
    blocks.push_back(std::move(h));
    std::vector<std::string> t;
    if (a.hud_target >= 0 && a.hud_target < static_cast<int>(a.enemies.size())) {
        const Enemy& e = a.enemies[static_cast<std::size_t>(a.hud_target)];
        // The name is read by its length, which is clamped first: -1 gives an empty name, and
        // anything above ENEMY_NAME_MAX is cut to it.
        const std::string name(e.name.data(), static_cast<std::size_t>(std::clamp(e.name_len, 0, ENEMY_NAME_MAX)));
        t.push_back(panel_format("TARGET  enemies[%d] %s%s", a.hud_target, name.c_str(), e.active ? "" : " (gone)"));
        t.push_back(panel_format("state %d %s", e.actor.state, enemy_state_name(e.actor.state)));
        t.push_back(animation_line(e.actor));
        t.push_back(panel_format("hp %d of %d  damage %d", e.hp, e.hp_max, e.damage));
        t.push_back(place_line(e.actor));
        t.push_back(box_line(actor_boxes(e.actor, first_box(game, e, hero))));
    } else {
        t.push_back("TARGET  none");
    }
    // Pushed with or without a target, so the panel has two blocks in either case, the hero's
    // first.
    blocks.push_back(std::move(t));
    return blocks;
}

}  // namespace bm
