// Fuzz harness: the headless runner's script reader. Whatever it accepts holds
// numbers within their ranges and keys for the commands that take them.
#include "fuzz_support.h"
#include "app/script.h"

// Parses the input as a script and, when no error is reported, checks each command it yields: its
// number first, then the fields its kind uses. Most limits are written here as plain numbers, so
// widening a range in the parser means widening it here too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    using Kind = bm::ScriptCommand::Kind;
    const bm::ParsedScript script = bm::parse_script(std::string(bm::fuzz::text_of(data, size)));
    // A refused script ends here, so commands read before the error are not judged.
    if (!script.error.empty()) return 0;
    for (const bm::ScriptCommand& c : script.commands) {
        check(c.number >= 0, "numbers are never negative");
        switch (c.kind) {
            case Kind::FrameMs: check(c.number <= 60000, "frame-ms within its range"); break;
            // The limit is the largest value an unsigned 32-bit number holds.
            case Kind::StartTick: check(c.number <= 0xFFFFFFFFLL, "start-tick within its range"); break;
            case Kind::StartTime: check(c.number <= 1000000000000LL, "start-time within its range"); break;
            case Kind::Frames: check(c.number <= 1000000000LL, "frames within its range"); break;
            // Wait shares Until's limit of 10,000,000,000 ms, a little under 116 days.
            case Kind::Wait:
            case Kind::Until: check(c.number <= 10000000000LL, "milliseconds within their range"); break;
            case Kind::Hold:
            case Kind::Release:
            // Either list may be empty, but not both.
            case Kind::Tap: check(!c.keys.empty() || !c.second_keys.empty(), "key commands name keys"); break;
            case Kind::Mouse: check(c.x >= -100000 && c.x <= 100000 && c.y >= -100000 && c.y <= 100000, "mouse within range"); break;
            case Kind::Expect: check(c.names.size() == 3, "conditions have three parts"); break;
            case Kind::Pass:
                check(!c.flips.empty() && c.flips.size() <= bm::MAX_PASS_FLIPS, "a pass lists one to 64 flips");
                for (long long ms : c.flips) check(ms >= 0 && ms <= bm::MAX_PASS_MS, "pass within its range");
                break;
            case Kind::Take: check(c.x >= -100000 && c.x <= 100000 && c.y >= -100000 && c.y <= 100000, "take mouse within range"); break;
            default: break;  // print, shot and any command added later
        }
        // The switch tested only Until's number; its condition needs the same three parts as
        // Expect's.
        if (c.kind == Kind::Until) check(c.names.size() == 3, "conditions have three parts");
    }
    return 0;
}
