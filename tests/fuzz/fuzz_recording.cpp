// Fuzz harness: the recording reader, as a replay reads a file: read through
// once (the outline), then line by line as it plays. Both readings agree with
// the whole-script parse; a recording cut inside its last line runs without
// it; a shot never names a file outside the folder for shots.
#include <string>

#include "fuzz_support.h"
#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    using Kind = bm::ScriptCommand::Kind;
    // Half the inputs are read as recordings, with the header in front.
    std::string text(bm::fuzz::text_of(data, size));
    if (size > 0 && (data[0] & 1) != 0) text = std::string(bm::RECORDING_HEADER) + "\n" + text.substr(1);
    const bm::ScriptOutline outline = bm::outline_script(
        text, [](const bm::ScriptCommand& c) { return c.kind == Kind::Until ? std::string("no until") : std::string(); });
    check(outline.length <= text.size(), "the part to run lies inside the text");
    if (!outline.recording || text.empty() || text.back() == '\n') {
        check(outline.length == text.size(), "only a recording's cut line is left out");
    }
    const std::string run(text, 0, outline.length);
    const bm::ParsedScript whole = bm::parse_script(run);
    bm::ScriptReader reader(run);
    bm::ScriptCommand c;
    std::size_t n = 0;
    bool ended = false;
    while (reader.next(c)) {
        check(n < whole.commands.size(), "the line-by-line reading finds no more commands than the whole");
        check(c.kind == whole.commands[n].kind && c.line == whole.commands[n].line, "both readings agree");
        check(!ended, "nothing follows the end line");
        ended = c.kind == Kind::End;
        if (c.kind == Kind::Shot) check(bm::shot_name_problem(c.file).empty(), "a shot stays in the folder for shots");
        if (c.kind == Kind::Shot) check(c.file.front() != '/' && c.file.substr(0, 3) != "../", "no shot leaves its folder");
        ++n;
    }
    check(reader.error() == whole.error, "both readings find the same error");
    check(whole.error.empty() ? n == whole.commands.size() : true, "both readings find every command");
    if (outline.error.empty()) check(outline.ended == ended, "the outline knows the end line");
    return 0;
}
