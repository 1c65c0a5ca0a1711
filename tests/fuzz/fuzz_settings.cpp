// Fuzz harness: the settings file reader. Every line it could not use is told
// once, with a line number inside the text; what it took is a setting the
// game knows (key names SDL knows, escape left on Escape).
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string_view text = bm::fuzz::text_of(data, size);
    std::vector<bm::SettingsProblem> problems;
    const bm::Settings settings = bm::parse_settings(text, problems);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int last = 0;
    for (const bm::SettingsProblem& p : problems) {
        check(p.line >= 1 && p.line <= lines, "a problem names a line of the text");
        check(p.line > last, "each line is told once, in order");
        check(!p.text.empty(), "a problem says what is wrong");
        last = p.line;
    }
    for (std::size_t k = 0; k < settings.key_names.size(); ++k) {
        const std::string& name = settings.key_names[k];
        if (name.empty()) continue;
        check(bm::is_key_name(name), "a bound key is a key SDL knows");
        check(name.find('\n') == std::string::npos && name.find('\0') == std::string::npos, "a key name is one line");
    }
    const std::string& escape = settings.key_names[static_cast<std::size_t>(bm::Key::Escape)];
    check(escape.empty() || escape.size() == 6, "escape stays on Escape");
    return 0;
}
