// Named values: the one formatter, the index reader, and the tables of the
// records every mode nests (actors, rectangles).
#include "game/values.h"

#include <charconv>

#include "sprites/actor.h"

namespace bm {

namespace {

template <class... Ts>
struct overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
overloaded(Ts...) -> overloaded<Ts...>;

template <class T, class... Format>
std::string chars(T value, Format... format) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string format_value(const Value& value) {
    return std::visit(overloaded{[](int v) { return chars(v); },
                                 [](std::uint32_t v) { return chars(v); },
                                 [](std::int8_t v) { return chars(int{v}); },
                                 [](std::uint8_t v) { return chars(int{v}); },
                                 [](bool v) { return std::string(v ? "1" : "0"); },
                                 [](float v) { return chars(v); },
                                 [](FixedFloat v) { return chars(v.value, std::chars_format::fixed); },
                                 [](const std::string& v) { return v; }},
                      value);
}

std::optional<std::size_t> parse_index(std::string_view digits) {
    // Far more than any table holds, and far from overflowing.
    constexpr std::size_t LIMIT = 100000;
    // One spelling per element: "0", "7", "12", never "07".
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    std::size_t index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || index > LIMIT) return std::nullopt;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index;
}

std::vector<std::string> NameList::finish() {
    // A queued table may queue more (a record inside a record inside a record).
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const std::function<void(NameList&)> list = pending_[i];
        list(*this);
    }
    pending_.clear();
    return names_;
}

const Fields<Actor>& actor_fields() {
    static const Fields<Actor> fields{
        "ACTOR",
        {
            field("x", &Actor::x),
            field("y", &Actor::y),
            field("dir_x", &Actor::dir_x),
            field("dir_y", &Actor::dir_y),
            field("speed", &Actor::speed),
            field("frame_cursor", &Actor::frame_cursor),
            // The animation's name is in the actor's set, which the actor names by
            // id: the game's table (game_fields) reads it; here it is only listed.
            Field<Actor>{[](const Actor&, std::string_view) -> std::optional<Value> { return std::nullopt; },
                         [](const std::string& prefix, NameList& out) { out.add(prefix + "anim"); }},
            computed("sprites", [](const Actor& a) -> Value { return int{a.sprites}; }),
            field("anim_index", &Actor::anim),
            field("animate", &Actor::animate),
            field("use_gravity", &Actor::use_gravity),
            field("frame", &Actor::frame),
            field("frame_tick", &Actor::frame_tick),
            field("knockback_ticks", &Actor::knockback_ticks),
            field("airborne", &Actor::airborne),
            field("gravity_tick", &Actor::gravity_tick),
            field("gravity", &Actor::gravity),
            field("facing", &Actor::facing),
            field("health", &Actor::health),
            field("state", &Actor::state),
            field("oldest_state", &Actor::oldest_state),
            field("older_state", &Actor::older_state),
            field("prev_state", &Actor::prev_state),
        }};
    return fields;
}

const Fields<Rect>& rect_fields() {
    static const Fields<Rect> fields{"RECT",
                                     {
                                         field("left", &Rect::left),
                                         field("top", &Rect::top),
                                         field("right", &Rect::right),
                                         field("bottom", &Rect::bottom),
                                     }};
    return fields;
}

}  // namespace bm
