// Named values: the fields of the game's state records by name, for the script
// runner (and anything else that reads a running game from outside). Each
// record has a table of its fields beside it, the way an engine registers its
// console variables; a table can hold records inside its record, so one lookup
// walks down from the game to, say, the x of the third decoration.
//
// A table is a list of entries, one a line:
//   field("lives", &AdventureState::lives)            a member: int, uint32, int8, uint8, bool, float,
//                                                     std::string, or a char array (up to its first zero)
//   field("credits_y", &OptionsState::credits_y, FloatText::Fixed)   a float in fixed notation
//   computed("background", [](const Game& g) -> Value { ... })        anything worked out
//   record("player", &Game::player, actor_fields())   player.x, player.anim, ...
//   list("scenery", element_fn, actor_fields())       scenery.0.x, scenery.1.state, ...
//   list("enemies", element_fn, enemy_fields(), Index::Brackets)      enemies[0].hp, ...
//   mount(&Game::adventure, state_fields)             another record's names, as if they were this one's
// where element_fn is a function (const R&, std::size_t index) -> const S*,
// null past the end (element() below does the usual bounds). A lambda works
// wherever a function is asked for, as long as its parameter names the record's
// type (not auto).
//
// Names of records inside records are listed with placeholders: N for an index
// and the inner table's own word (ACTOR, RECT) for its fields, which are listed
// once as ACTOR.x, ACTOR.y, ...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/drawing.h"

namespace bm {

struct Actor;

// A float printed in fixed notation ("880", "-12.5", never "1e+05").
struct FixedFloat {
    float value = 0;
};

// One value as read; format_value prints it.
using Value = std::variant<int, std::uint32_t, std::int8_t, std::uint8_t, bool, float, FixedFloat, std::string>;

// Integers in decimal (int8 and uint8 as numbers, bool as 0 or 1); a float in its
// shortest form that reads back the same ("0.1", "1e+05"); a FixedFloat the same
// digits without an exponent; a string as it is.
std::string format_value(const Value& value);

enum class FloatText { Shortest, Fixed };
enum class Index { Dotted, Brackets };  // NAME.N.FIELD or NAME[N].FIELD

class NameList;

template <class R>
struct Field {
    // The value of `name` in `record`, if `name` is this entry's (or one inside it).
    std::function<std::optional<Value>(const R& record, std::string_view name)> find;
    // Adds this entry's names, each after `prefix`.
    std::function<void(const std::string& prefix, NameList& out)> names;
};

// A record's table: its entries and the word that stands for its fields when
// the record sits inside another (empty for tables only ever mounted).
template <class R>
struct Fields {
    std::string placeholder;
    std::vector<Field<R>> entries;
};

// Every name a table knows, in table order, then each inner table's fields once.
class NameList {
public:
    void add(std::string name) { names_.push_back(std::move(name)); }
    // Queues `table`'s names under "PLACEHOLDER." unless that placeholder is queued already.
    template <class S>
    void add_table(const Fields<S>& table);
    // All names: the ones added, then the queued tables'.
    std::vector<std::string> finish();

private:
    std::vector<std::string> names_;
    std::vector<std::string> placeholders_;
    std::vector<std::function<void(NameList&)>> pending_;
};

// The value of `name`, walking into records inside `record`.
template <class R>
std::optional<Value> find_value(const Fields<R>& table, const R& record, std::string_view name) {
    for (const Field<R>& entry : table.entries) {
        if (std::optional<Value> value = entry.find(record, name)) return value;
    }
    return std::nullopt;
}

// The same, printed; nothing when `name` is unknown.
template <class R>
std::optional<std::string> find_text(const Fields<R>& table, const R& record, std::string_view name) {
    std::optional<Value> value = find_value(table, record, name);
    if (!value) return std::nullopt;
    return format_value(*value);
}

template <class R>
void list_names(const Fields<R>& table, const std::string& prefix, NameList& out) {
    for (const Field<R>& entry : table.entries) entry.names(prefix, out);
}

// Every name of a table, with placeholders, one per element.
template <class R>
std::vector<std::string> all_names(const Fields<R>& table) {
    NameList out;
    list_names(table, "", out);
    return out.finish();
}

template <class S>
void NameList::add_table(const Fields<S>& table) {
    for (const std::string& p : placeholders_) {
        if (p == table.placeholder) return;
    }
    placeholders_.push_back(table.placeholder);
    const Fields<S>* t = &table;
    pending_.push_back([t](NameList& out) { list_names(*t, t->placeholder + ".", out); });
}

// Element `index` of a container, of its first `count` elements only when a count
// is given (a negative count counts as none); null past the end.
template <class Container>
auto element(const Container& items, std::size_t index, std::optional<int> count = std::nullopt)
    -> decltype(&items[0]) {
    if (index >= items.size()) return nullptr;
    if (count && (*count < 0 || index >= static_cast<std::size_t>(*count))) return nullptr;
    return &items[index];
}

// The index N of a name: decimal digits without a leading zero; nothing otherwise.
std::optional<std::size_t> parse_index(std::string_view digits);

namespace values_detail {

// The record type a callable's first parameter takes, and what it returns.
// Nothing for what is not callable (a member pointer), so that the overloads
// taking a callable drop out quietly for it: Clang 14 works out a return type
// before it checks the overload's constraints.
template <class F>
struct callable {};
template <class F>
    requires requires { &F::operator(); }
struct callable<F> : callable<decltype(&F::operator())> {};
template <class C, class Ret, class... Args>
struct callable<Ret (C::*)(Args...) const> {
    using record = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
    using result = Ret;
};
template <class Ret, class... Args>
struct callable<Ret (*)(Args...)> {
    using record = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
    using result = Ret;
};
template <class F>
using record_of = typename callable<std::decay_t<F>>::record;
template <class F>
using pointee_of = std::remove_cvref_t<std::remove_pointer_t<typename callable<std::decay_t<F>>::result>>;

template <class T>
struct is_char_array : std::false_type {};
template <std::size_t N>
struct is_char_array<std::array<char, N>> : std::true_type {};

template <class T>
inline constexpr bool is_value_type =
    std::is_same_v<T, int> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int8_t> ||
    std::is_same_v<T, std::uint8_t> || std::is_same_v<T, bool> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || is_char_array<T>::value;

// Whether `name` starts with `head`; the rest goes to `rest`.
inline bool take_prefix(std::string_view name, std::string_view head, std::string_view& rest) {
    if (!name.starts_with(head)) return false;
    rest = name.substr(head.size());
    return true;
}

template <class R>
Field<R> leaf(std::string name, std::function<Value(const R&)> read) {
    return Field<R>{
        [name, read](const R& record, std::string_view wanted) -> std::optional<Value> {
            if (wanted != name) return std::nullopt;
            return read(record);
        },
        [name](const std::string& prefix, NameList& out) { out.add(prefix + name); }};
}

}  // namespace values_detail

// A member of the record by name.
template <class R, class T>
Field<R> field(std::string name, T R::*member, FloatText text = FloatText::Shortest) {
    static_assert(values_detail::is_value_type<T>,
                  "a named value is an int, uint32, int8, uint8, bool, float, string or char array");
    return values_detail::leaf<R>(std::move(name), [member, text](const R& record) -> Value {
        static_cast<void>(text);  // read by floats only
        const T& value = record.*member;
        if constexpr (values_detail::is_char_array<T>::value) {
            // A name buffer: its text up to the first zero, all of it when there is none.
            std::size_t length = 0;
            while (length < value.size() && value[length] != '\0') ++length;
            return std::string(value.data(), length);
        } else if constexpr (std::is_same_v<T, float>) {
            if (text == FloatText::Fixed) return FixedFloat{value};
            return value;
        } else {
            return Value(std::in_place_type<T>, value);
        }
    });
}

// A value worked out from the record: F is (const R&) -> Value.
template <class F>
Field<values_detail::record_of<F>> computed(std::string name, F read) {
    using R = values_detail::record_of<F>;
    return values_detail::leaf<R>(std::move(name), std::function<Value(const R&)>(read));
}

// A record inside the record, reached by `get` ((const R&) -> const S*, null when
// absent): NAME.FIELD for each of `table`'s names.
template <class F, class S>
    requires(!std::is_member_pointer_v<F>)
Field<values_detail::record_of<F>> record(std::string name, F get, const Fields<S>& table) {
    using R = values_detail::record_of<F>;
    static_assert(std::is_same_v<values_detail::pointee_of<F>, S>, "the table is not the inner record's");
    const Fields<S>* t = &table;
    return Field<R>{
        [name, get, t](const R& outer, std::string_view wanted) -> std::optional<Value> {
            std::string_view rest;
            if (!values_detail::take_prefix(wanted, name, rest) || !values_detail::take_prefix(rest, ".", rest)) {
                return std::nullopt;
            }
            const S* inner = get(outer);
            if (!inner) return std::nullopt;
            return find_value(*t, *inner, rest);
        },
        [name, t](const std::string& prefix, NameList& out) {
            out.add(prefix + name + "." + t->placeholder);
            out.add_table(*t);
        }};
}

// A record member of the record: NAME.FIELD.
template <class R, class S>
Field<R> record(std::string name, S R::*member, const Fields<S>& table) {
    return record(std::move(name), [member](const R& outer) -> const S* { return &(outer.*member); }, table);
}

// Records in a row, element `index` given by `at` ((const R&, std::size_t) -> const S*,
// null past the end): NAME.N.FIELD, or NAME[N].FIELD.
template <class F, class S>
Field<values_detail::record_of<F>> list(std::string name, F at, const Fields<S>& table, Index style = Index::Dotted) {
    using R = values_detail::record_of<F>;
    static_assert(std::is_same_v<values_detail::pointee_of<F>, S>, "the table is not the inner record's");
    const Fields<S>* t = &table;
    const std::string open = style == Index::Dotted ? "." : "[";
    const std::string close = style == Index::Dotted ? "." : "].";
    return Field<R>{
        [name, at, t, open, close](const R& outer, std::string_view wanted) -> std::optional<Value> {
            std::string_view rest;
            if (!values_detail::take_prefix(wanted, name, rest) || !values_detail::take_prefix(rest, open, rest)) {
                return std::nullopt;
            }
            const std::size_t end = rest.find(close);
            if (end == std::string_view::npos) return std::nullopt;
            const std::optional<std::size_t> index = parse_index(rest.substr(0, end));
            if (!index) return std::nullopt;
            const S* inner = at(outer, *index);
            if (!inner) return std::nullopt;
            return find_value(*t, *inner, rest.substr(end + close.size()));
        },
        [name, t, open, close](const std::string& prefix, NameList& out) {
            out.add(prefix + name + open + "N" + close + t->placeholder);
            out.add_table(*t);
        }};
}

// Another record's names as this record's own: `get` is (const R&) -> const S*.
template <class F, class S>
    requires(!std::is_member_pointer_v<F>)
Field<values_detail::record_of<F>> mount(F get, const Fields<S>& table) {
    using R = values_detail::record_of<F>;
    static_assert(std::is_same_v<values_detail::pointee_of<F>, S>, "the table is not the inner record's");
    const Fields<S>* t = &table;
    return Field<R>{[get, t](const R& outer, std::string_view wanted) -> std::optional<Value> {
                        const S* inner = get(outer);
                        if (!inner) return std::nullopt;
                        return find_value(*t, *inner, wanted);
                    },
                    [t](const std::string& prefix, NameList& out) { list_names(*t, prefix, out); }};
}

template <class R, class S>
Field<R> mount(S R::*member, const Fields<S>& table) {
    return mount([member](const R& outer) -> const S* { return &(outer.*member); }, table);
}

// The tables of the records every mode nests.
const Fields<Actor>& actor_fields();  // ACTOR: x, y, anim (the animation's name), state, ...
const Fields<Rect>& rect_fields();    // RECT: left, top, right, bottom

}  // namespace bm
