// A bad network on purpose: packets held for a delay with jitter, lost (alone
// or in bursts), duplicated and reordered, all from a seed so that a run can be
// had again. The in-memory transport and the test relay (tools/relay) both
// pass their packets through one of these per direction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace bm::net {

struct Impairment {
    int delay_ms = 0;      // one way
    int jitter_ms = 0;     // each packet's delay moves by up to this much either way
    double loss = 0;       // chance that a loss starts at a packet
    int burst = 1;         // packets lost together when one is lost
    double duplicate = 0;  // chance that a packet arrives twice
    double reorder = 0;    // chance that a packet is held back so that later ones pass it
    int reorder_ms = 40;   // how long such a packet is held back on top of its delay
};

// A small seeded generator (xorshift64*), the same on every machine.
struct ImpairmentRandom {
    std::uint64_t state;
    explicit ImpairmentRandom(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state == 0) state = 1;
    }
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // In [-range, range].
    int spread(int range) {
        if (range <= 0) return 0;
        return static_cast<int>(next() % (2 * static_cast<std::uint64_t>(range) + 1)) - range;
    }
};

struct ImpairmentCounts {
    std::uint64_t passed = 0;
    std::uint64_t lost = 0;
    std::uint64_t duplicated = 0;
    std::uint64_t reordered = 0;
};

// Packets of type T on their way through a bad link.
template <class T>
class ImpairedQueue {
public:
    ImpairedQueue(Impairment impairment, std::uint64_t seed) : impairment_(impairment), random_(seed) {}

    const Impairment& impairment() const { return impairment_; }
    const ImpairmentCounts& counts() const { return counts_; }
    bool empty() const { return held_.empty(); }

    void push(T packet, std::uint64_t now_ms) {
        if (burst_left_ > 0) {
            --burst_left_;
            ++counts_.lost;
            return;
        }
        if (impairment_.loss > 0 && random_.unit() < impairment_.loss) {
            burst_left_ = std::max(impairment_.burst, 1) - 1;
            ++counts_.lost;
            return;
        }
        ++counts_.passed;
        const bool twice = impairment_.duplicate > 0 && random_.unit() < impairment_.duplicate;
        if (twice) {
            ++counts_.duplicated;
            hold(packet, now_ms);
        }
        hold(std::move(packet), now_ms);
    }

    // When the next packet is due; nothing when none is held.
    std::optional<std::uint64_t> next_due() const {
        if (held_.empty()) return std::nullopt;
        return held_.front().due;
    }

    // The next packet whose time has come.
    std::optional<T> pop_due(std::uint64_t now_ms) {
        if (held_.empty() || held_.front().due > now_ms) return std::nullopt;
        T packet = std::move(held_.front().packet);
        held_.erase(held_.begin());
        return packet;
    }

private:
    struct Held {
        std::uint64_t due;
        std::uint64_t order;
        T packet;
    };

    void hold(T packet, std::uint64_t now_ms) {
        std::int64_t delay = impairment_.delay_ms + random_.spread(impairment_.jitter_ms);
        if (impairment_.reorder > 0 && random_.unit() < impairment_.reorder) {
            delay += impairment_.reorder_ms;
            ++counts_.reordered;
        }
        const std::uint64_t due = now_ms + static_cast<std::uint64_t>(std::max<std::int64_t>(delay, 0));
        Held held{due, next_order_++, std::move(packet)};
        const auto at = std::upper_bound(held_.begin(), held_.end(), held, [](const Held& a, const Held& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        held_.insert(at, std::move(held));
    }

    Impairment impairment_;
    ImpairmentRandom random_;
    ImpairmentCounts counts_;
    int burst_left_ = 0;
    std::uint64_t next_order_ = 0;
    std::vector<Held> held_;
};

}  // namespace bm::net
