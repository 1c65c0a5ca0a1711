// The three adventure levels: what makes each differ (background, enemy sets,
// far layer, floor, waves, bosses), the level tick that loads a level and
// chooses between hero select and the level's step (the level loop, the pause
// menu or the credits roll) with its frame, the spawning of enemies and
// bosses, and the teardown.
#include <algorithm>
#include <array>
#include <chrono>

#include "adventure/adventure.h"
#include "game/game.h"
#include "game/screens.h"
#include "game/characters.h"
#include "platform/music.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

constexpr ColorKey WHITE_KEY{255, 255, 255};

// One number per section: how many enemies it spawns. Level 1 starts with 2, then 3, 4, 2 and 1;
// once the last of these is beaten the bosses come. The walk before a section is also sized from
// its number, so a bigger wave means a longer walk.
constexpr std::array<int, 5> LEVEL_1_SECTIONS{2, 3, 4, 2, 1};
constexpr std::array<int, 7> LEVEL_2_SECTIONS{2, 3, 4, 5, 4, 5, 7};
constexpr std::array<int, 7> LEVEL_3_SECTIONS{3, 4, 10, 4, 2, 3, 15};

constexpr ColorKey MAGENTA_KEY{255, 0, 255};

// The letter names the enemy set a boss falls back on when its own files are not loaded. The
// number after the name is the x where boss_setup puts it, so these two come in from opposite
// sides.
constexpr std::array<BossEntry, 2> LEVEL_1_BOSSES{{
    {'B', "Jubei", 1024, {"boss_jubei_bitmaps.txt", "boss_jubei_animation_format.txt", "Kazo_Hits.txt", MAGENTA_KEY}},
    {'B', "Natsuo", -20, {"boss_natsuo_bitmaps.txt", "boss_natsuo_animation_format.txt", "Kazo_Hits.txt", MAGENTA_KEY}},
}};
constexpr std::array<BossEntry, 2> LEVEL_2_BOSSES{{
    {'C', "Saori", 1024, {"boss_saori_bitmaps.txt", "boss_saori_animation_format.txt", "Mary_Hits.txt", WHITE_KEY}},
    {'B', "Derick", -20, {"boss_derick_bitmaps.txt", "boss_derick_animation_format.txt", "Kazo_Hits.txt", WHITE_KEY}},
}};
// The order matters: boss_fight waits only for the first two records to fall, so a boss in third
// place need not be beaten.
constexpr std::array<BossEntry, 3> LEVEL_3_BOSSES{{
    {'C', "Myra", 1024, {"boss_myra_bitmaps.txt", "boss_myra_animation_format.txt", "Mary_Hits.txt", WHITE_KEY}},
    {'A', "Kyle", -20, {"boss_kyle_bitmaps.txt", "boss_kyle_animation_format.txt", "Kyle_Hits.txt", WHITE_KEY}},
    {'A', "Leon", 500, {"boss_leon_bitmaps.txt", "boss_leon_animation_format.txt", "Kyle_Hits.txt", WHITE_KEY}},
}};

// Indexed by level minus one through level_definition. An empty far layer, as in level 1, makes
// level_setup skip that layer's art and actor.
const std::array<LevelDefinition, 3> LEVELS{{
    {"art\\forest2.bmp",
     650,
     fighter_files(FIGHTER_MING),
     fighter_files(FIGHTER_KAZO),
     {"mary_bitmaps.txt", "mary_animation_format.txt", "Mary_Hits.txt", WHITE_KEY},
     {},
     0,
     LEVEL_1_SECTIONS,
     LEVEL_1_BOSSES,
     100,
     400,
     4,
     false,
     false},
    {"art\\hotel.bmp",
     595,
     {"brian_bitmaps.txt", "brian_animation_format.txt", "Brian_Hits.txt", WHITE_KEY},
     {"punk_bitmaps.txt", "punk_animation_format.txt", "Kazo_Hits.txt", WHITE_KEY},
     {"saori_bitmaps.txt", "saori_animation_format.txt", "Mary_Hits.txt", WHITE_KEY},
     {"scroll_city_bitmaps.txt", "scroll_city_animation.txt", {}, std::nullopt},
     395,
     LEVEL_2_SECTIONS,
     LEVEL_2_BOSSES,
     50,
     500,
     6,
     true,
     false},
    {"art\\space.bmp",
     595,
     {"kyle_bitmaps.txt", "kyle_animation_format.txt", "Kyle_Hits.txt", WHITE_KEY},
     {"punk_bitmaps.txt", "punk_animation_format.txt", "Kazo_Hits.txt", WHITE_KEY},
     {"myra_bitmaps.txt", "myra_animation_format.txt", "Mary_Hits.txt", WHITE_KEY},
     {"scroll_space_bitmaps.txt", "scroll_space_animations.txt", {}, ColorKey{123, 123, 123}},
     365,
     LEVEL_3_SECTIONS,
     LEVEL_3_BOSSES,
     50,
     500,
     6,
     true,
     true},
}};

constexpr std::array<std::string_view, 16> MALE_NAMES{
    "Bram", "Corvin", "Dusan", "Emeric", "Fenwick", "Gideon", "Hollis", "Ivo",
    "Jory", "Kasimir", "Lorcan", "Merritt", "Niall", "Osric", "Piet", "Ronan",
};
constexpr std::array<std::string_view, 15> FEMALE_NAMES{
    "Ada", "Briony", "Celeste", "Delphine", "Elska", "Fern", "Greta", "Hana",
    "Isolde", "Juno", "Katya", "Liesel", "Maren", "Noor", "Odile",
};

// Copies a name (cut at the record's room) with its terminating zero.
void set_name(Enemy& enemy, std::string_view name, int length) {
    // Clearing the whole record first leaves no tail when a short name replaces a longer one, such
    // as "Ada" over "Celeste".
    enemy.name.fill('\0');
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(ENEMY_NAME_MAX));
    std::copy_n(name.begin(), n, enemy.name.begin());
    enemy.name_len = std::clamp(length, 0, ENEMY_NAME_MAX);
}

// The two draws stand in separate statements because the operands of one sum may be evaluated in
// either order, which could swap them. Nothing checks for duplicates, so two enemies can get the
// same number.
int random_uid(Game& game) {
    const int first = game_rand(game) % T.uid_first_range;
    return first + game_rand(game) % T.uid_second_range;
}

// Level 3's far layer drifts left on its own, 15 pixels a second, on every tick.
void drift_far_layer(Game& game) {
    Actor& layer = game.adventure.far_layer;
    layer.x -= elapsed_seconds(game) * T.far_layer_drift;
    // Any overshoot is dropped: -1024.2 becomes 0, not -0.2. At 15 pixels a second one pass takes
    // about 68 seconds.
    if (!(layer.x > -1024.0f)) layer.x = 0;  // a whole layer's width out: back to the start
}

}  // namespace

// Any level other than 1 or 2 gets the third entry, so an odd number cannot index past the table.
const LevelDefinition& level_definition(int level) {
    if (level == 1) return LEVELS[0];
    if (level == 2) return LEVELS[1];
    return LEVELS[2];
}

// The span is empty until a level has been set up. Callers index it without a size check, relying
// on last_section, which level_setup sets together with wave_level.
std::span<const int> wave_table(const AdventureState& a) {
    if (a.wave_level == 0) return {};
    return level_definition(a.wave_level).sections;
}

std::span<const std::string_view> male_names() { return MALE_NAMES; }
std::span<const std::string_view> female_names() { return FEMALE_NAMES; }

EnemyKind enemy_kind(char letter) {
    if (letter == 'A') return EnemyKind::A;
    if (letter == 'B') return EnemyKind::B;
    return EnemyKind::C;
}

// Points into the art record itself, so it is never null, and actors may keep the pointer while
// the set is released and loaded again in place.
SpriteSet* enemy_set(AdventureArt& art, EnemyKind kind) {
    switch (kind) {
        case EnemyKind::A: return &art.enemy_set_a;
        case EnemyKind::B: return &art.enemy_set_b;
        case EnemyKind::C: return &art.enemy_set_c;
    }
    return &art.enemy_set_c;
}

SpriteSet* enemy_set(AdventureArt& art, char letter) { return enemy_set(art, enemy_kind(letter)); }

// The index wraps round the roster exactly as in boss_setup, so name, place and art come from the
// same entry: with two bosses, index 2 gives entry 0. A boss whose own set is not loaded wears the
// enemy set of its letter.
SpriteSet* boss_set(AdventureArt& art, int level, int index) {
    const std::span<const BossEntry> bosses = level_definition(level).bosses;
    const auto i = static_cast<std::size_t>(index) % bosses.size();
    if (i < art.boss_sets.size() && set_loaded(art.boss_sets[i])) return &art.boss_sets[i];
    return enemy_set(art, bosses[i].set);
}

void release_boss_sets(AdventureArt& art) {
    for (SpriteSet& set : art.boss_sets) release_set(set);
}

// Resetting the record leaves nothing of the destroyed set behind. The same set can be released
// after a level's last frame and again by the next level_setup.
void release_set(SpriteSet& set) {
    destroy_sprite_set(set);
    set = SpriteSet{};
}

// The target is an index into the enemies, so it must go when they do. The enemy count is left
// alone: callers set it themselves.
void release_enemies(AdventureState& a) {
    a.enemies.clear();
    a.hud_target = NO_TARGET;
}

void reset_scroll_rect(AdventureState& a, int x) { a.scroll_rect = Rect{x, 0, x + SCREEN_WIDTH, SCREEN_HEIGHT}; }

void pick_male_name(Game& game, Enemy& enemy) {
    const auto i = static_cast<std::size_t>(game_rand(game) % static_cast<int>(MALE_NAMES.size()));
    set_name(enemy, MALE_NAMES[i], static_cast<int>(MALE_NAMES[i].size()));
}

void pick_female_name(Game& game, Enemy& enemy) {
    const auto i = static_cast<std::size_t>(game_rand(game) % static_cast<int>(FEMALE_NAMES.size()));
    set_name(enemy, FEMALE_NAMES[i], static_cast<int>(FEMALE_NAMES[i].size()));
}

namespace {

// What every spawn shares, drawing its random numbers in this order: the
// height, the health, the identity.
void enter_play(Game& game, Enemy& enemy) {
    enemy.actor.y = static_cast<float>(game_rand(game) % T.spawn_y_range + T.spawn_y_least);
    enemy.decide_tick = 0;
    enemy.react_tick = 0;
    enemy.down_tick = 0;
    enemy.actor.speed = T.spawn_speed;
    enemy.active = 1;
    // One draw fills both fields, so the enemy's bar starts at 100 percent.
    const int hp = game_rand(game) % T.spawn_hp_range + T.spawn_hp_least;
    enemy.hp = hp;
    enemy.hp_max = hp;
    enemy.attack_tick = 0;
    enemy.land_y = 0;
    enemy.pair_mark = 0;
    enemy.windup_ms = T.spawn_windup_ms;
    enemy.uid = random_uid(game);
    enemy.sort_mark = 0;
    enemy.attack_started = 0;
}

}  // namespace

// Takes seven random numbers in a fixed order: kind, side, height, health, two for the identity,
// then the name. Adding, dropping or moving a draw changes every later enemy from the same random
// sequence. The enemy sets must be loaded first, since the frame width places the enemy.
void spawn_enemy(Game& game, Enemy& enemy) {
    AdventureArt& art = game.adventure_art;
    const int type = game_rand(game) % T.kind_range;
    // The limits are tested in rising order: below the first is A, from there up to the second is
    // B, and the rest is C.
    const EnemyKind kind = type < T.kind_a_below ? EnemyKind::A : type < T.kind_b_below ? EnemyKind::B : EnemyKind::C;
    SpriteSet* set = enemy_set(art, kind);
    // Replaces the whole actor, so position and speed have to be set after it.
    enemy.actor = make_actor(set);
    enemy.kind = kind;
    // The limit itself counts as right, so a limit of 4 would send five values, 0 to 4, to the
    // right edge.
    if (game_rand(game) % T.spawn_side_range <= T.spawn_right_upto) {
        enemy.actor.x = static_cast<float>(set->frame_w / 3 + SCREEN_WIDTH);  // just past the right edge
    } else {
        enemy.actor.x = T.spawn_left_x;
    }
    enter_play(game, enemy);
    enemy.damage = T.spawn_damage;
    if (kind == EnemyKind::C) {
        pick_female_name(game, enemy);
    } else {
        pick_male_name(game, enemy);
    }
}

// A boss keeps the damage its record held; the roster sets it.
void spawn_boss(Game& game, Enemy& enemy, EnemyKind kind, SpriteSet* set, std::string_view name) {
    // Still draws a height, a health and an identity through enter_play, although boss_setup then
    // overwrites the first two. Those four draws move the random sequence on.
    enemy.actor = make_actor(set);
    enemy.kind = kind;
    enemy.actor.x = T.boss_x;
    enter_play(game, enemy);
    set_name(enemy, name, static_cast<int>(name.size()));
}

// Sets up everything a level needs in one tick: old art out, new art in, then the pickup and the
// first wave. The art must be loaded before anything spawns, and the pickup spawns before the
// enemies, which fixes who gets which random numbers.
void level_setup(Game& game, int level) {
    AdventureState& a = game.adventure;
    const LevelDefinition& def = level_definition(level);

    a.level_loaded = 1;
    a.feel.on = game.options.modern ? 1 : 0;  // the adventure's rules, level after level
    if (level >= 1 && level <= 3) game.platform->play_music(LEVEL_MUSIC[level - 1]);
    // Section 0 is spawned here, not by next_wave, which raises the section before it spawns and
    // so starts at section 1.
    a.enemy_count = def.sections[0];
    a.section = 0;
    a.ground_y = def.ground_y;

    load_bitmap(game, def.background);

    release_set(game.adventure_art.enemy_set_a);
    release_set(game.adventure_art.enemy_set_b);
    release_set(game.adventure_art.enemy_set_c);
    if (!def.far_layer.bitmaps.empty()) release_set(game.adventure_art.layer_set);
    // Emptying before the resize gives each slot a fresh record; resizing alone would keep the old
    // enemies in the first slots.
    release_enemies(a);
    a.enemies.resize(static_cast<std::size_t>(a.enemy_count));
    release_set(game.adventure_art.pickup_set);
    a.health_pickup.emplace();

    // Level 1 fights the heroes' own art; with mirror colours on, the hero's
    // own set comes in its second colours.
    const bool mirror = game.options.mirror_colours && level == 1;
    load_set(game.adventure_art.enemy_set_a,
             mirror && game.player_character == FIGHTER_MING ? second_colour_files(FIGHTER_MING) : def.set_a);
    load_set(game.adventure_art.enemy_set_b,
             mirror && game.player_character == FIGHTER_KAZO ? second_colour_files(FIGHTER_KAZO) : def.set_b);
    load_set(game.adventure_art.enemy_set_c, def.set_c);
    load_set(game.adventure_art.pickup_set, PICKUP_FILES);
    // The bosses wear colours of their own, unless the classic colours are asked for.
    release_boss_sets(game.adventure_art);
    // With the option off these sets stay unloaded, and boss_set then falls back to the enemy
    // sets.
    if (game.options.mirror_colours)
        for (std::size_t i = 0; i < def.bosses.size() && i < game.adventure_art.boss_sets.size(); ++i)
            load_set(game.adventure_art.boss_sets[i], def.bosses[i].own);

    // The pickup is spawned like an enemy (drawing its random numbers), then
    // given its own art and hidden until a section places it.
    spawn_enemy(game, *a.health_pickup);
    a.health_pickup->actor = make_actor(&game.adventure_art.pickup_set);
    // Must follow the spawn, which marks the record active.
    a.health_pickup->active = 0;

    if (!def.far_layer.bitmaps.empty()) {
        load_set(game.adventure_art.layer_set, def.far_layer);
        a.far_layer = make_actor(&game.adventure_art.layer_set);
        a.far_layer.x = 0;
        a.far_layer.y = def.far_layer_y;
    }

    for (Enemy& enemy : a.enemies) {
        spawn_enemy(game, enemy);
        if (def.set_a_hits_hard && enemy.kind == EnemyKind::A) enemy.damage = T.set_a_hard_damage;
    }

    reset_scroll_rect(a, 0);
    landing_line(game.player) = 0;
    // Five sections give 4. When section_advance would go past this, it turns to the bosses.
    a.last_section = static_cast<int>(def.sections.size()) - 1;
    a.wave_level = level;
    if (def.keyed_background) a.background_key = WHITE_KEY;
}

int level_step(Game& game, int level) {
    if (game.adventure.feel.on) return modern_level_step(game, level);
    return level_rules(game, level);
}

// Blows are emptied before the step, so the fighters' pictures react only to blows landed in this
// tick. Level 3's layer drifts before the other choices, so it keeps moving under the pause menu
// and the credits.
int level_rules(Game& game, int level) {
    AdventureState& a = game.adventure;
    a.blows.clear();
    if (level == 3) {
        drift_far_layer(game);
        if (a.adventure_won) return credits_roll_step(game) != 0 ? SCREEN_TITLE : SCREEN_ADVENTURE;
    }
    // Shifts the hero by 0 to 6 pixels taken from the clock, so two runs with the same input come
    // apart. It must stay off in normal play.
    if (game.step_reads_wall_clock) {  // the sync test's own check
        const auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
        game.player.x += static_cast<float>(ns % 7);
    }
    // The loop returns true only when the player leaves after a game over.
    if (a.paused == 0) return level_loop(game) ? SCREEN_TITLE : SCREEN_ADVENTURE;
    return pause_menu_step(game) != 0 ? SCREEN_TITLE : SCREEN_ADVENTURE;
}

// Runs between the step and the drawing, so the new picture is there for this very frame. The
// request is cleared once served; otherwise the picture would load again on every tick.
void load_due_picture(Game& game) {
    AdventureArt& art = game.adventure_art;
    if (art.picture_due.empty()) return;
    release_background(game);
    load_bitmap(game, art.picture_due);
    art.picture_due = {};
}

void release_due_adventure_art(Game& game) {
    AdventureArt& art = game.adventure_art;
    // The flags are copied and cleared before any work, so each request is served once. Showing
    // the cursor comes first and hiding it last, so hiding wins if both are asked for.
    const std::uint8_t due = art.due;
    art.due = 0;
    if (due & ADVENTURE_DUE_SHOW_CURSOR) game.platform->show_cursor(true);
    if (due & ADVENTURE_DUE_LEVEL_ART) {
        release_background(game);
        release_set(art.enemy_set_a);
        release_set(art.enemy_set_b);
        release_set(art.enemy_set_c);
        release_boss_sets(art);
        release_set(art.pickup_set);
        release_set(art.layer_set);
    }
    if (due & ADVENTURE_DUE_TEARDOWN) adventure_teardown(game);
    if (due & ADVENTURE_DUE_HIDE_CURSOR) game.platform->show_cursor(false);
}

// A level not yet loaded is set up and played in the same tick, except that level 1 first waits in
// hero select until a hero is chosen. The step only fills the frame view; art is freed after
// draw_view because the view may still show sprites from it.
int level_tick(Game& game, int level) {
    AdventureState& a = game.adventure;
    if (a.level_loaded == 0) {
        if (level == 1 && a.hero_chosen == 0) {
            a.blows.clear();
            hero_select_tick(game);
            return SCREEN_ADVENTURE;
        }
        level_setup(game, level);
    }
    const int next = level_step(game, level);
    load_due_picture(game);
    draw_view(game);
    release_due_adventure_art(game);
    return next;
}

// Goes further than the release between levels: the hero select and portrait sets go too, along
// with the enemies and the pickup.
void adventure_teardown(Game& game) {
    AdventureState& a = game.adventure;
    release_set(game.adventure_art.enemy_set_a);
    release_set(game.adventure_art.enemy_set_b);
    release_set(game.adventure_art.enemy_set_c);
    release_boss_sets(game.adventure_art);
    release_set(game.adventure_art.select_set_d);
    release_set(game.adventure_art.portrait_set);
    release_enemies(a);
    release_set(game.adventure_art.pickup_set);
    release_set(game.adventure_art.layer_set);
    a.health_pickup.reset();
    release_background(game);
}

// Called in the middle of a step, before the frame is drawn. Clearing the chosen hero and the
// loaded mark, with the level back at 1, sends the next adventure tick to hero select. Lives,
// jumps and points are not touched here; game_over resets them itself.
void leave_adventure(Game& game) {
    AdventureState& a = game.adventure;
    // The art goes once this frame is drawn; the state at once.
    game.adventure_art.due |= ADVENTURE_DUE_TEARDOWN;
    release_enemies(a);
    a.health_pickup.reset();
    a.hero_chosen = 0;
    a.level_loaded = 0;
    a.enemy_count = 0;
    a.scroll_left = 0;
    a.level = 1;
    a.adventure_won = 0;
    a.paused = 0;
    // A boss fight left with its timer running must not end the next one early.
    a.level_timer = 0;
    a.feel = FeelState{};
}

}  // namespace bm
