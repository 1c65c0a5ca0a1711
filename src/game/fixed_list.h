// A list of at most N records held in place: the part of std::vector a state
// record needs (size, resize, push_back, clear, indexing, iteration), as a
// plain value that copies with the record it is in. The records past its
// size are kept at their start value, so two lists with the same elements are
// the same bytes. Growing past N stops at N.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace bm {

template <class T, std::size_t N>
class FixedList {
public:
    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    // As std::vector's: an index past the end throws (tests only; the game indexes within size()).
    T& at(std::size_t i) {
        if (i >= count_) throw std::out_of_range("FixedList::at");
        return items_[i];
    }
    const T& at(std::size_t i) const {
        if (i >= count_) throw std::out_of_range("FixedList::at");
        return items_[i];
    }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + count_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count_; }

    void clear() { resize(0); }
    // New records take their start value; records cut off go back to it.
    void resize(std::size_t n) {
        if (n > N) n = N;
        for (std::size_t i = n; i < count_; ++i) items_[i] = T{};
        count_ = n;
    }
    // A record past the capacity is left out.
    void push_back(const T& item) {
        if (count_ < N) items_[count_++] = item;
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        push_back(T{std::forward<Args>(args)...});
    }
    void pop_back() {
        if (count_ > 0) items_[--count_] = T{};
    }

private:
    std::array<T, N> items_{};
    std::size_t count_ = 0;
};

}  // namespace bm
