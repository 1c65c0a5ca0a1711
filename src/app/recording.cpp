#include "app/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "game/screens.h"
#include "app/online.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "game/game.h"
#include "game/values.h"
#include "platform/printable.h"

namespace bm {

// ---- Recorder ----

Recorder::Recorder(Platform& below, std::ostream& out) : PlatformLayer(below), out_(out) {
    tick_ = below.tick_count();
    out_ << RECORDING_HEADER << ": replay it with brassmoth-headless FILE, or in the window with brassmoth --replay FILE\n";
    out_ << "start-tick " << tick_ << '\n';
    out_.flush();
}

void Recorder::note(std::string_view line) {
    if (finished_) return;
    end_pass();
    out_ << line << '\n';
}

// A new pass: the line of the one before, then what this one starts with.
void Recorder::begin_pass() {
    if (finished_) return;
    end_pass();
    in_pass_ = true;
    // The calendar as a replay works it out: the last start-time plus the whole
    // seconds since the start, which is what the game is given. A real clock's
    // seconds turn at other moments, so the two are up to a second apart; a
    // new start-time line only when they are further apart than that (the
    // calendar set by hand, a clock that went on while the game stood still).
    const std::int64_t real = below().calendar_time();
    const std::int64_t seconds = static_cast<std::int64_t>(elapsed_ / 1000);
    const std::int64_t given = calendar_base_.value_or(0) + seconds;
    if (!calendar_base_ || real - given > 1 || given - real > 1) {
        const std::int64_t base = std::max<std::int64_t>(real - seconds, 0);
        out_ << "start-time " << base << '\n';
        calendar_base_ = base;
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const Key key = static_cast<Key>(k);
        const bool down = below().key_down(key);
        if (down == keys_[k]) continue;
        keys_[k] = down;
        out_ << (down ? "hold " : "release ") << key_name(key) << '\n';
    }
    for (std::size_t k = 0; k < second_keys_.size(); ++k) {
        const Key key = static_cast<Key>(k);
        const bool down = second_player_has_key(key) && below().second_player_key_down(key);
        if (down == second_keys_[k]) continue;
        second_keys_[k] = down;
        out_ << (down ? "hold " : "release ") << SECOND_PLAYER_PREFIX << key_name(key) << '\n';
    }
}

void Recorder::end_pass() {
    if (flips_.empty()) return;
    out_ << "pass";
    for (std::uint32_t ms : flips_) out_ << ' ' << ms;
    out_ << '\n';
    out_.flush();
    flips_.clear();
    in_pass_ = false;
}

std::int64_t Recorder::calendar_time() {
    if (!in_pass_) begin_pass();
    return calendar_base_.value_or(0) + static_cast<std::int64_t>(elapsed_ / 1000);
}

bool Recorder::key_down(Key key) {
    if (!in_pass_) begin_pass();
    const auto k = static_cast<std::size_t>(key);
    return k < keys_.size() && keys_[k];
}

bool Recorder::second_player_key_down(Key key) {
    if (!in_pass_) begin_pass();
    const auto k = static_cast<std::size_t>(key);
    return k < second_keys_.size() && second_keys_[k];
}

bool Recorder::take_message(Message& message) {
    // Every pass of the main loop starts by taking a message. The window reads
    // its events then, so the keys are read after it: a press shorter than a
    // pass counts for the pass that follows it, as it does for the game.
    end_pass();
    const bool taken = below().take_message(message);
    begin_pass();
    if (!taken) {
        // A window may hand on what the game posted a pass late; a replay,
        // which has it at once, must wait as well.
        if (!finished_ && posted_quits_ + posted_destroys_ > 0) out_ << "take none\n";
        return false;
    }
    if (finished_) return true;
    switch (message.type) {
        case Message::Type::Destroy:
            // Only the game posts it, and will again in the replay.
            if (posted_destroys_ > 0) --posted_destroys_;
            break;
        case Message::Type::Quit:
            if (posted_quits_ > 0) {
                --posted_quits_;
                break;
            }
            out_ << "take quit\n";  // the window was closed
            break;
        case Message::Type::MouseMove: {
            const auto held = [](int v) { return static_cast<int>(std::clamp<long long>(v, -MAX_MOUSE, MAX_MOUSE)); };
            out_ << "take mouse " << held(message.x) << ' ' << held(message.y) << '\n';
            break;
        }
        case Message::Type::Other: out_ << "take other\n"; break;
    }
    return true;
}

void Recorder::post_message(Message::Type type) {
    if (type == Message::Type::Quit) ++posted_quits_;
    if (type == Message::Type::Destroy) ++posted_destroys_;
    below().post_message(type);
}

void Recorder::flip() {
    if (!in_pass_) begin_pass();
    below().flip();
    if (finished_) return;
    const std::uint32_t now = below().tick_count();
    const std::uint32_t ms = std::min<std::uint32_t>(now - tick_, static_cast<std::uint32_t>(MAX_PASS_MS));
    tick_ += ms;
    elapsed_ += ms;
    if (flips_.size() < MAX_PASS_FLIPS) {
        flips_.push_back(ms);
    } else {
        flips_.back() += ms;  // no screen flips that often in one pass; the time is kept
    }
}

void Recorder::finish(std::string_view closing) {
    if (finished_) return;
    // A pass that took its message but did not flip is the one the loop ended on.
    const bool ended_in_pass = in_pass_ && flips_.empty();
    end_pass();
    out_ << closing;
    if (ended_in_pass) out_ << "pass 0  # the last pass: the game ends on it\n";
    out_ << "end\n";
    out_.flush();
    finished_ = true;
}

std::string final_checks(const Game& game) {
    static constexpr const char* NAMES[] = {
        "screen", "current_tick", "previous_tick", "player_character", "title_state", "menu_item",
        "player.x", "player.y", "player.state", "player.anim", "player.frame_cursor", "player.health",
        "player.facing", "training", "players", "opponent_character", "round_number", "fighting", "cpu_plan", "cpu_last_command",
        "fighter_distance", "opponent.x", "opponent.y", "opponent.state", "opponent.anim", "opponent.health",
        "level", "lives", "jumps", "points", "enemy_count", "combo_count",
    };
    std::string lines = "# the game's state when the run ended\n";
    for (const char* name : NAMES) {
        const std::optional<std::string> value = find_text(game_fields(), game, name);
        // A value a script line cannot hold (empty, or with blanks) is left out.
        if (!value || value->empty() || value->find_first_of(" \t#") != std::string::npos) continue;
        lines += "expect " + std::string(name) + " == " + *value + "\n";
    }
    lines += "expect random == " + std::to_string(game.random.state) + "\n";
    return lines;
}

// ---- The replay in the window ----

namespace {

// The game's input, clock and messages from a script; the window shows the
// frames and plays the sounds. Its own keyboard only ends the replay (Escape,
// or closing the window) and may switch the overlays (F1 to F3).
class ScriptedWindow final : public PlatformLayer {
public:
    ScriptedWindow(Platform& window, std::uint32_t start_tick)
        : PlatformLayer(window), start_tick_(start_tick), last_flip_(std::chrono::steady_clock::now()) {}

    void set_key(Key key, bool down) {
        const auto k = static_cast<std::size_t>(key);
        if (k < keys_.size()) keys_[k] = down;
    }
    void set_second_key(Key key, bool down) {
        const auto k = static_cast<std::size_t>(key);
        if (k < second_keys_.size()) second_keys_[k] = down;
    }
    void set_start_time(std::int64_t seconds) { start_time_ = seconds; }
    // The milliseconds of each flip of the next pass (the last for any further flips).
    void set_pass(std::vector<long long> flips) { flips_.assign(flips.begin(), flips.end()); }
    void take_next(const std::optional<Message>& message) { taken_.push_back(message); }
    void push_mouse_move(int x, int y) { queue_.push_back(Message{Message::Type::MouseMove, x, y}); }
    std::uint64_t elapsed_ms() const { return elapsed_; }

    bool viewer_left() {
        Message m;
        while (below().take_message(m)) {
            if (m.type == Message::Type::Quit) left_ = true;
        }
        if (below().key_down(Key::Escape)) left_ = true;
        return left_;
    }

    std::uint32_t tick_count() override { return start_tick_ + static_cast<std::uint32_t>(elapsed_); }
    std::int64_t calendar_time() override { return start_time_ + static_cast<std::int64_t>(elapsed_ / 1000); }

    bool key_down(Key key) override {
        const auto k = static_cast<std::size_t>(key);
        const bool overlay_key = key == Key::F1 || key == Key::F2 || key == Key::F3;
        return (k < keys_.size() && keys_[k]) || (overlay_key && below().key_down(key));
    }

    bool second_player_key_down(Key key) override {
        const auto k = static_cast<std::size_t>(key);
        return k < second_keys_.size() && second_keys_[k];
    }

    bool take_message(Message& message) override {
        if (viewer_left()) {
            message = Message{Message::Type::Quit, 0, 0};
            return true;
        }
        if (!taken_.empty()) {
            const std::optional<Message> taken = taken_.front();
            taken_.pop_front();
            if (!taken) return false;
            message = *taken;
            return true;
        }
        if (queue_.empty()) return false;
        message = queue_.front();
        queue_.pop_front();
        return true;
    }

    void post_message(Message::Type type) override { queue_.push_back(Message{type, 0, 0}); }

    void flip() override {
        below().flip();
        const auto ms = static_cast<std::uint32_t>(flips_.empty() ? 0 : flips_.front());
        if (flips_.size() > 1) flips_.pop_front();
        elapsed_ += ms;
        // Each flip takes at least its recorded time (a long one at most a
        // quarter of a second), so the replay plays at the speed it was played.
        using namespace std::chrono;
        const auto due = last_flip_ + milliseconds(std::min<std::uint32_t>(ms, 250));
        const auto now = steady_clock::now();
        if (now < due) std::this_thread::sleep_for(due - now);
        last_flip_ = steady_clock::now();
    }

private:
    std::uint32_t start_tick_;
    std::int64_t start_time_ = 1000000000;
    std::uint64_t elapsed_ = 0;
    std::deque<long long> flips_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> second_keys_{};
    std::deque<std::optional<Message>> taken_;  // an empty entry: that pass takes nothing
    std::deque<Message> queue_;
    bool left_ = false;
    std::chrono::steady_clock::time_point last_flip_;
};

// The script commands the window replays; `until` needs the headless runner.
bool window_can_replay(const ScriptCommand& c) { return c.kind != ScriptCommand::Kind::Until; }

int replay_in_window(Platform& window, PreparedRun& run, const GameOptions& options) {
    using Kind = ScriptCommand::Kind;
    ScriptedWindow scripted(window, run.replay_start_tick);
    std::optional<Recorder> recorder;
    if (run.record) recorder.emplace(scripted, *run.record);
    Platform& base = recorder ? static_cast<Platform&>(*recorder) : scripted;
    FrozenClock clock(base);
    TrainingAids aids;
    aids.clock = &clock;
    aids.debug = run.debug;
    if (recorder && run.debug) recorder->note("debug");
    auto game = make_game(clock);
    game->options = options;
    // A recording plays by the rules it was made with, whatever this game's are.
    game->options.modern = run.replay_modern;
    if (recorder && run.replay_modern) recorder->note("modern");
    // A recording of an online match plays in step, as the match did.
    std::optional<OnlinePlay> online;

    long long frame_ms = 16;
    bool going = true;
    auto pass = [&](const std::vector<long long>& flips) {
        if (!going) return;
        scripted.set_pass(flips);
        going = run_pass(*game, &aids, nullptr, online ? &*online : nullptr);
    };
    // Read again as it plays, one line at a time; it was found usable before the window opened.
    ScriptReader reader(*run.replay);
    ScriptCommand c;
    while (going && reader.next(c)) {
        switch (c.kind) {
            case Kind::FrameMs: frame_ms = c.number; break;
            case Kind::StartTick: break;  // taken before the first pass
            case Kind::Modern: break;     // so is this
            case Kind::StartTime: scripted.set_start_time(c.number); break;
            case Kind::Hold:
            case Kind::Release:
                for (Key k : c.keys) scripted.set_key(k, c.kind == Kind::Hold);
                for (Key k : c.second_keys) scripted.set_second_key(k, c.kind == Kind::Hold);
                break;
            case Kind::Tap:
                for (Key k : c.keys) scripted.set_key(k, true);
                for (Key k : c.second_keys) scripted.set_second_key(k, true);
                pass({frame_ms});
                for (Key k : c.keys) scripted.set_key(k, false);
                for (Key k : c.second_keys) scripted.set_second_key(k, false);
                break;
            case Kind::Mouse: scripted.push_mouse_move(c.x, c.y); break;
            case Kind::Take:
                scripted.take_next(c.take_none ? std::nullopt : std::optional<Message>(Message{c.message, c.x, c.y}));
                break;
            case Kind::Pass: pass(c.flips); break;
            case Kind::Frames:
                for (long long i = 0; i < c.number && going; ++i) pass({frame_ms});
                break;
            case Kind::Wait: {
                const std::uint64_t until = scripted.elapsed_ms() + static_cast<std::uint64_t>(c.number);
                while (going && frame_ms > 0 && scripted.elapsed_ms() < until) pass({frame_ms});
                break;
            }
            case Kind::Debug:
                aids.debug = true;
                if (recorder) recorder->note("debug");
                break;
            case Kind::Expect:
            case Kind::Print:
            case Kind::Shot:
                // They read the game; the window shows it. A new recording keeps them.
                if (recorder) recorder->note(c.text);
                break;
            case Kind::Until: break;  // refused before the window opened
            case Kind::End: break;
            case Kind::OnlineMatch:
                if (recorder) recorder->note(c.text);
                online.emplace();
                start_online_replay(*game, *online, static_cast<std::uint32_t>(c.number));
                break;
        }
    }
    if (recorder) recorder->finish(final_checks(*game));
    if (going && !scripted.viewer_left()) {
        std::fprintf(stderr, "brassmoth: the replay of %s has ended; Escape closes the window\n",
                     printable(run.replay_file).c_str());
        while (!scripted.viewer_left()) window.flip();
    }
    shutdown(*game);
    return 0;
}

// What a path names on the disk, following links: false when nothing is there.
bool identity(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// Whether two names are one file: the same path, a link to it, a hard link.
bool same_file(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return identity(a, x) && identity(b, y) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool open_record(const std::string& path, std::unique_ptr<std::ofstream>& out, std::string& why) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) == 0) {
        struct stat target {};
        if (!identity(path, target)) {
            // As --write-settings: a link is never written through to make a file.
            why = "will not record into " + path + ": it is a symbolic link to a file that is not there";
            return false;
        }
        if (!S_ISREG(target.st_mode)) {
            why = "will not record into " + path + ": it is not a plain file";
            return false;
        }
        // Only an earlier recording is written over: a name typed by mistake
        // must not cost a file.
        std::ifstream in(path, std::ios::binary);
        std::string first(RECORDING_HEADER.size(), '\0');
        in.read(first.data(), static_cast<std::streamsize>(first.size()));
        if (!in || first != RECORDING_HEADER) {
            why = "will not record into " + path + ": the file exists and is not a recording (give a new name)";
            return false;
        }
    } else if (errno == ENOENT) {
        // A new file: made here and now, never through a link put in its place.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "cannot write the recording " + path + ": " + std::strerror(errno);
            return false;
        }
        ::close(fd);
    } else {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        out.reset();
        return false;
    }
    return true;
}

}  // namespace

bool prepare_run(const RunRequest& request, PreparedRun& run, std::string& why) {
    run = PreparedRun{};
    run.debug = request.debug;
    if (!request.replay_file.empty()) {
        std::string text;
        std::string problem;
        if (!read_script_file(request.replay_file, true, text, problem)) {
            why = "cannot read the replay " + request.replay_file + ": " + problem;
            return false;
        }
        const ScriptOutline outline = outline_script(text, [](const ScriptCommand& c) {
            return window_can_replay(c) ? std::string()
                                        : "the window replays recordings and scripts of passes and keys; '" +
                                              c.text.substr(0, 60) + "' needs brassmoth-headless";
        });
        if (!outline.error.empty()) {
            why = request.replay_file + ":" + outline.error;
            return false;
        }
        text.resize(outline.length);  // a line cut short at the end is left out
        run.replay = std::move(text);
        run.replay_file = request.replay_file;
        run.replay_start_tick = outline.start_tick.value_or(100000);
        run.replay_cut_short = outline.recording && !outline.ended;
        run.replay_modern = outline.modern;
    }
    if (!request.record_file.empty()) {
        // The file a run reads is never the one it writes: ending early would cut it.
        for (const std::string* read : {&request.replay_file, &request.script_file}) {
            if (!read->empty() && *read != "-" && same_file(*read, request.record_file)) {
                why = "will not record into " + request.record_file + ": it is the file being " +
                      (read == &request.replay_file ? "replayed" : "run") + " (give a new name)";
                return false;
            }
        }
        if (!open_record(request.record_file, run.record, why)) return false;
        run.record_file = request.record_file;
    }
    return true;
}

int run_prepared(Platform& platform, PreparedRun& run, const GameOptions& options, OnlinePlay* online) {
    int status = 0;
    if (run.replay) {
        if (run.replay_cut_short) {
            std::fprintf(stderr,
                         "brassmoth: the recording %s has no end line: it was cut short (the game that wrote it "
                         "may have stopped before it could finish); replaying what there is\n",
                         printable(run.replay_file).c_str());
        }
        if (options.modern != run.replay_modern) {
            std::fprintf(stderr, "brassmoth: %s was recorded %s the modern feel and replays %s it\n",
                         printable(run.replay_file).c_str(), run.replay_modern ? "with" : "without",
                         run.replay_modern ? "with" : "without");
        }
        status = replay_in_window(platform, run, options);
    } else {
        std::optional<Recorder> recorder;
        if (run.record && online) {
            // Online, what is recorded is the match as confirmed (app/online.h), not this game's passes.
            online->record = run.record.get();
        } else if (run.record) {
            recorder.emplace(platform, *run.record);
            if (run.debug) recorder->note("debug");
            if (options.modern) recorder->note("modern");  // its replay plays by the same rules
        }
        FrozenClock clock(recorder ? static_cast<Platform&>(*recorder) : platform);
        TrainingAids aids;
        aids.clock = &clock;
        aids.debug = run.debug;
        auto game = make_game(clock);
        game->options = options;
        if (online) {
            // The line keeps real time, below the aids' frozen clock.
            online->clock = recorder ? static_cast<Platform*>(&*recorder) : &platform;
            start_online(*game, *online);
        }
        while (run_pass(*game, &aids, nullptr, online)) {
        }
        if (online) stop_online(*online);
        if (recorder) recorder->finish(final_checks(*game));
        shutdown(*game);
    }
    if (run.record) {
        run.record->close();
        if (!*run.record) {
            std::fprintf(stderr, "brassmoth: the recording %s could not be written in full\n",
                         printable(run.record_file).c_str());
            return 1;
        }
        std::fprintf(stderr, "brassmoth: the run is recorded in %s\n", printable(run.record_file).c_str());
    }
    return status;
}

}  // namespace bm
