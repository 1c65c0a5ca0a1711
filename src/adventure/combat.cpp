// Who touches whom in adventure mode, and what a blow does: the hero's punches
// and kicks with their combination count, the jump kick, the super move, and
// the enemies' punches on the hero.
#include <cstdlib>

#include "adventure/adventure.h"
#include "game/characters.h"
#include "game/game.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

const HitRecord& hits_of(const Actor& actor) {
    static constexpr HitRecord NO_HITS{};
    return actor.sprites ? actor.sprites->hits : NO_HITS;
}

int frame_w_of(const Actor& actor) { return actor.sprites ? actor.sprites->frame_w : 0; }

// The punch sound of a blow; with the modern feel, the blow's own (and its hit-stop).
void play_punch(Game& game, bool heavy = false, bool knock_down = false) {
    if (game.adventure.feel.on) {
        feel_blow(game, heavy, knock_down);
    } else {
        ask_sound(game, SoundId::Punch);
    }
}

// The point the super move measures from: the middle of the body box's right
// and bottom edges.
long long reference_x(const Actor& actor) { return pixel_of(actor.x + static_cast<float>(hits_of(actor).body_right() / 2)); }
long long reference_y(const Actor& actor) { return pixel_of(actor.y + static_cast<float>(hits_of(actor).body_bottom() / 2)); }

}  // namespace

Rect placed_box(const Actor& actor, int box) {
    return place_box(hits_of(actor).box(box), actor.x, actor.y, frame_w_of(actor), actor.facing);
}

bool is_reach_box(const Actor& actor, int box) {
    return (actor.state == HERO_ATTACK && box == BOX_LIGHT_PUNCH) ||
           (actor.state == HERO_JUMP_KICK && box == BOX_JUMP_KICK);
}

bool throws_hero(const Game& game, const Enemy& enemy) {
    return game.adventure.level == 3 && enemy.kind == EnemyKind::A;
}

int boxes_meet(Rect p, Rect q) {
    if (p.left > q.right || p.right < q.left) return 0;  // shared edges count
    if ((p.top > q.top && p.top < q.bottom) || (q.top > p.top && q.top < p.bottom)) return 1;
    return 0;  // two boxes with the same top never meet
}

// The hero's and the enemies' states share their numbers for standing, walking
// and attacking (HERO_STAND == ENEMY_STAND, ...); the jump kick is the hero's.
static_assert(int{HERO_STAND} == int{ENEMY_STAND} && int{HERO_WALK_RIGHT} == int{ENEMY_WALK_RIGHT} &&
              int{HERO_WALK_LEFT} == int{ENEMY_WALK_LEFT} && int{HERO_ATTACK} == int{ENEMY_ATTACK});

namespace {

// `body_against_attack`: the actor fights an attacker with its body, not its fist.
int box_in_test(const Actor& actor, bool body_against_attack, const Actor& other) {
    switch (actor.state) {
        case HERO_WALK_RIGHT:
        case HERO_WALK_LEFT: return BOX_WALK;
        case HERO_ATTACK:
            if (body_against_attack && (other.state == HERO_ATTACK || other.state == HERO_JUMP_KICK)) return BOX_STAND;
            return BOX_LIGHT_PUNCH;
        case HERO_STAND: return BOX_STAND;
        default:
            if (current_animation_name(actor) == "advfall") return BOX_CROUCH;  // the knocked-down body
            if (actor.state == HERO_JUMP_KICK) return BOX_JUMP_KICK;
            return BOX_STAND;
    }
}

}  // namespace

// Level 3's first set fights an attacker with its body, when it is the first of the test.
int first_box(const Game& game, const Enemy& first, const Actor& other) {
    return box_in_test(first.actor, throws_hero(game, first), other);
}

int second_box(const Game&, const Actor& second, const Actor& other) { return box_in_test(second, false, other); }

AdventureHit adventure_hit(const Game& game, const Enemy& first, const Actor& b) {
    const Actor& a = first.actor;
    AdventureHit hit;
    hit.b_box = second_box(game, b, a);
    hit.a_box = first_box(game, first, b);
    hit.b_rect = placed_box(b, hit.b_box);
    hit.a_rect = placed_box(a, hit.a_box);
    const long long limit = &b == &game.player ? T.hero_height_limit : T.enemy_height_limit;
    hit.meets = std::llabs(pixel_of(b.y) - pixel_of(a.y)) < limit && boxes_meet(hit.b_rect, hit.a_rect);
    return hit;
}

int hit_test_actors(const Game& game, const Enemy& a, const Actor& b) { return adventure_hit(game, a, b).meets ? 1 : 0; }

void knock_down_enemy(Game& game, Enemy& enemy) {
    Actor& e = enemy.actor;
    set_state(e, ENEMY_KNOCKED_DOWN);
    e.dir_x = e.facing == FACING_LEFT ? T.thrown_dir_x : -T.thrown_dir_x;  // thrown backwards
    e.dir_y = T.thrown_dir_y;
    enemy.down_tick = 0;
    enemy.land_y = e.y;
    enemy.react_tick = now(game);
}

void resolve_blows(Game& game, int index) {
    AdventureState& a = game.adventure;
    Actor& hero = game.player;
    const HitRecord& hero_hits = game.player_sprites.hits;
    const std::uint32_t t = now(game);
    const FighterTraits& traits = fighter_traits(game.player_character);

    // The super move strikes every enemy in range that is not already down.
    if (hero.state == HERO_SUPER) {
        for (int j = 0; j < a.enemy_count && j < static_cast<int>(a.enemies.size()); ++j) {
            Enemy& other = a.enemies[static_cast<std::size_t>(j)];
            if (other.active == 0 || other.actor.state >= ENEMY_KNOCKED_DOWN) continue;
            if (std::llabs(reference_x(other.actor) - reference_x(hero)) <= T.super_reach &&
                std::llabs(reference_y(other.actor) - reference_y(hero)) <= T.super_reach) {
                other.hp -= T.super_damage;
                a.hud_target = j;
                a.blows.push_back(LandedBlow{j, true, false, placed_box(other.actor, first_box(game, other, hero)), Rect{}});
                knock_down_enemy(game, other);
                feel_blow(game, true, true);  // silent but for the modern feel
            }
        }
        return;
    }

    Enemy& enemy = a.enemies[static_cast<std::size_t>(index)];
    Actor& e = enemy.actor;
    const AdventureHit hit = adventure_hit(game, enemy, hero);
    const LandedBlow blow{index, false, true, hit.a_rect, hit.b_rect};
    if (!hit.meets) {
        if (t - a.last_hit_tick > T.combo_window_ms) a.combo_count = 0;
        return;
    }

    if (current_animation_name(e) == "l_punch" && at_last_entry(e)) {
        // The enemy's punch reaches the hero, unless the hero is in the air.
        if (hero.state == HERO_JUMP || hero.state == HERO_JUMP_KICK) return;
        if (throws_hero(game, enemy)) {
            const HitRecord& e_hits = hits_of(e);
            set_state(hero, HERO_KNOCKED_DOWN);
            if (hero.facing == FACING_LEFT) {
                hero.dir_x = e.x + static_cast<float>(e_hits.body_right()) <
                                     hero.x + static_cast<float>(hero_hits.body_left())
                                 ? T.level_3_throw_dir_x
                                 : -T.level_3_throw_dir_x;
            } else {
                hero.dir_x = e.x + static_cast<float>(e_hits.body_left()) >
                                     hero.x + static_cast<float>(hero_hits.body_right())
                                 ? -T.level_3_throw_dir_x
                                 : T.level_3_throw_dir_x;
            }
            hero.dir_y = T.level_3_throw_dir_y;
            set_animation(hero, "advfall");
            landing_line(hero) = hero.y;
            a.hero_fall_tick = t;
            hero.health -= T.level_3_punch_damage;
            a.blows.push_back(blow);
            feel_blow(game, true, true);  // silent but for the modern feel
            return;
        }
        const bool new_blow = hero.state != HERO_PUNCHED;
        set_state(hero, HERO_PUNCHED);
        hero.health -= enemy.damage;
        a.blows.push_back(blow);
        // The punch is heard on every tick it touches; with the modern feel, once.
        if (!a.feel.on || new_blow) play_punch(game);
        return;
    }

    // The hero's blow.
    if (e.state > ENEMY_PUNCHED) return;
    enemy.react_tick = 0;  // a punched enemy stays punched while the hero touches it
    if (animation_done(hero, t) && hero.state == HERO_ATTACK) {
        set_state(e, ENEMY_PUNCHED);
        a.points += T.punch_points;
        a.hud_target = index;
        enemy.hp -= traits.hero_punch_damage;
        a.blows.push_back(LandedBlow{index, true, true, hit.a_rect, hit.b_rect});
        a.last_hit_tick = t;
        a.combo_count += 1;
        const bool knocked = a.combo_count > traits.hero_combo_knock_down || enemy.hp <= 0;
        if (knocked) knock_down_enemy(game, enemy);
        play_punch(game, current_animation_name(hero) != "l_punch", knocked);
    } else if (hero.state == HERO_JUMP_KICK) {
        const float hero_floor = landing_line(hero) + static_cast<float>(hero_hits.body_bottom());
        const float enemy_floor = e.y + static_cast<float>(hits_of(e).body_bottom());
        if (hero_floor - enemy_floor < T.jump_kick_depth) {
            a.hud_target = index;
            a.points += T.jump_kick_points;
            enemy.hp -= T.jump_kick_damage;
            a.blows.push_back(LandedBlow{index, true, true, hit.a_rect, hit.b_rect});
            knock_down_enemy(game, enemy);
            play_punch(game, true, true);
        }
    }
}

}  // namespace bm
