// The three text formats of a sprite set: bitmap lists, animation tables and
// hits files. Every reader works on the file's contents in memory, with the
// line and token rules the game has always used, so files written by hand for
// the old game read the same way here.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/data_file.h"
#include "sprites/reader_detail.h"
#include "sprites/sprite_set.h"

namespace bm {

namespace detail {

// Decides by looking at the input, not at what was already written, so of "\r\r\n" only the second
// carriage return goes and "\r\n" remains.
std::string drop_cr_before_lf(std::string_view contents) {
    std::string out;
    out.reserve(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') continue;
        out.push_back(contents[i]);
    }
    return out;
}

// The returned text is a view into the reader's contents, so callers keep that string alive while
// they use the line. A line of exactly 49 characters plus its line feed takes two reads: the first
// is marked cut, the second is empty and carries the same line number.
bool LineReader::next(Line& line) {
    if (pos_ >= text_.size()) return false;
    // One read takes at most LINE_LIMIT characters, its line feed included.
    const std::size_t start = pos_;
    std::size_t taken = 0;
    bool ended = false;
    while (pos_ < text_.size() && taken < static_cast<std::size_t>(LINE_LIMIT)) {
        const char c = text_[pos_++];
        ++taken;
        if (c == '\n') {
            ended = true;
            break;
        }
    }
    const std::size_t length = ended ? taken - 1 : taken;
    line.text = text_.substr(start, length);
    line.number = number_;
    // A full read that stops exactly at the end of the contents is not a cut, since nothing is
    // left over to become a next line.
    line.cut = !ended && pos_ < text_.size();
    // Counts only line feeds, so the pieces of a cut line share one number and warnings still
    // match the file as an editor shows it.
    if (ended) ++number_;
    return true;
}

// The first 100 warnings are stored, the 101st is replaced by one closing note, and later ones are
// dropped. The count belongs to this sink, so two sinks on the same file each have their own
// limit.
void WarningSink::add(int line, std::string text, LoadWarning::Kind kind) {
    if (!out_) return;
    ++count_;
    if (count_ > LIMIT) {
        if (count_ == LIMIT + 1) out_->push_back({file_, 0, "more warnings for this file are not shown"});
        return;
    }
    out_->push_back({file_, line, std::move(text), kind});
}

std::string in_quotes(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        // Plain char may be signed; without this cast a byte above 127 could be negative and index
        // outside HEX. Byte 233 gives digits 14 and 9, written as \xe9.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u >= 127) {
            out += "\\x";
            out += HEX[u >> 4];
            out += HEX[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace detail

using detail::Line;
using detail::LineReader;
using detail::in_quotes;
using detail::WarningSink;

namespace {

// A fixed set of blanks, so parsing does not depend on the C locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// How far the atoi prefix of the text reaches (blanks, sign, digits).
std::size_t number_end(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t sign = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    // A sign without digits is not part of a number: " -x" gives 1, the place of the sign, while
    // "-12ab" gives 3. parse_hits relies on this to tell a token without a number from one with
    // trailing text.
    return i == digits ? sign : i;
}

bool only_blanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_blank(c); });
}

// A count line: negative reads as 0, more than the cap reads as the cap.
int read_count(std::string_view text, int cap, std::string_view what, int line, WarningSink& warn) {
    // Text without a number gives 0 here with no warning. The result lies between 0 and the cap,
    // which lets callers size their vectors from it directly.
    const int value = read_int(text);
    if (value < 0) {
        warn.add(line, std::string(what) + " " + std::to_string(value) + " is negative: reads as 0");
        return 0;
    }
    if (value > cap) {
        warn.add(line, std::string(what) + " " + std::to_string(value) + " is more than the game takes: reads as " +
                           std::to_string(cap));
        return cap;
    }
    return value;
}

// The next line, with a warning when the file's line was longer than one read takes.
bool next_line(LineReader& reader, Line& line, WarningSink& warn) {
    // On failure the line is left untouched, which parse_animation_file uses to see missing lines
    // as empty with number 0. A very long line warns once for each piece that is cut.
    if (!reader.next(line)) return false;
    if (line.cut) {
        warn.add(line.number, "line is longer than " + std::to_string(LINE_LIMIT - 1) + " characters: cut after the " +
                                  std::to_string(LINE_LIMIT) + "th, the rest reads as the next line");
    }
    return true;
}

}  // namespace

// Copies each line, because the views point into a local string. Empty lines are kept, but a final
// line feed adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> read_lines(std::string_view contents) {
    const std::string text = detail::drop_cr_before_lf(contents);
    LineReader reader(text);
    std::vector<std::string> lines;
    Line line;
    while (reader.next(line)) lines.emplace_back(line.text);
    return lines;
}

// Reads like atoi: leading blanks, one optional sign, then digits up to the first other character.
// "12abc" gives 12; an empty text, or "- 5" with its blank after the sign, gives 0.
int read_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Out-of-range values saturate, as the C library's conversion does.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    while (i < text.size() && is_digit(text[i])) {
        // Capping at every digit keeps the next multiplication far inside 64 bits however long the
        // number is. The cap is one above the largest int so that the smallest int can still be
        // reached after negation; the clamp below brings the positive side back into range.
        value = std::min(value * 10 + (text[i] - '0'), LIMIT);
        ++i;
    }
    if (negative) value = -value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

// "0,12,3" gives 0, 12, 3, and "123" gives 12, 3. A blank is code 32, so "1 ,2" gives 10 * 1 - 16
// = -6, then 2. Empty places between commas add no entry. Results are not range-checked here and
// may be negative.
std::vector<int> parse_frame_list(std::string_view line) {
    // Every character that is not a comma counts as a digit (its code minus '0');
    // a digit not followed by a comma or the end takes the next character as its
    // second digit.
    std::vector<int> entries;
    // Going through signed char gives bytes above 127 the same value on platforms where plain char
    // is unsigned.
    auto digit = [](char c) { return static_cast<int>(static_cast<signed char>(c)) - '0'; };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= line.size() || line[i + 1] == ',') {
            entries.push_back(digit(c));
            ++i;
        } else {
            entries.push_back(10 * digit(c) + digit(line[i + 1]));
            i += 2;
        }
    }
    return entries;
}

// Fills one slot per animation in several vectors that share the slot index. A "*" line moves to
// the next slot, and a line starting with a lowercase letter opens a block of four lines: name,
// entry count, frame list, delay. Warnings never change the table that comes back.
AnimationTable parse_animation_file(std::string_view contents, std::string_view file_name, LoadWarnings* warnings) {
    WarningSink warn(warnings, file_name);
    const std::string text = detail::drop_cr_before_lf(contents);
    LineReader reader(text);
    AnimationTable table;
    Line line;
    // Empty contents, which is also what load_sprite_set passes for a missing file, return the
    // default table without a further warning.
    if (!next_line(reader, line, warn)) return table;

    const int count = read_count(line.text, MAX_ANIMATIONS, "anim_count", line.number, warn);
    const auto slots = static_cast<std::size_t>(count);
    table.anim_count = count;
    // A slot that no name line fills keeps these values; last index -1 with an empty frame list
    // matches what an animation with no entries gets.
    table.anim_frames.assign(slots, {});
    table.anim_last.assign(slots, -1);
    table.anim_delay.assign(slots, 0);
    table.anim_names.assign(slots, {});
    table.list_lines.assign(slots, 0);
    // Holds the line where each slot was named. Lines count from 1, so 0 can mark a slot that is
    // still empty.
    std::vector<int> name_lines(slots, 0);

    // Slots are counted by the "*" lines; the current one starts before slot 0.
    int slot = -1;
    while (next_line(reader, line, warn)) {
        if (line.text.empty()) continue;
        const char first = line.text[0];
        if (first == '*') {
            // Stops counting at the largest int, so a huge number of "*" lines cannot overflow the
            // slot.
            if (slot < std::numeric_limits<int>::max()) ++slot;
            continue;
        }
        if (first < 'a' || first > 'z') continue;  // comments, blanks, stray numbers

        // A name line: the next three lines are its count, frame list and delay,
        // whatever they hold. They are taken even when the slot has no room, so
        // they are never read as lines of their own.
        const int name_line = line.number;
        std::string name(line.text);
        Line count_line, list_line, delay_line;
        // Works as a flag: after the first failed read the others are skipped, so it is never more
        // than 1. Lines that were not read stay empty, giving count 0, no frames and delay 0.
        int missing = 0;
        if (!next_line(reader, count_line, warn)) ++missing;
        if (missing == 0 && !next_line(reader, list_line, warn)) ++missing;
        if (missing == 0 && !next_line(reader, delay_line, warn)) ++missing;
        if (missing) warn.add(name_line, "file ends inside animation " + in_quotes(name) + ": the missing lines read as empty");

        if (name.size() > static_cast<std::size_t>(ANIM_NAME_MAX)) {
            std::string cut = name.substr(0, ANIM_NAME_MAX);
            warn.add(name_line, "name " + in_quotes(name) + " is longer than " + std::to_string(ANIM_NAME_MAX) +
                                    " characters: cut to " + in_quotes(cut));
            name = std::move(cut);
        }
        // Tested after the cut above, since cutting can itself leave a blank as the last
        // character.
        if (!name.empty() && is_blank(name.back())) {
            warn.add(name_line, "name " + in_quotes(name) +
                                    " ends in a blank, which is part of the name: asking for it without one finds nothing");
        }
        if (slot < 0) {
            warn.add(name_line, "name line " + in_quotes(name) + " comes before the first \"*\" line: ignored");
            continue;
        }
        // This test also protects the indexing below: from here on the slot lies between 0 and
        // count - 1.
        if (slot >= count) {
            warn.add(name_line, "animation " + in_quotes(name) + " is in slot " + std::to_string(slot) +
                                    ", beyond anim_count " + std::to_string(count) + ": ignored");
            continue;
        }

        const auto s = static_cast<std::size_t>(slot);
        // Happens when two name lines follow the same "*" line. The later block overwrites every
        // field of the slot, so nothing of the earlier one is mixed in.
        if (name_lines[s] != 0) {
            warn.add(name_line, "slot " + std::to_string(slot) + " already holds " + in_quotes(table.anim_names[s]) +
                                    " (line " + std::to_string(name_lines[s]) + "): " + in_quotes(name) + " replaces it");
        }
        const int entry_count = read_count(count_line.text, MAX_SEQUENCE, "entry count", count_line.number, warn);
        const std::vector<int> listed = parse_frame_list(list_line.text);
        // The declared count sets the length, not the list: count 4 with "1,2" gives 1, 2, 0, 0,
        // and count 1 with "5,6" gives just 5.
        std::vector<int> sequence(static_cast<std::size_t>(entry_count), 0);
        std::copy_n(listed.begin(), std::min(listed.size(), sequence.size()), sequence.begin());

        // Copied rather than moved, because the warnings below still quote the name.
        table.anim_names[s] = name;
        table.anim_frames[s] = std::move(sequence);
        // The index of the last entry, so an animation with no entries gets -1.
        table.anim_last[s] = entry_count - 1;
        table.anim_delay[s] = read_int(delay_line.text);
        // If the file ended before the list line, its number is 0; the place where it would have
        // stood is used instead, so later warnings have a line to point at.
        table.list_lines[s] = list_line.number != 0 ? list_line.number : name_line + 2;
        name_lines[s] = name_line;

        // The slot is complete at this point and the rest of the loop only reports, so it is
        // skipped when nobody collects warnings.
        if (!warn.active()) continue;
        const int list_at = table.list_lines[s];
        if (entry_count == 0) {
            warn.add(count_line.number != 0 ? count_line.number : name_line + 1,
                     "animation " + in_quotes(name) + " has no entries: it shows no frame of its own and never ends");
        }
        const auto room = static_cast<std::size_t>(entry_count);
        if (listed.size() != room) {
            std::string text = "animation " + in_quotes(name) + " lists " + std::to_string(listed.size()) +
                               " frames for its count of " + std::to_string(entry_count);
            text += listed.size() < room ? ": the rest show frame 0" : ": the extra ones are ignored";
            warn.add(list_at, std::move(text));
        }
        // Reports only the first odd character, so a garbled list costs one warning rather than
        // one per character.
        for (char c : list_line.text) {
            if (c != ',' && !is_digit(c)) {
                warn.add(list_at, "frame list of " + in_quotes(name) + " holds " + in_quotes(std::string_view(&c, 1)) +
                                      ", which is not a digit or a comma: it is read as a digit all the same");
                break;
            }
        }
        if (table.anim_delay[s] < 0) {
            warn.add(delay_line.number, "animation " + in_quotes(name) + " has a negative delay of " +
                                            std::to_string(table.anim_delay[s]) + " ms");
        }
    }

    // These checks need the whole file, since a later block may still fill or replace a slot.
    if (warn.active()) {
        int empty = 0;
        int first_empty = -1;
        for (int s = 0; s < count; ++s) {
            if (name_lines[static_cast<std::size_t>(s)] != 0) continue;
            if (empty++ == 0) first_empty = s;
        }
        if (empty == 1) {
            warn.add(1, "slot " + std::to_string(first_empty) + " of the " + std::to_string(count) +
                            " holds no animation");
        } else if (empty > 1) {
            warn.add(1, std::to_string(empty) + " of the " + std::to_string(count) +
                            " slots hold no animation (the first is slot " + std::to_string(first_empty) + ")");
        }
        // Each slot is compared with the ones before it and stops at the lowest match: if slots 1,
        // 4 and 6 share a name, 4 and 6 are each reported against slot 1.
        for (std::size_t s = 0; s < slots; ++s) {
            if (name_lines[s] == 0) continue;
            for (std::size_t t = 0; t < s; ++t) {
                if (name_lines[t] != 0 && table.anim_names[t] == table.anim_names[s]) {
                    warn.add(name_lines[s], "animation " + in_quotes(table.anim_names[s]) + " in slot " +
                                                std::to_string(s) + " has the name of slot " + std::to_string(t) +
                                                ", which is the one the game finds");
                    break;
                }
            }
        }
    }
    return table;
}

// The first line is the count and each following line is one path, taken as it stands. An empty
// line still uses up a frame number, so the frames after it keep their places; the loader leaves
// that frame empty.
BitmapList parse_bitmap_list(std::string_view contents, std::string_view file_name, LoadWarnings* warnings) {
    WarningSink warn(warnings, file_name);
    const std::string text = detail::drop_cr_before_lf(contents);
    LineReader reader(text);
    BitmapList list;
    Line line;
    if (!next_line(reader, line, warn)) return list;

    const int count = read_count(line.text, MAX_FRAMES, "frame_count", line.number, warn);
    list.frame_count = count;
    list.paths.assign(static_cast<std::size_t>(count), {});
    list.lines.assign(static_cast<std::size_t>(count), 0);
    int given = 0;
    // The count is tested before reading, so no line beyond the last frame is consumed here and
    // the loop for extra lines sees the first of them.
    while (given < count && next_line(reader, line, warn)) {
        list.paths[static_cast<std::size_t>(given)] = std::string(line.text);
        list.lines[static_cast<std::size_t>(given)] = line.number;
        ++given;
    }
    // With a count of 4 and 2 paths, frames 2 to 3 are reported. The reader is then at its end, so
    // this warning and the one for extra lines cannot both appear.
    if (given < count) {
        warn.add(1, "frame_count is " + std::to_string(count) + " but the file names " + std::to_string(given) +
                        " bitmaps: frames " + std::to_string(given) + " to " + std::to_string(count - 1) +
                        " stay empty");
    }
    int extra = 0;
    int first_extra = 0;
    // Reads without next_line, so ignored lines do not warn about their length.
    while (reader.next(line)) {
        if (line.text.empty()) continue;
        if (extra++ == 0) first_extra = line.number;
    }
    if (extra > 0) {
        warn.add(first_extra, std::to_string(extra) + " more " + (extra == 1 ? "line" : "lines") +
                                  " after the " + std::to_string(count) + " frames: ignored");
    }
    return list;
}

// Splits the whole text at commas, not at lines: a line feed is just a blank in front of a number.
// The array comes back full, with 0 for each value the file does not give.
std::array<int, HIT_VALUES> parse_hits(std::string_view contents, std::string_view file_name, LoadWarnings* warnings) {
    WarningSink warn(warnings, file_name);
    const std::string text = detail::drop_cr_before_lf(contents);
    std::array<int, HIT_VALUES> hits{};

    // Line numbers for warnings: the line of the character at a position.
    std::size_t counted_to = 0;
    // The line count only moves forward, so positions must be asked for in rising order. The token
    // loop and the closing warnings keep to that, and the text is scanned at most once for line
    // numbers.
    int counted_line = 1;
    auto line_at = [&](std::size_t pos) {
        for (; counted_to < pos && counted_to < text.size(); ++counted_to) {
            if (text[counted_to] == '\n') ++counted_line;
        }
        return counted_line;
    };
    // Values stand before the last character that is not a blank.
    std::size_t content_end = text.size();
    while (content_end > 0 && is_blank(text[content_end - 1])) --content_end;

    std::size_t pos = 0;
    int present = 0;
    for (int k = 0; k < HIT_VALUES; ++k) {
        const std::size_t start = pos;
        std::size_t length = 0;
        bool cut = false;
        while (pos < text.size()) {
            // The character at the limit is left for the next token, even if it is a comma. A
            // token of exactly the maximum length followed by a comma is therefore followed by an
            // extra empty token that reads as 0, which is what moves the later values.
            if (length == static_cast<std::size_t>(HIT_TOKEN_MAX)) {
                cut = true;
                break;
            }
            // The comma is consumed but not counted in the length, so the token excludes it and
            // the next one starts right behind it.
            if (text[pos++] == ',') break;
            ++length;
        }
        const std::string_view token = std::string_view(text).substr(start, length);
        hits[static_cast<std::size_t>(k)] = read_int(token);
        // Start positions never go down, so the values present are the first ones without gaps.
        // For "1,2," the third token starts at the end of the content, and two values are counted.
        if (start < content_end) ++present;

        if (!warn.active() || start >= content_end) continue;
        // Skips to the value itself, because a token often begins with the line feed of the line
        // before and would be reported one line too early.
        std::size_t value_at = start;
        while (value_at < start + length && is_blank(text[value_at])) ++value_at;
        const int at = line_at(value_at);
        const std::string index = "hits[" + std::to_string(k) + "]";
        // The cases below go from cut, to no number, to text after the number. For "12 34" the
        // number ends at 2 and " 34" is left, so it reads as 12 and warns.
        const std::size_t end = number_end(token);
        if (cut) {
            warn.add(at, index + " token " + in_quotes(token) + " reaches " + std::to_string(HIT_TOKEN_MAX) +
                             " characters: it is cut there and every later value moves one place");
        } else if (only_blanks(token.substr(0, end))) {
            warn.add(at, index + " token " + in_quotes(token) + " holds no number: reads as 0");
        } else if (!only_blanks(token.substr(end))) {
            warn.add(at, index + " token " + in_quotes(token) + " reads as " +
                             std::to_string(hits[static_cast<std::size_t>(k)]) +
                             ": the rest is ignored (a missing comma?)");
        }
    }
    if (warn.active()) {
        if (present < HIT_VALUES) {
            warn.add(line_at(text.size()), "file holds " + std::to_string(present) + " values: hits[" +
                                               std::to_string(present) + "] to hits[" +
                                               std::to_string(HIT_VALUES - 1) + "] read as 0");
        }
        // A comma directly after the last value has already been consumed, and trailing blanks lie
        // beyond the content, so neither counts as more values.
        if (pos < content_end) {
            std::size_t rest = pos;
            while (rest < content_end && is_blank(text[rest])) ++rest;
            warn.add(line_at(rest), "file holds more than " + std::to_string(HIT_VALUES) + " values: the rest is ignored");
        }
    }
    return hits;
}

// Folds every kind of failure into false, so callers cannot tell a missing file from one that
// could not be read.
bool read_data_file(std::string_view game_path, std::string& contents, bool* cut) {
    // Only a regular file is read: opened read-only and without blocking, so a
    // missing file stays missing and a FIFO or a device named like a data file
    // reads as missing instead of holding or flooding the game.
    return read_regular_file(host_path(game_path), contents, MAX_DATA_FILE, cut) == FileProblem::None;
}

}  // namespace bm
