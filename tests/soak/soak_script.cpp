// brassmoth-soak-script: writes a long headless script of random key presses
// that keeps visiting every screen of the game, for the soak run
// (tests/soak/soak.sh).
//
//   brassmoth-soak-script SEED VIRTUAL_MINUTES [--adventure] [--short] [--start-tick N]
//
// The script is a run of tours; a tour visits, in a random order, the title
// menu, the options screen with its controls and credits pages, a versus
// match quit from the pause menu, a training session, a match played out
// until the CPU wins both rounds and (with --adventure) adventure mode. On
// each screen it presses random keys from those that cannot leave it by
// chance (never Escape, which ends the game, and never Return on the title
// menu, whose last item does); it leaves each screen by the way the game
// offers, waiting with `until ... within` for every step, so a screen that
// offers no way forward fails the script on that line. While keys are
// pressed it prints the screen, both fighters and the hero about once a
// virtual second for soak.sh to check; every tour ends with a line
// "print soak_tour_N tick" (the first tour starts after "print soak_start
// tick"). --short makes every burst of keys shorter. The tick
// counter starts at a random count (a third of the time 20 virtual minutes
// before it wraps round, past 2^31 like a machine up for weeks) unless
// --start-tick gives one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Script {
    std::mt19937 rng;
    std::string text;
    std::uint64_t virtual_ms = 0;
    int frame_ms = 16;
    double scale = 1.0;  // burst lengths

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <typename T>
    const T& one_of(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    }
    // Keys let go since the last line that runs a pass. A key that goes up
    // and down again with no tick between is, to the game, a key held all
    // along: the screens' latches clear only on a tick on which the key is
    // up, so such a press is rightly not a new one (two Up taps meant to
    // move the options menu two rows would move it one). A player's finger
    // is never that quick, so the script lets one pass go by first.
    std::set<std::string> let_go;

    static std::vector<std::string> words(const std::string& l) {
        std::istringstream in(l);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
    void line(const std::string& l) {
        const std::vector<std::string> w = words(l);
        const std::string verb = w.empty() ? "" : w[0];
        if (verb == "hold" || verb == "tap") {
            const bool too_soon = std::any_of(w.begin() + 1, w.end(), [&](const std::string& k) { return let_go.contains(k); });
            if (too_soon) wait(frame_ms);
        }
        text += l;
        text += '\n';
        // An until may run no pass at all (its condition holds already); a
        // tap's pass has its keys down, and they go up after it.
        if (verb == "wait" || verb == "frames" || verb == "tap") let_go.clear();
        if (verb == "release" || verb == "tap") let_go.insert(w.begin() + 1, w.end());
    }
    void wait(int ms) {
        line("wait " + std::to_string(ms));
        virtual_ms += static_cast<std::uint64_t>(ms);
    }
    void tap(const std::string& key) {
        line("tap " + key);
        virtual_ms += static_cast<std::uint64_t>(frame_ms);
    }
    // Runs until the condition holds; `ms` is the longest it may take, and
    // about what it is counted as.
    void until(const std::string& condition, int ms, int counted_ms = 0) {
        line("until " + condition + " within " + std::to_string(ms));
        virtual_ms += static_cast<std::uint64_t>(counted_ms);
    }
    int burst_ms(int low, int high) { return std::max(200, static_cast<int>(pick(low, high) * scale)); }
};

const std::vector<std::string> TITLE_KEYS = {"Up", "Down", "Left", "Right", "Space", "A", "S", "D", "Q", "G"};
const std::vector<std::string> OPTIONS_KEYS = {"Up", "Down", "Left", "Right", "Space", "A", "S", "D", "Q", "G"};
const std::vector<std::string> FIGHTER_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "D", "Q", "G", "Return"};
const std::vector<std::string> STAGE_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "D", "Q", "G", "Space"};
// Space pauses the fight and picks in its menu; the menu's quit leads to the
// title menu, where Return is never pressed by chance.
const std::vector<std::string> FIGHT_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "Q", "D", "G", "Space"};
// A match meant to be played out is never paused.
const std::vector<std::string> MATCH_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "Q", "D", "G"};
const std::vector<std::string> HERO_SELECT_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "D", "Q", "G"};
const std::vector<std::string> LEVEL_KEYS = {"Left", "Right", "Up", "Down", "A", "S", "D", "Q", "G"};
// After an Enter, which may have left adventure mode, nothing that moves the
// title menu's choice.
const std::vector<std::string> SIDEWAYS_LEVEL_KEYS = {"Left", "Right", "A", "S", "D", "Q", "G"};

const std::string WATCH_VERSUS =
    "screen player.x player.y player.health opponent.x opponent.y opponent.health fighting round_number";
const std::string WATCH_ADVENTURE =
    "screen player.x player.y player.health level lives hero_chosen paused game_over_tick adventure_won";
const std::string WATCH_FRONT = "screen menu_item options_state";

// Random presses of `keys` for about `ms` virtual milliseconds: taps, holds
// of one or two keys, mouse moves and bare passes, printing `watch` about
// once a second. Every key is up again at the end.
void burst(Script& s, const std::vector<std::string>& keys, int ms, const std::string& watch) {
    const std::uint64_t end = s.virtual_ms + static_cast<std::uint64_t>(ms);
    std::uint64_t next_print = s.virtual_ms;
    while (s.virtual_ms < end) {
        if (s.virtual_ms >= next_print) {
            s.line("print " + watch);
            next_print = s.virtual_ms + 1000;
        }
        switch (s.pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                s.tap(s.one_of(keys));
                if (s.chance(60)) s.wait(s.pick(1, 250));
                break;
            case 3:
            case 4:
            case 5: {
                const std::string& key = s.one_of(keys);
                s.line("hold " + key);
                s.wait(s.pick(30, 1500));
                s.line("release " + key);
                break;
            }
            case 6: {
                const std::string& a = s.one_of(keys);
                const std::string& b = s.one_of(keys);
                s.line("hold " + a + " " + b);
                s.wait(s.pick(30, 900));
                s.line("release " + a + " " + b);
                break;
            }
            case 7: {
                const bool wild = s.chance(10);
                const int x = wild ? s.pick(-100000, 100000) : s.pick(-40, 1100);
                const int y = wild ? s.pick(-100000, 100000) : s.pick(-40, 900);
                s.line("mouse " + std::to_string(x) + " " + std::to_string(y));
                s.wait(s.pick(1, 120));
                break;
            }
            case 8:
                s.line("frames " + std::to_string(s.pick(1, 4)));
                s.virtual_ms += static_cast<std::uint64_t>(s.frame_ms);
                break;
            default:
                s.wait(s.pick(1, 400));
                break;
        }
    }
    std::string all = "release";
    for (const std::string& k : keys) all += " " + k;
    s.line(all);
}

void new_frame_time(Script& s) {
    static const std::vector<int> times = {16, 16, 16, 10, 20, 33, 50};
    s.frame_ms = s.one_of(times);
    s.line("frame-ms " + std::to_string(s.frame_ms));
}

// From the title menu, ready, to the screen behind item `item`.
void choose_title_item(Script& s, int item, int screen) {
    const std::string arrow = s.chance(50) ? "Down" : "Up";
    s.line("hold " + arrow);
    s.until("menu_item == " + std::to_string(item), 4000, 300);
    s.line("release " + arrow);
    s.line("hold Return");
    s.until("screen == " + std::to_string(screen), 2000, 350);
    s.line("release Return");
}

void back_on_title(Script& s) { s.until("title_state == 1", 5000, 50); }

void title_leg(Script& s) {
    s.line("# the title menu");
    burst(s, TITLE_KEYS, s.burst_ms(500, 6000), WATCH_FRONT);
    s.line("expect screen == 0");
}

void options_leg(Script& s) {
    s.line("# options, the controls page and the credits page");
    choose_title_item(s, 3, 5);
    burst(s, OPTIONS_KEYS, s.burst_ms(300, 3000), WATCH_FRONT);
    // Up twice reaches "Controls" from any item (each press moves one row).
    for (int i = 0; i < 2; ++i) {
        s.tap("Up");
        s.wait(60);
    }
    s.until("options_state == 0", 1000);
    s.tap("Return");
    s.until("options_state == 5", 1000, 20);
    burst(s, OPTIONS_KEYS, s.burst_ms(300, 3000), WATCH_FRONT);
    s.tap("Return");
    s.until("options_state == 0", 1000, 20);
    s.wait(60);
    s.tap("Down");
    s.until("options_state == 1", 1000, 20);
    s.wait(60);
    s.tap("Return");
    s.until("options_state == 4", 1000, 20);
    // The list scrolls for 15.6 s; an early Enter shows it whole at once.
    const int ms = s.burst_ms(300, 9000);
    burst(s, OPTIONS_KEYS, ms, WATCH_FRONT + " credits_y credits_hover_groups");
    if (s.chance(50)) {
        s.tap("Return");
        s.wait(100);
    }
    s.until("credits_y <= 100", 20000, 16000 - ms);
    s.wait(60);
    s.tap("Return");
    s.until("options_state == 0", 1000, 20);
    for (int i = 0; i < 2; ++i) {
        s.wait(60);
        s.tap("Down");
    }
    s.until("options_state == 2", 1000, 20);
    s.wait(60);
    s.tap("Return");
    s.until("screen == 0", 2000, 20);
    back_on_title(s);
}

// Fighter select, then stage select, up to the fight.
void to_the_fight(Script& s) {
    s.line("frames 1");
    burst(s, FIGHTER_KEYS, s.burst_ms(300, 4000), WATCH_VERSUS + " fighter_cursor");
    s.tap("Space");
    s.until("screen == 2", 5000, 20);
    burst(s, STAGE_KEYS, s.burst_ms(300, 3000), WATCH_VERSUS + " stage_cursor");
    s.tap("Return");
    s.until("screen == 3", 5000, 20);
}

void fight(Script& s, const std::vector<std::string>& keys) {
    const int bursts = s.pick(1, 3);
    for (int i = 0; i < bursts; ++i) {
        if (i > 0) new_frame_time(s);
        burst(s, keys, s.burst_ms(2000, 25000), WATCH_VERSUS);
    }
}

// From anywhere in versus mode to the title menu: the pause menu's quit
// (Space pauses, Down marks quit, Space takes it), Return through a stage
// select after a round, or the end of the match.
void quit_versus(Script& s) {
    s.line("hold Space Down Return");
    s.until("screen == 0", 60000, 3000);
    s.line("release Space Down Return");
    back_on_title(s);
}

void versus_leg(Script& s, bool training) {
    s.line(training ? "# a training session" : "# a versus match, quit from the pause menu");
    choose_title_item(s, training ? 2 : 1, 1);
    to_the_fight(s);
    fight(s, FIGHT_KEYS);
    quit_versus(s);
}

void match_leg(Script& s) {
    s.line("# a versus match played until the CPU has won both rounds");
    choose_title_item(s, 1, 1);
    to_the_fight(s);
    fight(s, MATCH_KEYS);
    s.line("print " + WATCH_VERSUS);
    s.until("screen != 3", 600000, 40000);
    s.line("print " + WATCH_VERSUS);
    s.line("expect screen == 2");
    burst(s, STAGE_KEYS, s.burst_ms(300, 2000), WATCH_VERSUS + " stage_cursor");
    s.tap("Return");
    s.until("screen == 3", 5000, 20);
    if (s.chance(50)) burst(s, MATCH_KEYS, s.burst_ms(1000, 10000), WATCH_VERSUS);
    s.until("screen == 0", 600000, 40000);
    back_on_title(s);
}

void adventure_leg(Script& s) {
    s.line("# adventure mode");
    choose_title_item(s, 0, 4);
    burst(s, HERO_SELECT_KEYS, s.burst_ms(300, 3000), WATCH_ADVENTURE);
    s.tap("Space");
    s.until("hero_chosen == 1", 3000, 20);
    const int bursts = s.pick(1, 3);
    for (int i = 0; i < bursts; ++i) {
        if (i > 0) new_frame_time(s);
        // Until an Enter is pressed the game stays in adventure mode.
        const bool entered = i > 0;
        burst(s, entered ? SIDEWAYS_LEVEL_KEYS : LEVEL_KEYS, s.burst_ms(2000, 30000), WATCH_ADVENTURE);
        if (s.chance(40)) {
            // The pause menu and back. Where there is none a game over three
            // seconds old or a credits roll leaves for the title menu, where
            // nothing pressed from here on moves the choice from adventure
            // mode; an Enter there, later than the title takes one, starts
            // adventure mode again.
            s.tap("Return");
            burst(s, {"Left", "Right", "A"}, s.burst_ms(200, 1500), WATCH_ADVENTURE);
            s.wait(400);
            s.tap("Return");
        }
    }
    // Out from anywhere in adventure mode. A credits roll (even one that
    // starts after a level change now) stops by itself, then Enter leaves it;
    // Enter leaves a game over three seconds old, and one pressed sooner
    // counts once let go, three seconds on. Space takes hero select's choice
    // and leaves the pause menu. The level opens the pause menu on an Enter
    // it sees pressed anew, so it first sees Enter up for a while: an Enter
    // that went to another screen (a game over, the roll) leaves the latch
    // set until then.
    s.line("print " + WATCH_ADVENTURE);
    s.wait(21000);
    s.tap("Return");
    s.wait(3000);
    s.line("hold Space");
    s.wait(500);
    s.line("release Space");
    s.wait(300);
    s.line("hold Space Return");
    s.until("screen == 0", 60000, 3000);
    s.line("release Space Return");
    back_on_title(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: brassmoth-soak-script SEED VIRTUAL_MINUTES [--adventure] [--short] [--start-tick N]\n";
        return 2;
    }
    Script s;
    const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
    const double minutes = std::strtod(argv[2], nullptr);
    bool adventure = false;
    long long start_tick = -1;
    for (int i = 3; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--adventure") adventure = true;
        else if (flag == "--short") s.scale = 0.3;
        else if (flag == "--start-tick" && i + 1 < argc) start_tick = std::strtoll(argv[++i], nullptr, 10);
        else {
            std::cerr << "brassmoth-soak-script: unknown option " << flag << "\n";
            return 2;
        }
    }
    s.rng.seed(static_cast<std::mt19937::result_type>(seed));
    const auto target = static_cast<std::uint64_t>(std::max(0.0, minutes) * 60000.0);

    s.line("# soak script: seed " + std::to_string(seed) + ", about " + std::to_string(target / 60000) +
           " virtual minutes" + (adventure ? ", adventure mode included" : ""));
    if (start_tick < 0 || start_tick > 0xFFFFFFFFLL) {
        constexpr long long BEFORE_THE_WRAP = 0xFFFFFFFFLL - 20LL * 60000;
        start_tick = s.chance(33) ? BEFORE_THE_WRAP
                                  : std::uniform_int_distribution<long long>(100000, BEFORE_THE_WRAP)(s.rng);
    }
    s.line("start-tick " + std::to_string(start_tick));
    s.line("start-time " + std::to_string(1000000000 + s.pick(0, 1000000000)));
    s.line("frame-ms 16");
    s.line("hold Return");
    s.until("title_state == 1", 10000, 3000);
    s.line("release Return");
    s.line("print soak_start tick");

    enum Leg { TITLE, OPTIONS, VERSUS, TRAINING, MATCH, ADVENTURE };
    std::vector<Leg> legs = {TITLE, OPTIONS, VERSUS, TRAINING, MATCH};
    if (adventure) legs.push_back(ADVENTURE);
    int tour = 0;
    do {
        std::shuffle(legs.begin(), legs.end(), s.rng);
        for (Leg leg : legs) {
            new_frame_time(s);
            switch (leg) {
                case TITLE: title_leg(s); break;
                case OPTIONS: options_leg(s); break;
                case VERSUS: versus_leg(s, false); break;
                case TRAINING: versus_leg(s, true); break;
                case MATCH: match_leg(s); break;
                case ADVENTURE: adventure_leg(s); break;
            }
        }
        // With the tick count, so soak.sh can tell that the counter wrapped round.
        s.line("print soak_tour_" + std::to_string(++tour) + " tick");
        // A screenshot at the end of every tour, over the last one: the runner
        // replaces only a shot of its own.
        s.line("shot soak_tour.png");
    } while (s.virtual_ms < target);
    std::cout << s.text;
    return 0;
}
