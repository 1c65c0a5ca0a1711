// The game's command line and where it finds its data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace bm {
namespace {

// Feeds made-up argument lists to the option parser and throwaway folders to the data folder
// chooser, and compares what comes back. The parse helper puts a program name in front and a null
// at the end, the shape main receives. Its pointers lead into its own copy of the strings, so they
// are good only until it returns. The folder tests share a fixture that builds a fresh tree before
// each test and removes it afterwards.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brassmoth");
    std::vector<char*> argv;
    // Pointers are taken only after the program name is in, because the insert moves the strings.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The count comes from args, not argv, to leave out the closing null: for -h it is 2 while
    // argv holds 3 entries.
    return parse_command_line(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, Options) {
    EXPECT_EQ(parse({}).error, "");
    EXPECT_FALSE(parse({}).windowed);
    EXPECT_EQ(parse({"--data", "/x/y"}).data_dir, "/x/y");
    EXPECT_EQ(parse({"--data=/x/y"}).data_dir, "/x/y");
    EXPECT_TRUE(parse({"--windowed"}).windowed);
    EXPECT_TRUE(parse({"--win"}).windowed) << "an unambiguous prefix";
    // Each of the two window options clears the other, so both orders are tried.
    const CommandLine last_wins = parse({"--windowed", "--fullscreen"});
    EXPECT_TRUE(last_wins.fullscreen);
    EXPECT_FALSE(last_wins.windowed);
    EXPECT_TRUE(parse({"--fullscreen", "--windowed"}).windowed);
    EXPECT_TRUE(parse({"--mirror-colours"}).mirror_colours);
    EXPECT_TRUE(parse({"--classic-colours"}).classic_colours);
    const CommandLine last_colours = parse({"--classic-colours", "--mirror-colours"});
    EXPECT_TRUE(last_colours.mirror_colours && !last_colours.classic_colours);
    EXPECT_TRUE(parse({"--write-settings"}).write_settings);
    EXPECT_TRUE(parse({"--modern"}).modern);
    EXPECT_FALSE(parse({}).modern);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-V"}).version);
    // Parsing twice in one process starts afresh.
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_FALSE(parse({"--windowed"}).version);
}

TEST(CommandLine, ErrorsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A missing value and an empty one get different messages. In the row with extra, the bad
    // option is reported although the stray argument stands before it, so stray arguments must not
    // end the parse early.
    const Case cases[] = {
        {{"--bogus"}, "unknown or ambiguous option --bogus"},
        {{"--w"}, "unknown or ambiguous option --w"},  // --windowed or --write-settings
        {{"-x"}, "unknown option -x"},
        {{"--data"}, "the option --data needs a value"},
        {{"--data="}, "the option --data needs a folder"},
        {{"--help=yes"}, "the option --help takes no value"},
        {{"level3"}, "unexpected argument level3"},
        {{"--windowed", "extra", "--bogus"}, "unknown or ambiguous option --bogus"},
        {{"--bogus", "--data"}, "unknown or ambiguous option --bogus"},  // the first one is told
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = usage_text();
    // These are plain substring searches, so spacing counts, as in --data DIR. A new option is not
    // covered until it is added to this list.
    for (const char* option : {"--data DIR", "--windowed", "--fullscreen", "--mirror-colours", "--classic-colours", "--modern", "--write-settings",
                               "--help", "--version", "BRASSMOTH_DATA", "brassmoth.ini", "F11", "F12"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

class DataFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::path(::testing::TempDir()) / ("brassmoth_data_" + std::to_string(::getpid()));
        // Clears what a run that never reached TearDown may have left under the same id; a path
        // that does not exist is no error here.
        std::filesystem::remove_all(root_);
        for (const char* d : {"option", "env", "work", "bin_share", "installed", "empty"})
            std::filesystem::create_directories(root_ / d);
        // The temporary stream creates the file and closes it at once. The file has no content, so
        // its presence alone marks a data folder; the folder named empty goes without one.
        for (const char* d : {"option", "env", "work", "bin_share", "installed"}) std::ofstream(root_ / d / "girls_bitmaps.txt");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string dir(const char* name) const { return (root_ / name).string(); }

    std::filesystem::path root_;
};

TEST_F(DataFolders, FirstPlaceThatHoldsTheGameDataWins) {
    // Each step knocks out the place that has just won, and the next in order must take over. The
    // option and the variable are cleared rather than pointed at a folder without data, since that
    // would bring an error or a warning; the later places are passed over silently.
    DataPlaces all{dir("option"), dir("env"), dir("work"), {dir("bin_share"), dir("installed")}};
    EXPECT_EQ(choose_data_dir(all).dir, dir("option"));
    all.option.clear();
    EXPECT_EQ(choose_data_dir(all).dir, dir("env"));
    all.environment.clear();
    EXPECT_EQ(choose_data_dir(all).dir, dir("work"));
    all.working = dir("empty");
    EXPECT_EQ(choose_data_dir(all).dir, dir("bin_share"));
    all.installed.front() = dir("empty");
    EXPECT_EQ(choose_data_dir(all).dir, dir("installed"));
    all.installed.back() = dir("missing");
    const DataChoice none = choose_data_dir(all);
    EXPECT_EQ(none.dir, "");
    EXPECT_FALSE(none.fatal);
    EXPECT_TRUE(none.warnings.empty());
}

TEST_F(DataFolders, ADataOptionWithoutDataIsFatalAndAnEmptyVariableIsPassedOver) {
    // The variable and the working folder both hold data here, yet neither is used: a folder asked
    // for by option has no fallback.
    const DataChoice bad_option = choose_data_dir({dir("empty"), dir("env"), dir("work"), {}});
    EXPECT_TRUE(bad_option.fatal);
    EXPECT_EQ(bad_option.dir, "");
    ASSERT_EQ(bad_option.warnings.size(), 1u);
    EXPECT_NE(bad_option.warnings[0].find(dir("empty")), std::string::npos);

    // A bad folder in the variable costs only a warning, and the search goes on to the working
    // folder.
    const DataChoice bad_env = choose_data_dir({"", dir("missing"), dir("work"), {}});
    EXPECT_FALSE(bad_env.fatal);
    EXPECT_EQ(bad_env.dir, dir("work"));
    ASSERT_EQ(bad_env.warnings.size(), 1u);
    EXPECT_NE(bad_env.warnings[0].find("BRASSMOTH_DATA"), std::string::npos);
}

TEST_F(DataFolders, OnlyRegularDataFilesCount) {
    EXPECT_TRUE(holds_game_data(dir("work")));
    EXPECT_FALSE(holds_game_data(dir("empty")));
    EXPECT_FALSE(holds_game_data(dir("missing")));
    std::filesystem::create_directories(root_ / "empty" / "girls_bitmaps.txt");  // a folder of that name
    EXPECT_FALSE(holds_game_data(dir("empty")));
    // The title picture under art is enough by itself, without the text file.
    std::filesystem::create_directories(root_ / "art_only" / "art");
    std::ofstream(root_ / "art_only" / "art" / "title.bmp");
    EXPECT_TRUE(holds_game_data(dir("art_only")));
}

}  // namespace
}  // namespace bm
