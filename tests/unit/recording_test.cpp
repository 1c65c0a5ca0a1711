// Recordings: what the recorder writes for keys, messages, flips and the
// calendar, that it reads back as the same passes, the new script commands,
// and the files a run may and may not write or read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/platform_layer.h"
#include "app/recording.h"
#include "app/script.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "game/game.h"
#include "platform/headless_platform.h"

namespace bm {
namespace {

// A screen number with no tick: the loop only takes a message, flips and
// advances the clock.
constexpr int IDLE_SCREEN = 7;

struct Recorded {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::ostringstream out;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Game> game;

    explicit Recorded(std::uint32_t start_tick = 5000) {
        platform.set_start_tick(start_tick);
        platform.set_start_time(1700000000);
        recorder = std::make_unique<Recorder>(platform, out);
        game = make_game(*recorder);
        game->screen = IDLE_SCREEN;
    }
    bool pass() { return run_pass(*game); }
    // The recording without its first line.
    std::string lines() {
        const std::string text = out.str();
        return text.substr(text.find('\n') + 1);
    }
};

TEST(Recording, KeysMessagesAndPassesAsTheyHappen) {
    Recorded r;
    r.platform.set_key(Key::Right, true);
    r.platform.set_key(Key::F1, true);
    ASSERT_TRUE(r.pass());
    r.platform.set_frame_ms(20);
    r.platform.push_mouse_move(300, 800);
    ASSERT_TRUE(r.pass());
    EXPECT_EQ(r.game->mouse_y, MOUSE_Y_MAX) << "the game sees the move as it always did";
    r.platform.set_key(Key::F1, false);
    ASSERT_TRUE(r.pass());
    // Escape: the game posts the destroy message and then the quit message; a
    // replay posts them again, so neither is written.
    r.platform.set_key(Key::Escape, true);
    ASSERT_TRUE(r.pass());
    ASSERT_TRUE(r.pass());
    ASSERT_FALSE(r.pass());
    r.recorder->finish("# end\n");
    EXPECT_EQ(r.lines(),
              "start-tick 5000\n"
              "start-time 1700000000\n"
              "hold Right\n"
              "hold F1\n"
              "pass 16\n"
              "take mouse 300 800\n"
              "pass 20\n"
              "release F1\n"
              "pass 20\n"
              "hold Escape\n"
              "pass 20\n"
              "pass 20\n"
              "# end\n"
              "pass 0  # the last pass: the game ends on it\n"
              "end\n");
}

TEST(Recording, ClockAndCalendarAreReadOncePerPassAndTheCalendarFollowsItsLines) {
    Recorded r;
    ASSERT_TRUE(r.pass());
    EXPECT_EQ(r.recorder->tick_count(), 5016u);
    // The script moves the calendar on by hand: a new line says so.
    r.platform.set_start_time(1700000100);
    ASSERT_TRUE(r.pass());
    EXPECT_EQ(r.recorder->calendar_time(), 1700000100);
    // Whole seconds count on from it, as a replay counts them.
    r.platform.set_frame_ms(600);
    ASSERT_TRUE(r.pass());
    ASSERT_TRUE(r.pass());
    EXPECT_EQ(r.recorder->calendar_time(), 1700000101);
    r.recorder->finish();
    EXPECT_EQ(r.lines(),
              "start-tick 5000\n"
              "start-time 1700000000\n"
              "pass 16\n"
              "start-time 1700000100\n"
              "pass 16\n"
              "pass 600\n"
              "pass 600\n"
              "end\n");
}

// A screen that shows a frame of its own in the middle of its tick, as the
// fighter select shows "LOADING".
struct TwoFlips {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::ostringstream out;
    Recorder recorder{platform, out};
};

TEST(Recording, APassThatFlipsTwiceListsBothFlipsAndReadsBackSo) {
    TwoFlips t;
    Message m;
    t.recorder.take_message(m);
    t.recorder.flip();
    EXPECT_EQ(t.recorder.tick_count(), 100016u) << "reads after the first flip see its time";
    t.platform.set_frame_ms(33);
    t.recorder.flip();
    t.recorder.note("shot here.png");
    const ParsedScript script = parse_script(t.out.str());
    ASSERT_EQ(script.error, "");
    std::vector<long long> flips;
    bool shot_after = false;
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Pass) flips = c.flips;
        if (c.kind == ScriptCommand::Kind::Shot) shot_after = !flips.empty();
    }
    EXPECT_EQ(flips, (std::vector<long long>{16, 33}));
    EXPECT_TRUE(shot_after) << "a note goes after the pass it follows";
}

TEST(Recording, WindowMessagesFromOutsideAreTakenAheadOfTheGamesOwn) {
    // A closed window's quit is written; the game's own quit is not, even with
    // an outside message taken while it waits in the queue.
    Recorded r;
    r.platform.push_mouse_move(1, 2);
    r.game->platform->post_message(Message::Type::Quit);
    ASSERT_TRUE(r.pass());  // takes the mouse move
    ASSERT_FALSE(r.pass());  // the game's quit
    r.recorder->finish();
    EXPECT_EQ(r.lines(),
              "start-tick 5000\n"
              "start-time 1700000000\n"
              "take mouse 1 2\n"
              "pass 16\n"
              "pass 0  # the last pass: the game ends on it\n"
              "end\n");
    Recorded closed;
    closed.platform.post_message(Message::Type::Quit);  // from below: the window system
    ASSERT_FALSE(closed.pass());
    closed.recorder->finish();
    EXPECT_NE(closed.lines().find("take quit\npass 0"), std::string::npos) << closed.lines();
}

// A window that hands on the game's own quit message a pass late.
class LateQuit final : public PlatformLayer {
public:
    using PlatformLayer::PlatformLayer;
    void post_message(Message::Type type) override {
        if (type == Message::Type::Quit) {
            late_ = true;
            return;
        }
        PlatformLayer::post_message(type);
    }
    bool take_message(Message& message) override {
        if (late_) {
            late_ = false;
            PlatformLayer::post_message(Message::Type::Quit);
            return false;
        }
        return PlatformLayer::take_message(message);
    }

private:
    bool late_ = false;
};

TEST(Recording, APassThatTakesNothingWhileTheGamesMessageWaitsIsWrittenDown) {
    std::ostringstream log, out;
    HeadlessPlatform platform{log};
    LateQuit window{platform};
    Recorder recorder{window, out};
    auto game = make_game(recorder);
    game->screen = IDLE_SCREEN;
    platform.set_key(Key::Escape, true);
    int passes = 0;
    while (run_pass(*game) && passes < 10) {
        ++passes;
        platform.set_key(Key::Escape, false);
    }
    recorder.finish();
    EXPECT_EQ(passes, 3);
    const std::string text = out.str();
    EXPECT_NE(text.find("hold Escape\npass 16\nrelease Escape\npass 16\ntake none\npass 16\npass 0"), std::string::npos) << text;
    // Read back, `take none` holds the replay's own quit back for that pass.
    const ParsedScript script = parse_script(text);
    ASSERT_EQ(script.error, "");
    int none = 0;
    for (const ScriptCommand& c : script.commands) none += c.kind == ScriptCommand::Kind::Take && c.take_none ? 1 : 0;
    EXPECT_EQ(none, 1);
}

TEST(Recording, RecordedRunWithAFrozenTrainingAidReplaysToTheSameState) {
    // The aids sit above the recorder, so a replay of its keys freezes and
    // steps at the same passes.
    std::ostringstream log_a, log_b, out;
    HeadlessPlatform platform_a{log_a};
    Recorder recorder{platform_a, out};
    FrozenClock clock_a{recorder};
    TrainingAids aids_a;
    aids_a.clock = &clock_a;
    aids_a.debug = true;
    auto a = make_game(clock_a);
    a->screen = IDLE_SCREEN;
    const std::vector<std::vector<Key>> passes = {{}, {Key::F5}, {}, {Key::F6}, {}, {}, {Key::F6}, {Key::F5}, {}};
    for (const auto& keys : passes) {
        for (Key k : keys) platform_a.set_key(k, true);
        ASSERT_TRUE(run_pass(*a, &aids_a));
        for (Key k : keys) platform_a.set_key(k, false);
    }
    recorder.finish();
    const ParsedScript script = parse_script(out.str());
    ASSERT_EQ(script.error, "");

    HeadlessPlatform platform_b{log_b};
    FrozenClock clock_b{platform_b};
    TrainingAids aids_b;
    aids_b.clock = &clock_b;
    aids_b.debug = true;
    std::unique_ptr<Game> b;
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::StartTick) platform_b.set_start_tick(static_cast<std::uint32_t>(c.number));
    }
    b = make_game(clock_b);
    b->screen = IDLE_SCREEN;
    for (const ScriptCommand& c : script.commands) {
        switch (c.kind) {
            case ScriptCommand::Kind::StartTime: platform_b.set_start_time(c.number); break;
            case ScriptCommand::Kind::Hold:
            case ScriptCommand::Kind::Release:
                for (Key k : c.keys) platform_b.set_key(k, c.kind == ScriptCommand::Kind::Hold);
                break;
            case ScriptCommand::Kind::Pass:
                platform_b.set_frame_ms(static_cast<int>(c.number));
                ASSERT_TRUE(run_pass(*b, &aids_b));
                break;
            default: break;
        }
    }
    EXPECT_EQ(b->current_tick, a->current_tick);
    EXPECT_EQ(b->previous_tick, a->previous_tick);
    EXPECT_EQ(clock_b.frozen(), clock_a.frozen());
    EXPECT_EQ(platform_b.tick_count(), platform_a.tick_count());
}

struct ScriptCase {
    const char* line;
    const char* error;  // "" when the line is fine
};

TEST(Recording, TheScriptsNewCommandsAndTheirMistakes) {
    const ScriptCase cases[] = {
        {"pass 16", ""},
        {"pass 0 33 2147483647", ""},
        {"pass", "1: pass needs one to 64 numbers of milliseconds"},
        {"pass -1", "1: pass -1 is out of range: it takes 0 to 2147483647 milliseconds"},
        {"pass 2147483648", "1: pass 2147483648 is out of range: it takes 0 to 2147483647 milliseconds"},
        {"pass 16 x", "1: pass needs numbers of milliseconds"},
        {"take mouse 10 -20", ""},
        {"take other", ""},
        {"take quit", ""},
        {"take mouse 10", "1: take mouse needs two numbers X Y"},
        {"take mouse 100001 0", "1: take mouse X 100001 is out of range: it takes -100000 to 100000 pixels"},
        {"take none", ""},
        {"take jump", "1: take needs mouse X Y, other, quit or none"},
        {"take quit now", "1: take needs mouse X Y, other, quit or none"},
        {"debug", ""},
        {"debug on", "1: debug takes nothing"},
        {"hold F1 f2 F3 F5 F6", ""},
        {"hold F4", ""},  // the online readout
        {"hold F7", "1: unknown key 'F7'"},
        {"pass 16\nstart-tick 5", "2: start-tick must come before the first pass"},
        {"online-match 4294967295", ""},
        {"online-match", "1: online-match needs the match's seed"},
        {"online-match 4294967296", "1: online-match 4294967296 is out of range: it takes 0 to 4294967295 (a seed)"},
        {"pass 16\nonline-match 5", "2: online-match must come before the first pass"},
        {"online-match 5\nonline-match 5", "2: a script holds one online match"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_script(c.line).error, c.error);
    }
    std::string many = "pass";
    for (int i = 0; i < 65; ++i) many += " 1";
    EXPECT_EQ(parse_script(many).error, "1: pass needs one to 64 numbers of milliseconds");
    const ParsedScript taken = parse_script("take mouse 7 8\npass 16 17");
    ASSERT_EQ(taken.commands.size(), 2u);
    EXPECT_EQ(taken.commands[0].message, Message::Type::MouseMove);
    EXPECT_EQ(taken.commands[0].x, 7);
    EXPECT_EQ(taken.commands[1].flips, (std::vector<long long>{16, 17}));
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(key_by_name(std::string(key_name(key))), key) << key_name(key);
    }
}

// A real calendar's seconds turn at moments of their own, half a second off
// the game's clock here: the recording says the start time once, not at every
// turn, and again only when the calendar is moved on by hand.
class HalfSecondCalendar final : public PlatformLayer {
public:
    explicit HalfSecondCalendar(HeadlessPlatform& below) : PlatformLayer(below), headless_(below) {}
    std::int64_t calendar_time() override {
        return base_ + static_cast<std::int64_t>((headless_.elapsed_ms() + 500) / 1000);
    }
    std::int64_t base_ = 1700000000;

private:
    HeadlessPlatform& headless_;
};

TEST(Recording, TheStartTimeIsWrittenOnlyWhenTheCalendarMovesAway) {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    HalfSecondCalendar calendar{platform};
    std::ostringstream out;
    Recorder recorder(calendar, out);
    auto game = make_game(recorder);
    game->screen = IDLE_SCREEN;
    std::int64_t last_seen = 0;
    for (int i = 0; i < 625; ++i) {  // ten seconds
        ASSERT_TRUE(run_pass(*game));
        const std::int64_t seen = recorder.calendar_time();
        EXPECT_LE(std::abs(seen - calendar.calendar_time()), 1) << "the game's calendar stays within a second";
        EXPECT_GE(seen, last_seen) << "and never goes back";
        last_seen = seen;
    }
    calendar.base_ += 3600;  // the clock set an hour on
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(run_pass(*game));
    recorder.finish();
    const std::string text = out.str();
    std::size_t lines = 0;
    for (std::size_t at = text.find("start-time "); at != std::string::npos; at = text.find("start-time ", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << text.substr(0, 400);
    EXPECT_EQ(recorder.calendar_time(), calendar.calendar_time());
}

class RunFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("brassmoth_recording_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) { return (dir_ / name).string(); }
    void write(const char* name, const std::string& text) { std::ofstream(path(name)) << text; }
    std::string read(const char* name) {
        std::ifstream in(path(name));
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(RunFiles, ARecordingNeverWritesOverAFileThatIsNotOne) {
    PreparedRun run;
    std::string why;
    write("notes.txt", "my notes\n");
    EXPECT_FALSE(prepare_run(RunRequest{false, path("notes.txt"), "", ""}, run, why));
    EXPECT_NE(why.find("not a recording"), std::string::npos) << why;
    EXPECT_EQ(read("notes.txt"), "my notes\n");
    EXPECT_FALSE(prepare_run(RunRequest{false, dir_.string(), "", ""}, run, why));
    EXPECT_NE(why.find("not a plain file"), std::string::npos) << why;
    EXPECT_FALSE(prepare_run(RunRequest{false, path("no/such/folder/run.bms"), "", ""}, run, why));
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    // An earlier recording is written over; a new name is made.
    write("old.bms", std::string(RECORDING_HEADER) + ": old\npass 16\n");
    ASSERT_TRUE(prepare_run(RunRequest{false, path("old.bms"), "", ""}, run, why)) << why;
    ASSERT_TRUE(run.record);
    ASSERT_TRUE(prepare_run(RunRequest{false, path("new.bms"), "", ""}, run, why)) << why;
    EXPECT_TRUE(std::filesystem::exists(path("new.bms")));
}

TEST_F(RunFiles, AReplayMustReadAndHoldOnlyWhatTheWindowCanReplay) {
    PreparedRun run;
    std::string why;
    EXPECT_FALSE(prepare_run(RunRequest{false, "", path("missing.bms"), ""}, run, why));
    EXPECT_NE(why.find("no such file"), std::string::npos) << why;
    write("bad.bms", "pass 16\njump 3\n");
    EXPECT_FALSE(prepare_run(RunRequest{false, "", path("bad.bms"), ""}, run, why));
    EXPECT_EQ(why, path("bad.bms") + ":2: unknown command 'jump'");
    write("until.bms", "pass 16\nuntil screen == 3\n");
    EXPECT_FALSE(prepare_run(RunRequest{false, "", path("until.bms"), ""}, run, why));
    EXPECT_NE(why.find(":2: the window replays recordings"), std::string::npos) << why;
    write("fine.bms", "start-tick 5\nhold Return\npass 16 16\ntake other\nframes 3\nexpect screen == 0\nshot a.png\n");
    ASSERT_TRUE(prepare_run(RunRequest{true, "", path("fine.bms"), ""}, run, why)) << why;
    ASSERT_TRUE(run.replay);
    EXPECT_EQ(parse_script(*run.replay).commands.size(), 7u);
    EXPECT_EQ(run.replay_start_tick, 5u);
    EXPECT_TRUE(run.debug);
}

// A recording is never written over what is read: the replay itself, through
// a link or a second name, nor through a link that leads nowhere.
TEST_F(RunFiles, ARecordingNeverWritesOverWhatTheRunReads) {
    const std::string replay = std::string(RECORDING_HEADER) + "\nstart-tick 5\npass 16\nend\n";
    write("bug.bms", replay);
    std::filesystem::create_symlink(path("bug.bms"), path("link.bms"));
    std::filesystem::create_hard_link(path("bug.bms"), path("hard.bms"));
    std::filesystem::create_symlink(path("not/there.bms"), path("dangling.bms"));
    std::filesystem::create_symlink(path("target.bms"), path("to_new.bms"));
    struct Case {
        RunRequest request;
        const char* said;
    };
    const Case cases[] = {
        {{false, path("bug.bms"), path("bug.bms"), ""}, "it is the file being replayed"},
        {{false, path("link.bms"), path("bug.bms"), ""}, "it is the file being replayed"},
        {{false, path("hard.bms"), path("link.bms"), ""}, "it is the file being replayed"},
        {{false, path("bug.bms"), "", path("hard.bms")}, "it is the file being run"},
        {{false, path("dangling.bms"), "", ""}, "a symbolic link to a file that is not there"},
        {{false, path("to_new.bms"), path("bug.bms"), ""}, "a symbolic link to a file that is not there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.record_file);
        PreparedRun run;
        std::string why;
        EXPECT_FALSE(prepare_run(c.request, run, why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_FALSE(run.record);
    }
    EXPECT_EQ(read("bug.bms"), replay);
    EXPECT_FALSE(std::filesystem::exists(path("target.bms")));
    EXPECT_FALSE(std::filesystem::exists(path("not")));
}

// A recording ends with its end line; one without it was cut short and says
// so, and nothing may follow the end. A file past the size limit is refused.
TEST_F(RunFiles, AReplaysEndLineAndSize) {
    const std::string header = std::string(RECORDING_HEADER) + ": replay it\nstart-tick 5\npass 16\n";
    struct Case {
        std::string text;
        bool usable;
        bool cut_short;
    };
    const Case cases[] = {
        {header + "expect screen == 0\nend\n", true, false},
        {header + "expect scr", true, true},           // cut inside the last checks: that line is left out
        {header + "jump 3\nend\n", false, false},
        {header, true, true},
        {"pass 16\nframes 2\n", true, false},          // a script of one's own needs no end line
        {header + "end\npass 16\n", false, false},
        {header + "end\nend\n", false, false},
        {header + "end 3\n", false, false},
        {header + "end  # the file is whole\n\n# a comment after it\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("r.bms", c.text);
        PreparedRun run;
        std::string why;
        EXPECT_EQ(prepare_run(RunRequest{false, "", path("r.bms"), ""}, run, why), c.usable) << why.substr(0, 200);
        EXPECT_EQ(run.replay_cut_short, c.cut_short);
    }
    // The file is sparse: nothing is read to find it too large.
    std::filesystem::resize_file(path("r.bms"), MAX_SCRIPT_BYTES + 1);
    PreparedRun run;
    std::string why;
    EXPECT_FALSE(prepare_run(RunRequest{false, "", path("r.bms"), ""}, run, why));
    EXPECT_NE(why.find("larger than 64 MB"), std::string::npos) << why;
    EXPECT_FALSE(run.replay);
}

// A finished recording's last line is its end line.
TEST(Recording, AFinishedRecordingEndsWithItsEndLine) {
    Recorded r;
    ASSERT_TRUE(r.pass());
    r.recorder->finish("expect screen == 7\n");
    const std::string text = r.out.str();
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");
    EXPECT_TRUE(outline_script(text).ended);
    EXPECT_TRUE(outline_script(text).recording);
}

// Shot names from a script or a recording: inside the folder for shots, and pictures.
TEST(Recording, ShotNamesStayInsideTheFolderForShots) {
    struct Case {
        const char* name;
        bool fine;
    };
    const Case cases[] = {
        {"title.png", true},        {"sub/round1.PNG", true},    {"a..b.png", true},
        {"../notes.png", false},    {"sub/../../x.png", false},  {"..", false},
        {"/etc/passwd.png", false}, {"/tmp/x.png", false},       {"notes.txt", false},
        {"shot", false},            {".png", false},             {"sub/.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(shot_name_problem(c.name).empty(), c.fine) << c.name;
    EXPECT_EQ(parse_script("shot ../notes.txt\n").error.rfind("1: shot ../notes.txt: ", 0), 0u)
        << parse_script("shot ../notes.txt\n").error;
}

}  // namespace
}  // namespace bm
