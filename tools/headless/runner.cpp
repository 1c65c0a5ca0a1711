// brassmoth-headless [--data DIR] [--record FILE] [--debug] SCRIPT: the real game
// on the headless back end, driven by a script (see README.md for the commands),
// with the training aids as the real game has them. --record writes the run as
// a recording that replays it; --names lists every name a script can read.
#include <unistd.h>

#include <charconv>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/recording.h"
#include "game/screens.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "game/game.h"
#include "game/values.h"
#include "platform/headless_platform.h"
#include "app/script.h"
#include "synctest.h"

namespace bm {
namespace {

// What a script's names read: the game, and the two values only the headless
// platform knows.
struct Watched {
    const Game* game = nullptr;
    HeadlessPlatform* platform = nullptr;
};

const Fields<Watched>& watched_fields() {
    static const Fields<Watched> fields{
        "",
        {
            computed("tick", [](const Watched& w) -> Value { return w.platform->tick_count(); }),
            computed("cursor", [](const Watched& w) -> Value {
                return std::string(w.platform->cursor_shown() ? "shown" : "hidden");
            }),
            computed("random", [](const Watched& w) -> Value { return w.game->random.state; }),
            mount([](const Watched& w) { return w.game; }, game_fields()),
        }};
    return fields;
}

std::optional<std::string> lookup(const Game& game, HeadlessPlatform& platform, const std::string& name) {
    return find_text(watched_fields(), Watched{&game, &platform}, name);
}

bool as_number(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool compare(const std::string& left, const std::string& op, const std::string& right) {
    double a = 0, b = 0;
    int order = 0;
    if (as_number(left, a) && as_number(right, b)) {
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        const int c = left.compare(right);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    return order >= 0;
}

// What a script hands the game below the recorder: the messages of `take`,
// ahead of the queue, and the milliseconds of each flip of a `pass`.
class ScriptFeed final : public PlatformLayer {
public:
    explicit ScriptFeed(HeadlessPlatform& platform) : PlatformLayer(platform), platform_(platform) {}

    void take_next(const std::optional<Message>& message) { taken_.push_back(message); }
    void set_pass(const std::vector<long long>& flips) { flips_.assign(flips.begin(), flips.end()); }
    void end_pass() { flips_.clear(); }

    bool take_message(Message& message) override {
        if (taken_.empty()) return PlatformLayer::take_message(message);
        const std::optional<Message> taken = taken_.front();
        taken_.pop_front();
        if (!taken) return false;  // take none
        message = *taken;
        return true;
    }
    void flip() override {
        if (!flips_.empty()) {
            platform_.set_frame_ms(static_cast<int>(flips_.front()));
            if (flips_.size() > 1) flips_.pop_front();
        }
        PlatformLayer::flip();
    }

private:
    HeadlessPlatform& platform_;
    std::deque<std::optional<Message>> taken_;  // an empty entry: that pass takes nothing
    std::deque<long long> flips_;
};

class Runner {
public:
    Runner(std::ostream& out, std::string shot_dir, std::ostream* record, bool debug, int synctest = 0,
           bool wall_clock = false)
        : platform_(out), taken_(platform_), shot_dir_(std::move(shot_dir)), record_(record), wall_clock_(wall_clock) {
        aids_.debug = debug;
        if (synctest > 0) sync_.emplace(synctest);
    }

    int run(const ParsedScript& script) {
        // Settings that must hold before the first pass are applied first.
        for (const ScriptCommand& c : script.commands) {
            if (c.kind == ScriptCommand::Kind::StartTick) platform_.set_start_tick(static_cast<std::uint32_t>(c.number));
        }
        // The game runs on the aids' clock, over the recorder when there is one,
        // over the messages that `take` hands it first.
        Platform* below = &taken_;
        if (record_) {
            recorder_.emplace(taken_, *record_);
            if (aids_.debug) recorder_->note("debug");
            below = &*recorder_;
        }
        clock_.emplace(*below);
        aids_.clock = &*clock_;
        game_ = make_game(*clock_);
        game_->step_reads_wall_clock = wall_clock_;
        int status = 0;
        for (const ScriptCommand& c : script.commands) {
            status = execute(c);
            if (status != 0 || game_->loop_ended || sync_failed_) break;
        }
        finish();
        if (sync_) {
            if (sync_failed_) return 1;
            if (status == 0) platform_.log_event("synctest ok: " + std::to_string(sync_->checked()) + " ticks run again");
        }
        return status;
    }

private:
    // One pass of the main loop; false once the game has ended.
    bool pass() {
        if (sync_failed_) return false;
        if (sync_) sync_->before_pass(*game_);
        const bool running = run_pass(*game_, &aids_);
        std::string failure;
        if (running && sync_ && !sync_->after_pass(*game_, failure)) {
            platform_.log_event(failure);
            sync_failed_ = true;
            finish();
            return false;
        }
        if (!running) {
            finish();
            return false;
        }
        return true;
    }

    void finish() {
        if (finished_) return;
        finished_ = true;
        if (game_->loop_ended) platform_.log_event("quit");
        if (recorder_) recorder_->finish(final_checks(*game_));
        shutdown(*game_);
    }

    int fail(const ScriptCommand& c, const std::string& why) {
        platform_.log_event("fail " + std::to_string(c.line) + ": " + c.text + " (" + why + ")");
        return 1;
    }

    // The condition of an until/expect; `why` says what was seen.
    bool holds(const ScriptCommand& c, std::string& why, bool& known) {
        const std::optional<std::string> value = lookup(*game_, platform_, c.names[0]);
        known = value.has_value();
        if (!known) {
            why = "unknown name " + c.names[0];
            return false;
        }
        why = c.names[0] + " is " + *value;
        return compare(*value, c.names[1], c.names[2]);
    }

    // A line that reads the game, kept in the recording at the same place so its
    // replay reads the same.
    void note(const std::string& line) {
        if (recorder_) recorder_->note(line);
    }

    int execute(const ScriptCommand& c) {
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
            case Kind::FrameMs:
                frame_ms_ = static_cast<int>(c.number);
                platform_.set_frame_ms(frame_ms_);
                return 0;
            case Kind::Pass:
                taken_.set_pass(c.flips);
                pass();
                taken_.end_pass();
                platform_.set_frame_ms(frame_ms_);
                return 0;
            case Kind::Take:
                taken_.take_next(c.take_none ? std::nullopt : std::optional<Message>(Message{c.message, c.x, c.y}));
                return 0;
            case Kind::Debug:
                aids_.debug = true;
                note("debug");
                return 0;
            case Kind::StartTick: return 0;  // applied before the first pass
            case Kind::StartTime: platform_.set_start_time(c.number); return 0;
            case Kind::Hold:
            case Kind::Release:
                for (Key k : c.keys) platform_.set_key(k, c.kind == Kind::Hold);
                return 0;
            case Kind::Tap:
                for (Key k : c.keys) platform_.set_key(k, true);
                pass();
                for (Key k : c.keys) platform_.set_key(k, false);
                return 0;
            case Kind::Mouse: platform_.push_mouse_move(c.x, c.y); return 0;
            case Kind::Frames:
                for (long long i = 0; i < c.number; ++i) {
                    if (!pass()) return 0;
                }
                return 0;
            case Kind::Wait: {
                const std::uint64_t until = platform_.elapsed_ms() + static_cast<std::uint64_t>(c.number);
                while (platform_.elapsed_ms() < until) {
                    const std::uint64_t before = platform_.elapsed_ms();
                    if (!pass()) return 0;
                    if (platform_.elapsed_ms() == before) break;  // a frame time of 0 never advances
                }
                return 0;
            }
            case Kind::Until: {
                const std::uint64_t deadline = platform_.elapsed_ms() + static_cast<std::uint64_t>(c.number);
                std::string why;
                bool known = false;
                std::uint64_t stalled = 0;
                while (!holds(c, why, known)) {
                    if (!known) return fail(c, why);
                    if (platform_.elapsed_ms() >= deadline || stalled > 100000) {
                        return fail(c, "not within " + std::to_string(c.number) + " ms; " + why);
                    }
                    const std::uint64_t before = platform_.elapsed_ms();
                    if (!pass()) return fail(c, "the game ended; " + why);
                    stalled = platform_.elapsed_ms() == before ? stalled + 1 : 0;
                }
                note("expect " + c.names[0] + " " + c.names[1] + " " + c.names[2]);
                return 0;
            }
            case Kind::Expect: {
                note(c.text);
                std::string why;
                bool known = false;
                if (!holds(c, why, known)) return fail(c, why);
                return 0;
            }
            case Kind::Print: {
                note(c.text);
                std::string line = "print";
                for (const std::string& name : c.names) {
                    line += " " + name + "=" + lookup(*game_, platform_, name).value_or("?");
                }
                platform_.log_event(line);
                return 0;
            }
            case Kind::Shot: {
                note(c.text);
                const Surface* frame = platform_.presented();
                SurfacePtr blank;
                if (!frame) {
                    blank = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
                    frame = blank.get();
                }
                // Shots land relative to where the runner was started, not in the data directory.
                const std::string path = c.file[0] == '/' ? c.file : shot_dir_ + "/" + c.file;
                if (!write_png(*frame, path)) return fail(c, "cannot write " + c.file);
                return 0;
            }
        }
        return 0;
    }

    HeadlessPlatform platform_;
    ScriptFeed taken_;
    std::string shot_dir_;
    std::ostream* record_;
    std::optional<Recorder> recorder_;
    std::optional<FrozenClock> clock_;
    TrainingAids aids_;
    std::unique_ptr<Game> game_;
    int frame_ms_ = 16;
    bool finished_ = false;
    bool wall_clock_ = false;
    std::optional<SyncTest> sync_;
    bool sync_failed_ = false;
};

int usage() {
    std::cerr << "usage: brassmoth-headless [--data DIR] [--record FILE] [--debug] [--synctest N] SCRIPT   (SCRIPT - reads standard input)\n"
                 "       brassmoth-headless --names               (every name a script can read)\n"
                 "  --record FILE  write the run as a recording that replays it (not over a file that is not one)\n"
                 "  --debug        the training aids (F1 to F6) on every screen\n"
                 "  --synctest N   on every tick of a fight, run the last N ticks (1 to 8) again from the state\n"
                 "                 saved before them and compare checksums; exits 1 at the first that differs\n"
                 "  --synctest-wall-clock   (tests of the sync test) let the fight's step read the wall clock\n";
    return 2;
}

int print_names() {
    for (const std::string& name : all_names(watched_fields())) std::cout << name << "\n";
    return 0;
}

}  // namespace
}  // namespace bm

int main(int argc, char** argv) {
    std::string data_dir;
    std::string script_path;
    std::string record_path;
    bool debug = false;
    int synctest = 0;
    bool wall_clock = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--names") {
            if (argc != 2) return bm::usage();
            return bm::print_names();
        }
        if (arg == "--data") {
            if (i + 1 >= argc) return bm::usage();
            data_dir = argv[++i];
        } else if (arg == "--record") {
            if (i + 1 >= argc) return bm::usage();
            record_path = argv[++i];
        } else if (arg == "--debug") {
            debug = true;
        } else if (arg == "--synctest") {
            if (i + 1 >= argc) return bm::usage();
            const std::string n = argv[++i];
            if (n.size() != 1 || n[0] < '1' || n[0] > '0' + bm::SYNCTEST_MAX_DEPTH) return bm::usage();
            synctest = n[0] - '0';
        } else if (arg == "--synctest-wall-clock") {
            wall_clock = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return bm::usage();
        } else if (script_path.empty()) {
            script_path = arg;
        } else {
            return bm::usage();
        }
    }
    if (script_path.empty()) return bm::usage();

    std::string text;
    if (script_path == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        text = buffer.str();
    } else {
        std::ifstream file(script_path, std::ios::binary);
        if (!file) {
            std::cerr << "brassmoth-headless: cannot read script " << script_path << "\n";
            return 2;
        }
        std::ostringstream buffer;
        buffer << file.rdbuf();
        text = buffer.str();
    }
    const bm::ParsedScript script = bm::parse_script(text);
    if (!script.error.empty()) {
        std::cerr << "brassmoth-headless: " << script_path << ":" << script.error << "\n";
        return 2;
    }
    // The recording opens where the runner was started, before it enters the data directory.
    bm::RunRequest request;
    request.record_file = record_path;
    bm::PreparedRun prepared;
    std::string why;
    if (!bm::prepare_run(request, prepared, why)) {
        std::cerr << "brassmoth-headless: " << why << "\n";
        return 2;
    }
    std::string start_dir = ".";
    if (char* cwd = getcwd(nullptr, 0)) {
        start_dir = cwd;
        std::free(cwd);
    }
    if (!data_dir.empty() && chdir(data_dir.c_str()) != 0) {
        std::cerr << "brassmoth-headless: cannot enter data directory " << data_dir << "\n";
        return 2;
    }
    bm::Runner runner(std::cout, start_dir, prepared.record.get(), debug, synctest, wall_clock);
    const int status = runner.run(script);
    if (prepared.record) {
        prepared.record->close();
        if (!*prepared.record) {
            std::cerr << "brassmoth-headless: the recording " << record_path << " could not be written in full\n";
            return status == 0 ? 1 : status;
        }
    }
    return status;
}
