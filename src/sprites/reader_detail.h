// Pieces shared by the data-file readers and the sprite loader: line splitting
// with the game's 49-character limit, and a bounded list of warnings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sprites/sprite_set.h"

namespace bm::detail {

// Contents as the game's text-mode reads see them: a carriage return directly
// before a line feed is dropped; a lone carriage return stays a character.
std::string drop_cr_before_lf(std::string_view contents);

// One line as the readers take it.
struct Line {
    std::string_view text;  // without its line feed
    int number = 0;         // 1-based line of the file it comes from
    bool cut = false;       // the file's line went on past the 49th character
};

// Reads lines of at most LINE_LIMIT characters: a longer line is cut after its
// 49th character and the rest (perhaps only its line feed) is the next line.
class LineReader {
public:
    explicit LineReader(std::string_view contents) : text_(contents) {}
    bool next(Line& line);
    bool at_end() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 1;
};

// Collects warnings for one file, up to a limit, so a broken file cannot grow
// the list without bound.
class WarningSink {
public:
    WarningSink(LoadWarnings* out, std::string_view file) : out_(out), file_(file) {}
    bool active() const { return out_ != nullptr; }
    void add(int line, std::string text, LoadWarning::Kind kind = LoadWarning::Kind::General);

private:
    static constexpr int LIMIT = 100;
    LoadWarnings* out_;
    std::string file_;
    int count_ = 0;
};

// Text in_quotes for a warning, with control characters written as escapes.
std::string in_quotes(std::string_view text);

}  // namespace bm::detail
