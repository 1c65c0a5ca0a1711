// The game record: the shell's state, what both modes share, and each mode's own
// state, with the few operations every screen uses on it (background picture,
// drawing into the back buffer, the random generator, keys and the clock). It
// sits below the modes' code and the shell: one record is one running game;
// tests make as many as they like.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/adventure_state.h"
#include "game/credits.h"
#include "game/frontend_state.h"
#include "platform/platform.h"
#include "sprites/actor.h"
#include "game/random.h"
#include "game/tick_input.h"
#include "sprites/sprite_set.h"
#include "game/versus_state.h"

namespace bm {

// Screen numbers of the main loop.
enum ScreenNumber : int {
    SCREEN_TITLE = 0,
    SCREEN_FIGHTER_SELECT = 1,
    SCREEN_STAGE_SELECT = 2,
    SCREEN_FIGHT = 3,
    SCREEN_ADVENTURE = 4,
    SCREEN_OPTIONS = 5,
    SCREEN_ONLINE = 6,  // online play: waiting for or connecting to the other player, and why a session ended
    SCREEN_QUIT = 10,
};

// The lowest row a mouse position is stored with: the shell caps mouse_y here.
inline constexpr int MOUSE_Y_MAX = 766;

// What a player can switch on beyond the game as it always played; everything
// is off unless asked for.
struct GameOptions {
    // The opponent of a mirror match, and adventure enemies drawn from the
    // hero's own art, wear the fighter's second colour set, so that two
    // figures of one art can be told apart (only the look changes; the
    // classic colours show the very files of the original roster).
    bool mirror_colours = true;
    // The modern feel (game/feel_state.h): hit-stop, a shake on knock-downs,
    // light, heavy and miss sounds, buffered attacks and walks that stop when
    // let go. It changes the rules, so it is off unless asked for, and a match
    // or a level takes it into its state when it starts.
    bool modern = false;
};

// What a screen's tick asks to be shown, in drawing order: the background
// picture (whole, or keyed into a box), actors as they stood when the tick
// showed them (whole, or stretched into a box), texts, boxes and the credits.
// The tick fills it and draws nothing; draw_view puts it on the back buffer.
// It is no part of the state: the actors' copies name the art they show, and
// the picture is the one in the background slot when the view is drawn.
struct FrameView {
    // The longest text an item holds; a longer one is cut to it.
    static constexpr int TEXT_CAPACITY = 32;
    struct Item {
        enum class Kind : std::uint8_t { Background, BackgroundInRect, Actor, ActorInRect, Text, Box, Credits };
        Kind kind = Kind::Background;
        Actor actor;
        Rect rect;       // BackgroundInRect, ActorInRect, Box
        ColorKey key;    // BackgroundInRect
        int x = 0;       // Text
        int y = 0;       // Text; Credits: the list's top line
        int length = 0;  // Text: the characters drawn (see draw_text)
        int mode = 0;    // Text: highlighted; Box: RECT_FILL or RECT_FRAME
        int color = 0;   // Box: COLOR_WHITE, ...
        unsigned long groups = 0;  // Credits: the lit groups, as CreditGroups::to_ulong
        std::uint8_t text_size = 0;
        std::array<char, TEXT_CAPACITY> text{};
    };
    // An adventure level's busiest frame (a wave of fifteen with the HUD) takes
    // under forty.
    static constexpr int CAPACITY = 96;
    std::array<Item, CAPACITY> items{};
    int count = 0;
    // Where the whole picture is drawn from its place: a shake (0, 0 is still).
    int offset_x = 0;
    int offset_y = 0;
};

// A sound a tick asks for. Each one cuts the sound that is playing and starts
// its own, in the order asked, once the tick is over.
// The modern feel's blows have sounds of their own: a light blow, a heavy one
// and a blow that meets nothing. Select is the title menu's click.
enum class SoundId : std::uint8_t { Punch, Health, LightHit, HeavyHit, Miss, Select };
// The file a sound plays.
std::string_view sound_file(SoundId sound);

struct Game {
    explicit Game(Platform& platform_in) : platform(&platform_in) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform* platform;
    GameOptions options;
    // Test only (the sync test's own check): the fight's and the level's ticks
    // read the wall clock, which no rule may, so that a tick run again gives
    // another state.
    bool step_reads_wall_clock = false;

    // Shell.
    int screen = SCREEN_TITLE;
    std::uint32_t current_tick = 0;
    std::uint32_t previous_tick = 0;
    std::uint32_t platform_tick = 0;  // the platform's tick count when the clock last moved on
    int mouse_x = 0;
    int mouse_y = 0;  // at most MOUSE_Y_MAX
    int stage_select_loaded = 0;
    bool loop_ended = false;
    // The fixed step of a match between two players (app/shell.h): the match
    // ticks run so far (0 outside such a match), and the platform tick the
    // match's clock counts from while it runs.
    std::uint32_t match_tick = 0;
    std::uint32_t match_start = 0;
    bool match_clock = false;  // false: the clock starts counting again on the next pass
    TickInput match_input;     // read at the last pass's start, for the ticks due since

    // The one slot for the current full-screen picture, and the path it was loaded from.
    SurfacePtr background_surface;
    std::string background_name;

    Random random;

    // The input of the tick being run (game/tick_input.h): what the rules read
    // for keys, clock and calendar. The shell takes it once per pass.
    TickInput input;

    // Shared by both modes: the player's actor, its art and the character it holds.
    Actor player;
    SpriteSet player_sprites;
    int player_character = 0;

    FrontendState frontend;
    FrontendArt frontend_art;  // beside the state, not in it
    VersusState versus;
    VersusArt versus_art;  // beside the state, not in it
    FrameView view;        // what the last tick of a screen that draws from a view showed
    std::vector<SoundId> sounds;  // what the tick being run asks to hear; played and emptied after it
    AdventureState adventure;
    AdventureArt adventure_art;  // beside the state, not in it
};

// A fresh game on the platform, with the frame clock set from its tick count.
std::unique_ptr<Game> make_game(Platform& platform);

// The most a pass moves the game's clock on. A longer pass (the process
// stopped, a laptop asleep, a debugger) counts as this long, so a stall plays
// as a pause instead of one huge step that throws everything off the screen.
inline constexpr std::uint32_t MAX_PASS_ELAPSED_MS = 100;

// The clock at the end of a pass: previous_tick takes current_tick, which moves
// on by what the platform's tick count did since the last pass, at most
// MAX_PASS_ELAPSED_MS (across the counter's wrap too); a clock set back is
// followed as it is.
void advance_clock(Game& game, std::uint32_t platform_tick);

// The frame clock: elapsed seconds of the pass, (current_tick - previous_tick) / 1000.
float elapsed_seconds(const Game& game);

// Loads a BMP into background_surface (replacing what it held). A file that does
// not load leaves the slot as it was.
void load_bitmap(Game& game, std::string_view path);
void release_background(Game& game);

// The back buffer to draw into (null before the display is set up).
inline Surface* screen_surface(Game& game) { return game.platform->back_buffer(); }
// Draws the current background picture over the whole back buffer.
void draw_background(Game& game);
// highlighted: TEXT_NORMAL or TEXT_HIGHLIGHTED; color_code: COLOR_WHITE, ...; mode: RECT_FILL or RECT_FRAME.
void draw_text(Game& game, int x, int y, std::string_view text, int length, int highlighted);
void draw_rect(Game& game, Rect rect, int color_code, int mode);
void draw(Game& game, const Actor& actor);
void draw_in_rect(Game& game, const Actor& actor, Rect rect);

// The frame view: a tick starts it empty, adds to it, and the screen draws it.
void clear_view(Game& game);
void show_background(Game& game);
void show(Game& game, const Actor& actor);
void show_in_rect(Game& game, const Actor& actor, Rect rect);
// The background picture into a box, keyed with the triple.
void show_background_in_rect(Game& game, Rect rect, ColorKey key);
// As draw_text and draw_rect draw them.
void show_text(Game& game, int x, int y, std::string_view text, int length, int highlighted);
void show_rect(Game& game, Rect rect, int color_code, int mode);
// The credits' lines with their top at top_y, the groups lit (draw_credits).
void show_credits(Game& game, int top_y, CreditGroups groups);
// Draws the view on the back buffer, in the order it was filled.
void draw_view(Game& game);

// A tick's sound: asked for by the rules, played by the shell after the tick.
inline void ask_sound(Game& game, SoundId sound) { game.sounds.push_back(sound); }
// Plays the sounds the tick asked for, in order, and forgets them.
void play_sound_events(Game& game);

// rand() and srand() of the game.
int game_rand(Game& game);
void game_srand(Game& game, std::uint32_t seed);

// Takes this pass's input record from the platform (the shell, once per pass).
void take_input(Game& game);
// Shows the back buffer in the middle of a tick (a "loading" notice before a
// load): the clock of the record moves on to the moment after the flip, as a
// tick that goes on after it sees that time.
void loading_flip(Game& game);

// The first player's key in this tick's input record.
inline bool key_down(const Game& game, Key key) { return player_down(game.input, 0, key); }
// The clock and the calendar of this tick's input record.
inline std::uint32_t now(const Game& game) { return game.input.tick_ms; }
inline std::int64_t calendar_now(const Game& game) { return game.input.calendar; }

}  // namespace bm
