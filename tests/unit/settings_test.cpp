// The settings file: what each setting does, each bad line told once with its
// number and left out, the file written by --write-settings read back to the
// usual settings, and the folders it and the screenshots live in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"

namespace bm {
namespace {

// The array is indexed by the key's enum value. An empty string means the file bound nothing to
// that key, not that the key is dead.
std::string key_name(const Settings& s, Key key) { return s.key_names[static_cast<std::size_t>(key)]; }

// Turns the problems into one "LINE: text" row each, so a comparison with "" both checks that
// nothing was told and prints the offending rows when it fails. LinesReadAsTheyLook matches its
// rows against the start of this text.
std::string told(const std::vector<SettingsProblem>& problems) {
    std::string out;
    for (const SettingsProblem& p : problems) out += std::to_string(p.line) + ": " + p.text + "\n";
    return out;
}

TEST(Settings, NothingSetIsTheGameAsItAlwaysPlayed) {
    std::vector<SettingsProblem> problems;
    const Settings s = parse_settings("", problems);
    EXPECT_TRUE(problems.empty());
    for (const std::string& name : s.key_names) EXPECT_EQ(name, "");
    EXPECT_FALSE(s.windowed);
    EXPECT_FALSE(s.nearest_scaling);
    EXPECT_FALSE(s.whole_multiples);
    EXPECT_TRUE(s.vsync);
    // False here only means the file did not ask for it. game_options further down still answers
    // true, because nothing asked for the classic colours either.
    EXPECT_FALSE(s.mirror_colours);
    const PlatformOptions options = platform_options(s, CommandLine{}, UserFolders{});
    // A default-built PlatformOptions is the yardstick, so a default changed in Settings or in
    // PlatformOptions alone fails in the comparisons below.
    const PlatformOptions usual;
    EXPECT_EQ(options.windowed, usual.windowed);
    EXPECT_EQ(options.nearest_scaling, usual.nearest_scaling);
    EXPECT_EQ(options.whole_multiples, usual.whole_multiples);
    EXPECT_EQ(options.vsync, usual.vsync);
    EXPECT_EQ(options.key_names, usual.key_names);
    // Only the look goes beyond the original: figures of one art wear two colour sets.
    EXPECT_TRUE(game_options(s, CommandLine{}).mirror_colours);
    EXPECT_FALSE(game_options(s, CommandLine{}).modern);  // the rules are the game's own
}

TEST(Settings, EverySettingIsRead) {
    std::vector<SettingsProblem> problems;
    // The text mixes the accepted spellings on purpose: = and : as separators, section and key
    // names in either case, a trailing ; comment, and yes, on, true and 0 as switch values.
    const Settings s = parse_settings(
        "[keys]\n"
        "enter = Tab\n"
        "A = Left Ctrl   ; names and sections in any case\n"
        "up: W\n"
        "g = keypad 5\n"
        "[Display]\n"
        "window = yes\n"
        "filter = Nearest\n"
        "whole_multiples = on\n"
        "vsync = 0\n"
        "[game]\n"
        "mirror_colours = true\n"
        "modern = yes\n",
        problems);
    EXPECT_EQ(told(problems), "");
    EXPECT_EQ(key_name(s, Key::Return), "Tab");
    EXPECT_EQ(key_name(s, Key::A), "Left Ctrl");
    EXPECT_EQ(key_name(s, Key::Up), "W");
    // The name comes back as it was typed, in lower case; the parser accepts it without rewriting
    // it to another spelling.
    EXPECT_EQ(key_name(s, Key::G), "keypad 5");
    EXPECT_EQ(key_name(s, Key::Space), "");
    // Each switch in the text is set against its default, vsync being the one that starts as true,
    // so a line that was skipped would show up here.
    EXPECT_TRUE(s.windowed);
    EXPECT_TRUE(s.nearest_scaling);
    EXPECT_TRUE(s.whole_multiples);
    EXPECT_FALSE(s.vsync);
    EXPECT_TRUE(s.mirror_colours);
    // Only the home folder is given. The two empty fields are the config and pictures folders, so
    // the paths below have to come from the fallbacks under home.
    const PlatformOptions options = platform_options(s, CommandLine{}, UserFolders{"/home/p", "", ""});
    EXPECT_EQ(options.key_names[static_cast<std::size_t>(Key::Return)], "Tab");
    EXPECT_TRUE(options.windowed && options.nearest_scaling && options.whole_multiples && !options.vsync);
    EXPECT_EQ(options.controller_mappings, "/home/p/.config/brassmoth/gamecontrollerdb.txt");
    EXPECT_EQ(options.screenshot_dir, "/home/p/Pictures/brassmoth");
    EXPECT_TRUE(game_options(s, CommandLine{}).mirror_colours);
    EXPECT_TRUE(game_options(s, CommandLine{}).modern);
}

TEST(Settings, TheCommandLineWinsOverTheFile) {
    Settings windowed;
    windowed.windowed = true;
    CommandLine full;
    full.fullscreen = true;
    // Both sides speak here: the file says windowed, the command line says fullscreen, and the
    // result is not windowed. The next check repeats it with a silent command line, where the
    // file's choice stands.
    EXPECT_FALSE(platform_options(windowed, full, {}).windowed);
    EXPECT_TRUE(platform_options(windowed, CommandLine{}, {}).windowed);
    CommandLine window;
    window.windowed = true;
    EXPECT_TRUE(platform_options(Settings{}, window, {}).windowed);
    EXPECT_FALSE(platform_options(Settings{}, CommandLine{}, {}).windowed);
    // The colours: the second sets unless the classic ones are asked for, the
    // command line over the file, and the file's old mirror_colours = yes over
    // its classic_colours.
    struct Case {
        bool file_mirror, file_classic, line_mirror, line_classic, second_sets;
    };
    // The first four columns are the inputs, the last the expected result. In {false, true, true,
    // false, true} the file wants classic and the command line wants mirror, so the second sets
    // stay on; in {true, false, false, true, false} the command line's classic beats the file's
    // mirror.
    const Case cases[] = {
        {false, false, false, false, true}, {false, true, false, false, false}, {true, true, false, false, true},
        {false, false, false, true, false}, {false, true, true, false, true},   {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        Settings file;
        file.mirror_colours = c.file_mirror;
        file.classic_colours = c.file_classic;
        CommandLine line;
        line.mirror_colours = c.line_mirror;
        line.classic_colours = c.line_classic;
        // The streamed flags print as four digits in column order, so a failure showing 0110
        // points straight at the row with file_classic and line_mirror set.
        EXPECT_EQ(game_options(file, line).mirror_colours, c.second_sets)
            << c.file_mirror << c.file_classic << c.line_mirror << c.line_classic;
    }
}

TEST(Settings, EachBadLineIsToldOnceWithItsNumberAndLeftOut) {
    std::vector<SettingsProblem> problems;
    // Eight characters of "enter = " and 300 of filler make 308, well past the 198 the reader
    // takes in one line.
    const std::string long_line = "enter = " + std::string(300, 'x');
    const Settings s = parse_settings(
        "mirror_colours = yes\n"           // 1: before any section
        "[keys]\n"                         // 2
        "enter = Bogus Key\n"              // 3: not a key name
        "space =\n"                        // 4: no key name
        "jump = S\n"                       // 5: not a game key
        "just some words\n"                // 6: not a setting
        "[display\n"                       // 7: no closing ]
        "[display]\n"                      // 8
        "window = maybe\n"                 // 9
        "filter = bicubic\n"               // 10
        "; a comment\n"                    // 11
        "# another\n"                      // 12
        "\n"                               // 13
        "[sound]\n"                        // 14
        "volume = 3\n"                     // 15: unknown section
        "[keys]\n"                         // 16
        + long_line + "\n"                 // 17: too long for the reader
        "down = Keypad 2\r\n"              // 18: CRLF line ends are fine
        "left = Left",                     // 19: no line end at the end
        problems);
    // Comments, the blank line and section headers count towards the numbering but are not told
    // themselves. The [sound] header on 14 passes quietly and the complaint falls on its volume
    // line, 15.
    const std::vector<int> expected = {1, 3, 4, 5, 6, 7, 9, 10, 15, 17};
    std::vector<int> lines;
    for (const SettingsProblem& p : problems) lines.push_back(p.line);
    // Comparing the whole list checks three things at once: which lines are told, that they come
    // in file order, and that none is told twice.
    EXPECT_EQ(lines, expected) << told(problems);
    for (const SettingsProblem& p : problems) EXPECT_FALSE(p.text.empty());
    // What was fine still counts; what was not keeps the usual value.
    EXPECT_EQ(key_name(s, Key::Down), "Keypad 2");
    EXPECT_EQ(key_name(s, Key::Left), "Left");
    // Two lines tried to bind enter, the unknown name on 3 and the overlong one on 17. Neither may
    // leave part of its value behind.
    EXPECT_EQ(key_name(s, Key::Return), "");
    EXPECT_FALSE(s.windowed);
    EXPECT_FALSE(s.nearest_scaling);
    EXPECT_FALSE(s.mirror_colours);
}

// Lines the reader once took the wrong way: an indented line as more of the
// value above, a long comment as a line too long, Escape bound away from the
// key that quits.
TEST(Settings, LinesReadAsTheyLook) {
    // One text, what it should make the parser say, and one key whose binding shows how the text
    // was understood. An empty problems string means that nothing may be told.
    struct Case {
        const char* text;
        const char* problems;  // what is told, "LINE: text" each
        Key key;
        const char* bound;
    };
    // This line is 402 characters and the hashed one below 255. Both pass the 198 limit, yet must
    // go untold because the limit does not apply to comments.
    const std::string long_comment = "; " + std::string(400, 'c') + "\n";
    const std::string hashed_comment = "   # " + std::string(250, 'c') + "\n";
    const std::string indented_long = "[keys]\n  enter = " + std::string(300, 'x') + "\n";
    // The order of the rows matters: the loop fills in the text of rows 7, 8 and 9 by index, and
    // these hold nullptr. A row added above them shifts the indexes, so the numbers in the loop
    // must move with it. The last three rows pin down Escape: it cannot be moved to Tab, may be
    // bound to itself in any case, and may also be given to another key.
    const Case cases[] = {
        {"[keys]\nenter = Tab\n  up = W\n", "", Key::Up, "W"},
        {"[keys]\nenter = Tab\n\tup = W\n", "", Key::Return, "Tab"},
        {"[keys]\nenter = Tab\n    down = Bogus\n", "3: \"Bogus\" is not a key name SDL knows", Key::Return, "Tab"},
        {"[keys]\n  enter = Tab\n", "", Key::Return, "Tab"},
        {"  [keys]\nup = W\n", "", Key::Up, "W"},
        {"[keys]\n  ; indented comment\nup = W\n", "", Key::Up, "W"},
        {"[keys]\nup = W\n      \nleft = A\n", "", Key::Left, "A"},
        {nullptr, "", Key::Up, "W"},  // a long comment (below)
        {nullptr, "", Key::Up, "W"},  // a long # comment, indented
        {nullptr, "2: the line is longer than 198 characters", Key::Return, ""},
        {"[keys]\nescape = Tab\nup = W\n", "2: escape stays on the Escape key", Key::Escape, ""},
        {"[keys]\nescape = escape\n", "", Key::Escape, "escape"},
        {"[keys]\nup = Escape\n", "", Key::Up, "Escape"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The choice runs by index first, so std::string(c.text) is built only for rows that carry
        // a text; building it from nullptr would be undefined.
        const std::string text = i == 7   ? "[keys]\n" + long_comment + "up = W\n"
                                 : i == 8 ? "[keys]\n" + hashed_comment + "up = W\n"
                                 : i == 9 ? indented_long
                                          : std::string(c.text);
        // Cut to 60 characters so that the rows with hundreds of filler characters do not flood
        // the failure output.
        SCOPED_TRACE(text.substr(0, 60));
        std::vector<SettingsProblem> problems;
        const Settings s = parse_settings(text, problems);
        const std::string said = told(problems);
        if (*c.problems == '\0') {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(problems.size(), 1u) << said;
            // rfind with position 0 tests for a prefix. Equality would not do, since told() ends
            // each row with a line end; the count above rules out a second problem hidden behind
            // the prefix.
            EXPECT_EQ(said.rfind(c.problems, 0), 0u) << said;
        }
        EXPECT_EQ(key_name(s, c.key), c.bound);
    }
}

TEST(Settings, TheWrittenDefaultsReadBackAsTheUsualSettings) {
    std::vector<SettingsProblem> problems;
    const std::string text = default_settings_text();
    const Settings s = parse_settings(text, problems);
    EXPECT_EQ(told(problems), "");
    const Settings usual;
    EXPECT_EQ(s.key_names, usual.key_names);
    EXPECT_EQ(s.windowed, usual.windowed);
    EXPECT_EQ(s.vsync, usual.vsync);
    EXPECT_EQ(s.mirror_colours, usual.mirror_colours);
    EXPECT_EQ(s.modern, usual.modern);
    // The line ends on both sides make this match a whole line, so the setting has to be written
    // live and not behind a ; as the key lines are.
    EXPECT_NE(text.find("\nmodern = no\n"), std::string::npos);
    // Each key line, once its ; is taken away, binds the usual key's name.
    std::string uncommented;
    // Walks the text line by line. It relies on the text ending in a line end: otherwise find
    // gives npos, and end + 1 wraps round to 0 and starts again from the top.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end - from);
        from = end + 1;
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            const std::string prefix = "; " + std::string(settings_key_name(static_cast<Key>(k))) + " = ";
            // Dropping two characters turns "; up = Up" into "up = Up". Only lines that open with
            // a real key name are changed, so the explanatory comments stay comments.
            if (line.rfind(prefix, 0) == 0) line = line.substr(2);
        }
        uncommented += line + "\n";
    }
    const Settings bound = parse_settings(uncommented, problems);
    EXPECT_EQ(told(problems), "");
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        // The names are compared with the usual ones and not with Settings{}, whose names are
        // empty: here each key line has been made live and must have bound something.
        EXPECT_EQ(bound.key_names[k], usual_key_name(static_cast<Key>(k))) << settings_key_name(static_cast<Key>(k));
    }
}

// Gives each test an empty folder of its own on disk and removes it afterwards. The process id in
// the name keeps test programs running side by side out of each other's folder.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::path(::testing::TempDir()) / ("brassmoth_settings_" + std::to_string(::getpid()));
        // Clears what a run that died before TearDown may have left under the same process id; a
        // leftover file would make the writing test refuse at once.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(SettingsFolder, WritingNeverReplacesAFile) {
    // Neither cfg nor the brassmoth folder in it exists yet, so the first write also has to create
    // the folders on the way.
    const std::string file = (root_ / "cfg" / "brassmoth" / "brassmoth.ini").string();
    std::string why;
    ASSERT_TRUE(write_default_settings(file, &why)) << why;
    Settings s;
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(read_settings_file(file, s, problems, &why), SettingsFile::Read);
    EXPECT_TRUE(problems.empty());

    { std::ofstream(file) << "[display]\nwindow = yes\n"; }
    // The file now holds different text from the defaults, and the refusal has to leave that text
    // alone, which the read below confirms.
    EXPECT_FALSE(write_default_settings(file, &why));
    EXPECT_NE(why.find("already there"), std::string::npos) << why;
    // Starts from fresh settings so that windowed can only come from this second read.
    s = Settings{};
    EXPECT_EQ(read_settings_file(file, s, problems, &why), SettingsFile::Read);
    EXPECT_TRUE(s.windowed) << "the player's file is untouched";

    // A link where the file would go is not written through.
    const std::string target = (root_ / "elsewhere.txt").string();
    const std::string link = (root_ / "link.ini").string();
    // The target does not exist, so a plain exists() check, which follows links, would report the
    // path as free. The writer has to notice the link itself, or it would create elsewhere.txt.
    std::filesystem::create_symlink(target, link);
    EXPECT_FALSE(write_default_settings(link, &why));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SettingsFolder, FilesThatAreNotSettingsAreNotRead) {
    Settings s;
    std::vector<SettingsProblem> problems;
    std::string why;
    // Missing and Unusable are kept apart: a path with nothing there is an ordinary case, while
    // something that is there but cannot serve as a settings file, such as the folder on the next
    // line, is Unusable.
    EXPECT_EQ(read_settings_file((root_ / "none.ini").string(), s, problems, &why), SettingsFile::Missing);
    EXPECT_EQ(read_settings_file(root_.string(), s, problems, &why), SettingsFile::Unusable);
    // The valid window = yes sits at the very start, before 100000 filler characters. That
    // windowed is still false at the end shows the file is turned down whole, not read up to some
    // limit.
    const std::string big = (root_ / "big.ini").string();
    { std::ofstream(big) << "[display]\nwindow = yes\n" << std::string(100000, ';') << "\n"; }
    EXPECT_EQ(read_settings_file(big, s, problems, &why), SettingsFile::Unusable);
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
    EXPECT_FALSE(s.windowed);
}

// A link that leads nowhere is not a missing file: it is said, once, and the
// usual settings apply.
TEST_F(SettingsFolder, ALinkThatLeadsNowhereIsSaid) {
    const std::string a = (root_ / "a.ini").string();
    const std::string b = (root_ / "b.ini").string();
    // The first argument is where the link points, so a leads to b and b back to a, and following
    // either goes round until the system gives up.
    std::filesystem::create_symlink(b, a);
    std::filesystem::create_symlink(a, b);
    const std::string dangling = (root_ / "dangling.ini").string();
    std::filesystem::create_symlink((root_ / "nothing.ini").string(), dangling);
    // A single name of 300 characters is longer than the usual file systems on Linux allow, so the
    // lookup fails with an error other than "not found".
    const std::string long_name = (root_ / std::string(300, 'n') / "brassmoth.ini").string();
    // The path goes through "plain", which is written below as an ordinary file, so looking
    // beneath it fails because it is not a folder.
    const std::string through_file = (root_ / "plain" / "brassmoth.ini").string();
    { std::ofstream(root_ / "plain") << "a file, not a folder\n"; }
    struct Case {
        std::string path;
        SettingsFile result;
        const char* said;
    };
    // The last two rows are the contrast: a file that is absent, and one whose folder is absent
    // too, are both simply Missing. The rows above them fail for a reason the player should hear.
    const Case cases[] = {
        {a, SettingsFile::Unusable, "loop of symbolic links"},
        {(root_ / "a.ini" / "x").string(), SettingsFile::Unusable, "loop of symbolic links"},
        {dangling, SettingsFile::Unusable, "symbolic link to a file that is not there"},
        {long_name, SettingsFile::Unusable, "cannot be looked at"},
        {through_file, SettingsFile::Unusable, "cannot be looked at"},
        {(root_ / "none.ini").string(), SettingsFile::Missing, ""},
        {(root_ / "no" / "folder.ini").string(), SettingsFile::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 100));
        Settings s;
        std::vector<SettingsProblem> problems;
        std::string why;
        EXPECT_EQ(read_settings_file(c.path, s, problems, &why), c.result);
        // The wording is checked only for Unusable; for the Missing rows the said column is empty
        // and the content of why is left open.
        if (c.result == SettingsFile::Unusable) {
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
        }
    }
}

TEST_F(SettingsFolder, WhereTheFilesAre) {
    // The fields are home, config folder and pictures folder, in that order. Absolute config and
    // pictures folders are used directly, without home.
    const UserFolders xdg{"/home/p", "/cfg", "/pics"};
    EXPECT_EQ(settings_file(xdg), "/cfg/brassmoth/brassmoth.ini");
    EXPECT_EQ(controller_mappings_file(xdg), "/cfg/brassmoth/gamecontrollerdb.txt");
    EXPECT_EQ(screenshots_dir(xdg), "/pics/brassmoth");

    // A relative XDG folder does not count.
    const UserFolders relative{"/home/p", "cfg", "pics"};
    EXPECT_EQ(settings_file(relative), "/home/p/.config/brassmoth/brassmoth.ini");
    EXPECT_EQ(screenshots_dir(relative), "/home/p/Pictures/brassmoth");

    const UserFolders nothing{"", "", ""};
    // With no folder to build on, the answer is an empty string and not a path relative to
    // wherever the program was started.
    EXPECT_EQ(settings_file(nothing), "");
    EXPECT_EQ(screenshots_dir(nothing), "");

    // The pictures folder the desktop named in user-dirs.dirs.
    const std::string config = (root_ / "config").string();
    std::filesystem::create_directories(config);
    { std::ofstream(config + "/user-dirs.dirs") << "# made by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"; }
    // $HOME in the file is replaced by the home folder passed in, /home/p, giving /home/p/Bilder
    // with brassmoth added. The comment line and the desktop entry before it have to be passed
    // over.
    EXPECT_EQ(screenshots_dir({"/home/p", config, ""}), "/home/p/Bilder/brassmoth");
    { std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/shots\"\n"; }
    // A path without $HOME is taken as it stands; the home folder plays no part in it.
    EXPECT_EQ(screenshots_dir({"/home/p", config, ""}), "/srv/shots/brassmoth");
    EXPECT_EQ(screenshots_dir({"/home/p", config, "/pics"}), "/pics/brassmoth") << "the variable wins";
    // A NUL inside the name is no folder: the next place counts.
    { std::ofstream(config + "/user-dirs.dirs") << std::string("XDG_PICTURES_DIR=\"/srv/sh\0ts\"\n", 30); }
    // The length of 30 given to the string carries the bytes after the NUL into the file. Without
    // it the literal would end at "/srv/sh" and the test would write a different, unfinished line.
    EXPECT_EQ(screenshots_dir({"/home/p", config, ""}), "/home/p/Pictures/brassmoth");
}

// ---- The second player's keys in the settings ----

TEST(SecondPlayerKeys, TheirSectionBindsOnlyTheKeysTheyHave) {
    std::vector<SettingsProblem> problems;
    const Settings s = parse_settings(
        "[second_player_keys]\n"
        "left = J\n"
        "Enter = Right Shift\n"
        "escape = Backspace   ; their back key is not the way out of the game\n"
        "d = X\n"
        "q = no such key\n",
        problems);
    // An assert and not an expect, because the checks below index both entries. They also show two
    // different refusals: d is not a setting in this section at all, while q is one but its value
    // names no key.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 5);
    EXPECT_NE(problems[0].text.find("unknown setting d"), std::string::npos) << problems[0].text;
    EXPECT_EQ(problems[1].line, 6);
    const auto second = [&](Key k) { return s.second_key_names[static_cast<std::size_t>(k)]; };
    EXPECT_EQ(second(Key::Left), "J");
    EXPECT_EQ(second(Key::Return), "Right Shift");
    // The same line under [keys] is refused, as LinesReadAsTheyLook shows; in this section Escape
    // may be moved.
    EXPECT_EQ(second(Key::Escape), "Backspace");
    // A refused value leaves the name empty, as if the line had not been there.
    EXPECT_EQ(second(Key::Q), "");
    EXPECT_EQ(s.key_names, Settings{}.key_names);  // the first player's keys stay
    const PlatformOptions options = platform_options(s, CommandLine{}, UserFolders{});
    EXPECT_EQ(options.second_key_names[static_cast<std::size_t>(Key::Left)], "J");
}

TEST(SecondPlayerKeys, TheirDefaultsAreWrittenAndKeysTheGameReadsForNothingElse) {
    // Each of their lines in the written file, once its ; is taken away, binds
    // their usual key.
    const std::string text = default_settings_text();
    std::string uncommented;
    // Turns on at the [second_player_keys] header and off at the next header, so key lines of the
    // same form under [keys] stay commented out.
    bool in_section = false;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line[0] == '[') in_section = line == "[second_player_keys]";
        // Asking for " = " as well keeps prose comments as comments; only lines of the form ";
        // name = value" lose their first two characters.
        if (in_section && line.rfind("; ", 0) == 0 && line.find(" = ") != std::string::npos) line = line.substr(2);
        uncommented += line + "\n";
    }
    std::vector<SettingsProblem> problems;
    const Settings bound = parse_settings(uncommented, problems);
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    // Seeds the list with three names besides the first player's usual keys, which the next line
    // adds. A default for the second player may match none of them.
    std::vector<std::string> taken = {"F11", "F12", "Keypad Enter"};
    for (std::size_t k = 0; k < KEY_COUNT; ++k) taken.push_back(usual_key_name(static_cast<Key>(k)));
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        SCOPED_TRACE(std::string(settings_key_name(key)));
        // This runs before the skip below, so it also covers keys the second player lacks: nothing
        // was bound for those, and their usual name has to agree with that.
        EXPECT_EQ(bound.second_key_names[k], usual_second_key_name(key));
        if (!second_player_has_key(key)) continue;
        EXPECT_FALSE(usual_second_key_name(key).empty());
        EXPECT_TRUE(std::find(taken.begin(), taken.end(), usual_second_key_name(key)) == taken.end());
        taken.push_back(usual_second_key_name(key));  // and no two of their own alike
    }
}

TEST(Settings, VolumesAreWholeNumbersFrom0To100AndReachThePlatform) {
    // One value as written in the file and the volume it should give. The -1 in read is a marker
    // for a refused value, not a volume.
    struct Case {
        const char* value;
        int read;  // -1: a problem, and the usual 100 kept
    };
    // Both ends of the range are included and their neighbours 101 and -1 refused, not clamped.
    // Spaces around a number are dropped, but "50%" fails because the whole value has to be a
    // number.
    const Case cases[] = {{"0", 0}, {"100", 100}, {"35", 35}, {" 7 ", 7}, {"101", -1},
                          {"-1", -1}, {"loud", -1}, {"50%", -1}, {"", -1}};
    for (const Case& c : cases) {
        std::vector<SettingsProblem> problems;
        const Settings s = parse_settings("[sound]\nmusic_volume = " + std::string(c.value) +
                                              "\neffects_volume = " + std::string(c.value) + "\n",
                                          problems);
        const int expected = c.read < 0 ? 100 : c.read;
        EXPECT_EQ(s.music_volume, expected) << c.value;
        EXPECT_EQ(s.effects_volume, expected) << c.value;
        // The same value is given to both volumes, so a bad one is told twice, once for each line,
        // and a good one not at all.
        EXPECT_EQ(problems.size(), c.read < 0 ? 2u : 0u) << c.value << ": " << told(problems);
        const PlatformOptions options = platform_options(s, CommandLine{}, UserFolders{});
        EXPECT_EQ(options.music_volume, expected);
        EXPECT_EQ(options.effects_volume, expected);
    }
    // With no [sound] section both play at full volume.
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(parse_settings("", problems).music_volume, 100);
}

}  // namespace
}  // namespace bm
