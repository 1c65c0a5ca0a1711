// brassmoth-headless [--data DIR] [--record FILE] [--debug] [--modern] SCRIPT: the real game
// on the headless back end, driven by a script (see README.md for the commands),
// with the training aids as the real game has them. --record writes the run as
// a recording that replays it; --names lists every name a script can read.
// --host ADDR:PORT and --join ADDR:PORT run one side of an online session, on
// the real clock at 60 passes a second.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>
#include <cstdio>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/online.h"
#include "app/recording.h"
#include "game/screens.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "game/game.h"
#include "game/match_state.h"
#include "game/values.h"
#include "net/readout.h"
#include "platform/headless_platform.h"
#include "app/script.h"
#include "platform/printable.h"
#include "platform/screenshot.h"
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
            // 16 hex digits of the checksum of the match state as it stands.
            computed("match_checksum", [](const Watched& w) -> Value {
                char text[17];
                std::snprintf(text, sizeof text, "%016llx",
                              static_cast<unsigned long long>(match_checksum(*w.game)));
                return std::string(text);
            }),
            computed("music", [](const Watched& w) -> Value {
                return w.platform->music().empty() ? std::string("none") : w.platform->music();
            }),
            mount([](const Watched& w) { return w.game; }, game_fields()),
        }};
    return fields;
}

// The names of online play (app/online.h): net.NAME of the session (net.state
// is "off" with none), online.line, the online screen's first line ("" when it
// shows none), and online.match_tick and online.match_checksum.
constexpr std::string_view NET_PREFIX = "net.";
constexpr std::string_view ONLINE_PREFIX = "online.";

std::optional<std::string> lookup(const Game& game, HeadlessPlatform& platform, const OnlinePlay* online,
                                  const std::string& name) {
    if (name.rfind(NET_PREFIX, 0) == 0 || name.rfind(ONLINE_PREFIX, 0) == 0) return online_value(online, name);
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
           bool wall_clock = false, std::optional<OnlinePlay> online = std::nullopt)
        : platform_(out), taken_(platform_), shot_dir_(std::move(shot_dir)), record_(record), online_(std::move(online)),
          wall_clock_(wall_clock) {
        aids_.debug = debug;
        if (synctest > 0) sync_.emplace(synctest);
    }

    // --modern: the game plays with the modern feel (as a script's `modern` line asks).
    void set_modern(bool modern) { modern_ = modern; }

    // Runs a script found usable by outline_script, reading it again line by line.
    int run(std::string_view text, const ScriptOutline& outline) {
        // Settings that must hold before the first pass are applied first.
        if (outline.start_tick) platform_.set_start_tick(*outline.start_tick);
        // The game runs on the aids' clock, over the recorder when there is one,
        // over the messages that `take` hands it first.
        Platform* below = &taken_;
        // Online, the recording is the match as confirmed (app/online.h).
        if (online_ && record_) online_->record = record_;
        if (record_ && !online_) {
            recorder_.emplace(taken_, *record_);
            if (aids_.debug) recorder_->note("debug");
            // The rules the run plays by: its replay plays by them too.
            if (modern_ || outline.modern) recorder_->note("modern");
            below = &*recorder_;
        }
        clock_.emplace(*below);
        aids_.clock = &*clock_;
        game_ = make_game(*clock_);
        game_->step_reads_wall_clock = wall_clock_;
        game_->options.modern = modern_ || outline.modern;
        if (online_) {
            online_->clock = below;
            start_online(*game_, *online_);
        }
        int status = 0;
        ScriptReader reader(text);
        ScriptCommand c;
        while (reader.next(c)) {
            status = execute(c);
            if (past_limit_) status = 2;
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
    // One pass of the main loop; false once the game has ended, or the script
    // has run past what a script may take.
    bool pass() {
        if (past_limit_ || sync_failed_) return false;
        if (++passes_ > MAX_SCRIPT_PASSES || platform_.elapsed_ms() > MAX_SCRIPT_MS) {
            past_limit_ = true;
            platform_.log_event("fail: the script runs past " + std::to_string(MAX_SCRIPT_MS / 3600000) +
                                " hours of game time or " + std::to_string(MAX_SCRIPT_PASSES) +
                                " passes, more than any script may take");
            return false;
        }
        if (sync_) sync_->before_pass(*game_);
        if (online_ && !online_->replaying) pace();
        const bool running =
            run_pass(*game_, &aids_, sync_ ? sync_->watch() : nullptr, online_ ? &*online_ : nullptr);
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

    // Online, the clock follows the real one: each pass starts a 60th of a
    // second after the one before (later when a pass took longer: a slow
    // pass is not caught up with passes of no time) and moves the game's clock
    // on by the real time since the last.
    void pace() {
        using Clock = std::chrono::steady_clock;
        if (!paced_from_) {
            paced_from_ = Clock::now();
            last_pass_ = *paced_from_;
        }
        std::this_thread::sleep_until(last_pass_ + std::chrono::microseconds(1000000 / 60));
        last_pass_ = Clock::now();
        const auto real_ms = static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(last_pass_ - *paced_from_).count());
        platform_.set_frame_ms(static_cast<int>(std::clamp<long long>(real_ms - paced_ms_, 1, 1000)));
        paced_ms_ = std::max(paced_ms_ + 1, real_ms);
    }

    void finish() {
        if (finished_) return;
        finished_ = true;
        if (game_->loop_ended) platform_.log_event("quit");
        if (online_) stop_online(*online_);
        if (recorder_) recorder_->finish(final_checks(*game_));
        shutdown(*game_);
    }

    int fail(const ScriptCommand& c, const std::string& why) {
        // The line comes from the script's file: quoted, so it cannot drive a terminal.
        platform_.log_event(printable("fail " + std::to_string(c.line) + ": " + c.text + " (" + why + ")"));
        return 1;
    }

    // The condition of an until/expect; `why` says what was seen.
    bool holds(const ScriptCommand& c, std::string& why, bool& known) {
        const std::optional<std::string> value = lookup(*game_, platform_, online_ ? &*online_ : nullptr, c.names[0]);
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
            case Kind::Modern: return 0;     // so is this
            case Kind::End: return 0;
            case Kind::OnlineMatch:
                // A recording of an online match: in step from here, as it was played.
                note(c.text);
                online_.emplace();
                online_->dump_dir = shot_dir_;
                start_online_replay(*game_, *online_, static_cast<std::uint32_t>(c.number));
                return 0;
            case Kind::StartTime: platform_.set_start_time(c.number); return 0;
            case Kind::Hold:
            case Kind::Release:
                for (Key k : c.keys) platform_.set_key(k, c.kind == Kind::Hold);
                for (Key k : c.second_keys) platform_.set_second_key(k, c.kind == Kind::Hold);
                return 0;
            case Kind::Tap:
                for (Key k : c.keys) platform_.set_key(k, true);
                for (Key k : c.second_keys) platform_.set_second_key(k, true);
                pass();
                for (Key k : c.keys) platform_.set_key(k, false);
                for (Key k : c.second_keys) platform_.set_second_key(k, false);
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
                    if (!pass()) return past_limit_ ? 2 : fail(c, "the game ended; " + why);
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
                    line += " " + name + "=" + lookup(*game_, platform_, online_ ? &*online_ : nullptr, name).value_or("?");
                }
                platform_.log_event(printable(line));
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
                // Shots land in the folder for shots (where the runner was
                // started, unless --shots names one), never in the data
                // directory, and never over a file that is not a shot.
                std::string why;
                if (!write_shot(*frame, shot_dir_, c.file, &why)) return fail(c, why);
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
    long long passes_ = 0;
    std::optional<OnlinePlay> online_;
    std::optional<std::chrono::steady_clock::time_point> paced_from_;
    std::chrono::steady_clock::time_point last_pass_;
    long long paced_ms_ = 0;
    bool past_limit_ = false;
    bool wall_clock_ = false;
    bool modern_ = false;
    std::optional<SyncTest> sync_;
    bool sync_failed_ = false;
};

int usage() {
    std::cerr << "usage: brassmoth-headless [--data DIR] [--record FILE] [--shots DIR] [--debug] [--modern] [--synctest N] SCRIPT   (SCRIPT - reads standard input)\n"
                 "       brassmoth-headless --names               (every name a script can read)\n"
                 "  --record FILE  write the run as a recording that replays it (not over a file that is not one)\n"
                 "  --shots DIR    the folder the script's shots go to (the folder the runner was started in)\n"
                 "  --debug        the training aids (F1 to F6) on every screen\n"
                 "  --modern       play with the modern feel (as the game's --modern, or a script's modern line)\n"
                 "  --synctest N   on every tick of a fight or an adventure level, run the last N ticks (1 to 8)\n"
                 "                 again from the state saved before them and compare checksums; exits 1 at\n"
                 "                 the first that differs\n"
                 "  --synctest-wall-clock   (tests of the sync test) let the ticks read the wall clock\n"

                 "  --input-delay N   online: hold this side's inputs back N ticks (0 to 8)\n"
                 "  --desync-after-tick N   (tests of online play) this side's game goes its own way after tick N\n"
                 "       brassmoth-headless [OPTION]... --host ADDR:PORT SCRIPT   (one side of an online session:\n"
                 "       brassmoth-headless [OPTION]... --join ADDR:PORT SCRIPT    the real clock, 60 passes a second)\n";
    return 2;
}

int print_names() {
    for (const std::string& name : all_names(watched_fields())) std::cout << name << "\n";
    for (const char* name : {"net.state", "net.side", "net.ping", "net.input_delay", "net.rollbacks", "net.max_rollback",
                             "net.desyncs", "net.confirmed_tick", "net.checksum.N", "online.line", "online.match_tick",
                             "online.match_checksum"})
        std::cout << name << "\n";
    return 0;
}

}  // namespace
}  // namespace bm

int main(int argc, char** argv) {
    std::string data_dir;
    std::string script_path;
    std::string record_path;
    std::string shots_dir;
    bool debug = false;
    bool modern = false;
    std::optional<bm::OnlinePlay> online;
    int input_delay = -1;  // the session's own unless given
    int synctest = 0;
    bool wall_clock = false;
    std::optional<std::uint32_t> desync_after;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--names") {
            if (argc != 2) return bm::usage();
            return bm::print_names();
        }
        if (arg == "--data" || arg == "--record" || arg == "--shots") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return bm::usage();
            (arg == "--data" ? data_dir : arg == "--record" ? record_path : shots_dir) = argv[++i];
        } else if (arg == "--debug") {
            debug = true;
        } else if (arg == "--modern") {
            modern = true;
        } else if (arg == "--host" || arg == "--join") {
            if (online || i + 1 >= argc) return bm::usage();
            online.emplace();
            bm::OnlineRequest& r = online->request;
            r.host = arg == "--host";
            r.join = !r.host;
            std::string host;
            std::string why;
            if (!bm::net::parse_host_port(argv[++i], host, r.port, why)) {
                std::cerr << "brassmoth-headless: " << arg << " takes ADDR:PORT: " << bm::printable(why) << "\n";
                return 2;
            }
            (r.host ? r.listen_host : r.peer_host) = host;
        } else if (arg == "--input-delay") {
            if (i + 1 >= argc) return bm::usage();
            const std::string n = argv[++i];
            if (n.size() != 1 || n[0] < '0' || n[0] > '0' + bm::net::MAX_INPUT_DELAY) return bm::usage();
            input_delay = n[0] - '0';
        } else if (arg == "--synctest") {
            if (i + 1 >= argc) return bm::usage();
            const std::string n = argv[++i];
            if (n.size() != 1 || n[0] < '1' || n[0] > '0' + bm::SYNCTEST_MAX_DEPTH) return bm::usage();
            synctest = n[0] - '0';
        } else if (arg == "--synctest-wall-clock") {
            wall_clock = true;
        } else if (arg == "--desync-after-tick") {
            // Tests only: this side's game goes its own way after that tick in step.
            if (i + 1 >= argc) return bm::usage();
            const std::string n = argv[++i];
            if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) return bm::usage();
            desync_after = static_cast<std::uint32_t>(std::stoul(n));
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return bm::usage();
        } else if (script_path.empty()) {
            script_path = arg;
        } else {
            return bm::usage();
        }
    }
    if (script_path.empty()) return bm::usage();
    auto say = [](const std::string& text) {
        std::cerr << "brassmoth-headless: " << bm::printable(text) << "\n";
        return 2;
    };

    // The script is read whole (at most MAX_SCRIPT_BYTES) and then run line by line.
    std::string text;
    std::string why;
    if (!bm::read_script_file(script_path, false, text, why)) return say("cannot read script " + script_path + ": " + why);
    // Online, the clock is the real one: a script cannot set how long a pass takes.
    const bm::ScriptOutline outline = bm::outline_script(text, [&](const bm::ScriptCommand& c) {
        using Kind = bm::ScriptCommand::Kind;
        if (online && (c.kind == Kind::Pass || c.kind == Kind::FrameMs))
            return std::string("an online run keeps the real clock: no pass or frame-ms lines");
        if (online && c.kind == Kind::OnlineMatch)
            return std::string("an online run plays its own match: online-match is for replaying one");
        return std::string();
    });
    if (!outline.error.empty()) return say(script_path + ":" + outline.error);
    // The recording opens where the runner was started, before it enters the data directory.
    bm::RunRequest request;
    request.record_file = record_path;
    request.script_file = script_path;
    bm::PreparedRun prepared;
    if (!bm::prepare_run(request, prepared, why)) return say(why);
    std::string start_dir = ".";
    if (char* cwd = getcwd(nullptr, 0)) {
        start_dir = cwd;
        std::free(cwd);
    }
    if (shots_dir.empty()) {
        shots_dir = start_dir;
    } else if (shots_dir[0] != '/') {
        shots_dir = start_dir + "/" + shots_dir;
    }
    const std::string dump_path = record_path.empty() ? std::string() : bm::dump_file_beside(record_path);
    if (!data_dir.empty() && chdir(data_dir.c_str()) != 0) return say("cannot enter data directory " + data_dir);
    if (online) {
        online->data_checksum = bm::game_data_checksum(".");
        // A desync's dump goes beside the recording, else with the shots.
        if (!record_path.empty()) online->dump_file = dump_path;
        online->dump_dir = shots_dir;
        if (desync_after) online->desync_after_tick = *desync_after;
    }
    if (online && input_delay >= 0) online->request.input_delay = input_delay;
    bm::Runner runner(std::cout, shots_dir, prepared.record.get(), debug, synctest, wall_clock, std::move(online));
    runner.set_modern(modern);
    int status = runner.run(std::string_view(text).substr(0, outline.length), outline);
    if (prepared.record) {
        prepared.record->close();
        if (!*prepared.record) {
            say("the recording " + record_path + " could not be written in full");
            return status == 0 ? 1 : status;
        }
    }
    if (outline.recording && !outline.ended) {
        say(script_path + " has no end line: the recording was cut short (the game that wrote it may have stopped "
                          "before it could finish), so its last checks are missing");
        if (status == 0) status = 1;
    }
    return status;
}
