#include "music.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"

namespace art {

namespace {

constexpr int RATE = 22050;

double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A piece that loops: whatever rings on past its end (a release, a cymbal,
// the room) sounds again at its start, as it does when the player starts the
// piece over, so the last sample runs on into the first without a click.
struct Loop {
    std::vector<float> s;
    explicit Loop(std::size_t n) : s(n, 0.0f) {}
    void add(std::size_t i, double v) { s[i % s.size()] += static_cast<float>(v); }
};

double tone(double phase, int harmonics, double rolloff, bool odd_only) {
    double v = 0, norm = 0;
    for (int h = 1; h <= harmonics; ++h) {
        if (odd_only && h % 2 == 0) continue;
        const double a = std::pow(static_cast<double>(h), -rolloff);
        v += a * std::sin(2 * PI * h * phase);
        norm += a;
    }
    return v / norm;
}

double envelope(double t, double len, double a, double d, double sus, double r) {
    if (t < 0) return 0;
    double e = t < a ? t / a : (t < a + d ? 1 - (1 - sus) * (t - a) / d : sus);
    if (t > len) e *= std::max(0.0, 1 - (t - len) / r);
    return e;
}

enum class Lead { Pulse, Brass, Bell };

void lead_note(Loop& b, Lead kind, double start, double len, int midi, double gain) {
    const double f = note_hz(midi), release = kind == Lead::Bell ? 0.6 : 0.14;
    const auto i0 = static_cast<std::size_t>(start * RATE);
    const auto n = static_cast<std::size_t>((len + release + 0.02) * RATE);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / RATE;
        const double vib = 1 + 0.005 * std::sin(2 * PI * 5.8 * t) * std::min(1.0, t * 2);
        double v;
        if (kind == Lead::Pulse) {
            const double ph = std::fmod(f * vib * t, 1.0);
            v = envelope(t, len, 0.01, 0.1, 0.6, release) *
                (0.4 * (ph < 0.3 ? 1.0 : -0.43) + 0.6 * tone(f * vib * t, 6, 1.0, true));
        } else if (kind == Lead::Brass) {
            const double e = envelope(t, len, 0.03, 0.12, 0.7, release);
            v = e * tone(f * vib * t, 2 + static_cast<int>(7 * e), 1.1, false);
        } else {
            v = std::exp(-t * 3.5) * std::min(1.0, t * 300) *
                (std::sin(2 * PI * f * t) + 0.35 * std::sin(2 * PI * f * 2.01 * t) + 0.12 * std::sin(2 * PI * f * 3.9 * t));
            if (t > len + 0.3) v *= std::max(0.0, 1 - (t - len - 0.3) / 0.3);
        }
        b.add(i0 + k, gain * v);
    }
}

void bass_note(Loop& b, double start, double len, int midi, double gain) {
    const double f = note_hz(midi);
    const auto i0 = static_cast<std::size_t>(start * RATE), n = static_cast<std::size_t>((len + 0.04) * RATE);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / RATE;
        const double env = std::exp(-t * 5) * std::min(1.0, t * 300) * std::min(1.0, (len + 0.04 - t) * 40);
        b.add(i0 + k, gain * env * tone(f * t, 5, 1.3, false));
    }
}

void pad_chord(Loop& b, double start, double len, int root, bool minor, double gain) {
    for (int off : {0, minor ? 3 : 4, 7}) {
        const double f = note_hz(root + off);
        const auto i0 = static_cast<std::size_t>(start * RATE), n = static_cast<std::size_t>(len * RATE);
        for (std::size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / RATE;
            const double env = std::min(1.0, t * 6) * std::min(1.0, (len - t) * 6);
            b.add(i0 + k, gain * env * tone(f * t, 3, 2.0, true));
        }
    }
}

void kick(Loop& b, double at, double gain) {
    const auto i0 = static_cast<std::size_t>(at * RATE);
    double ph = 0;
    for (std::size_t k = 0; k < RATE / 4; ++k) {
        const double t = static_cast<double>(k) / RATE;
        ph += (50 + 110 * std::exp(-t * 35)) / RATE;
        b.add(i0 + k, gain * std::sin(2 * PI * ph) * std::exp(-t * 14) * std::min(1.0, (0.25 - t) * 100));
    }
}

void snare(Loop& b, Random& rnd, double at, double gain) {
    const auto i0 = static_cast<std::size_t>(at * RATE);
    double lp = 0;
    for (std::size_t k = 0; k < RATE / 5; ++k) {
        const double t = static_cast<double>(k) / RATE;
        lp += 0.5 * (rnd.range(-1, 1) - lp);
        b.add(i0 + k, gain * (0.22 * lp + 0.12 * std::sin(2 * PI * 190 * t)) * std::exp(-t * 22) * std::min(1.0, t * 2000));
    }
}

void hat(Loop& b, Random& rnd, double at, double gain) {
    const auto i0 = static_cast<std::size_t>(at * RATE);
    double prev = 0;
    for (std::size_t k = 0; k < RATE / 25; ++k) {
        const double t = static_cast<double>(k) / RATE;
        const double n = rnd.range(-1, 1);
        b.add(i0 + k, gain * (n - prev) * std::exp(-t * 90) * std::min(1.0, t * 2000));
        prev = n;
    }
}

void tom(Loop& b, double at, int midi, double gain) {
    const auto i0 = static_cast<std::size_t>(at * RATE);
    double ph = 0;
    for (std::size_t k = 0; k < RATE / 3; ++k) {
        const double t = static_cast<double>(k) / RATE;
        ph += note_hz(midi) * (1 + 0.5 * std::exp(-t * 30)) / RATE;
        b.add(i0 + k, gain * std::sin(2 * PI * ph) * std::exp(-t * 9) * std::min(1.0, (1.0 / 3 - t) * 100));
    }
}

// The room, in its steady state: the delays run over the piece twice and the
// second pass is kept, so the echoes of the end fall on the start.
void looped_room(std::vector<float>& s, double mix) {
    const std::size_t n = s.size(), d1 = RATE * 37 / 1000, d2 = RATE * 53 / 1000;
    std::vector<float> wet(2 * n, 0.0f);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        double v = s[i % n];
        if (i >= d1) v += 0.45 * wet[i - d1];
        if (i >= d2) v += 0.35 * wet[i - d2];
        wet[i] = static_cast<float>(v * 0.6);
    }
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(s[i] * (1 - mix) + wet[n + i] * mix);
}

void normalise(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : s) v = static_cast<float>(v / m * peak);
}

struct Chord {
    int root;  // semitones above the key
    bool minor;
};

enum class Drums {
    Rock,      // kick on 1 and 3, snare on 2 and 4, eighth hats
    Floor,     // kick on every beat, off-beat hats
    HalfTime,  // kick on 1, snare on 3, sixteenth hats: slow and wide
    Taiko,     // toms and kick, no hats
};

struct Tune {
    const char* file;
    double bpm;
    int key;                     // MIDI note of the key's root, in the lead's octave
    std::vector<int> scale;      // the melody's notes, semitones above the key
    std::vector<Chord> verse;    // eight bars, a chord a bar
    std::vector<Chord> bridge;   // eight bars
    Drums drums;
    Lead lead;
    std::uint64_t seed;
};

// A motif of a bar: (beat, length) pairs, all inside four beats.
const std::vector<std::vector<std::pair<double, double>>> RHYTHMS = {
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
    {{0, 1.5}, {1.5, 0.5}, {2, 2}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
    {{0, 2}, {2, 1}, {3, 1}},
    {{0.5, 0.5}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
    {{0, 1}, {1, 1}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
};

struct Phrase {
    std::vector<std::pair<double, double>> rhythm[2];
    std::vector<int> steps[2];  // scale degrees, relative
};

// Two bars of melody over two chords: the notes walk the scale in small
// steps and land on a chord tone on each bar's first beat.
Phrase make_phrase(Random& rnd) {
    Phrase p;
    for (int bar = 0; bar < 2; ++bar) {
        p.rhythm[bar] = RHYTHMS[static_cast<std::size_t>(rnd.below(static_cast<int>(RHYTHMS.size())))];
        for (std::size_t i = 0; i < p.rhythm[bar].size(); ++i) {
            static const int moves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
            p.steps[bar].push_back(moves[rnd.below(9)]);
        }
    }
    return p;
}

int degree_note(const Tune& tune, int degree) {
    const int n = static_cast<int>(tune.scale.size());
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int idx = degree - octave * n;
    return tune.key + 12 * octave + tune.scale[static_cast<std::size_t>(idx)];
}

// The degree of the scale nearest to a tone of the chord.
int nearest_chord_degree(const Tune& tune, const Chord& c, int degree) {
    int best = degree, best_d = 1000;
    for (int d = degree - 4; d <= degree + 4; ++d) {
        const int pc = ((degree_note(tune, d) - tune.key - c.root) % 12 + 12) % 12;
        if (pc == 0 || pc == (c.minor ? 3 : 4) || pc == 7) {
            if (std::abs(d - degree) < best_d) {
                best_d = std::abs(d - degree);
                best = d;
            }
        }
    }
    return best;
}

void play_phrase(Loop& b, const Tune& tune, const Phrase& p, const Chord* chords, double t0, double beat, int& degree,
                 double gain, int transpose) {
    const int n = static_cast<int>(tune.scale.size());
    for (int bar = 0; bar < 2; ++bar) {
        for (std::size_t i = 0; i < p.rhythm[bar].size(); ++i) {
            degree += p.steps[bar][i];
            // keep the line within an octave and a half of the key
            if (degree > n + n / 2) degree -= n;
            if (degree < -2) degree += n;
            if (i == 0) degree = nearest_chord_degree(tune, chords[bar], degree);
            const auto [at, len] = p.rhythm[bar][i];
            lead_note(b, tune.lead, t0 + (bar * 4 + at) * beat, len * beat * 0.9,
                      degree_note(tune, degree) + transpose, gain);
        }
    }
}

// A tune that loops: 32 or more bars (at least a minute) in four parts of
// eight, the verse, the verse again with its answer, the bridge, and the
// verse once more, over bass, pads and drums, rendered round the loop.
std::vector<float> render(const Tune& tune) {
    const double beat = 60.0 / tune.bpm, bar = 4 * beat;
    int bars = 32;
    while (bars * bar < 60.0) bars += 8;
    const auto total = static_cast<std::size_t>(std::llround(bars * bar * RATE));
    Loop b(total);
    Random rnd(tune.seed);
    const Phrase verse_a = make_phrase(rnd), verse_b = make_phrase(rnd), answer = make_phrase(rnd),
                 bridge_a = make_phrase(rnd), bridge_b = make_phrase(rnd);
    Random drums_rnd(tune.seed ^ 0x9e3779b97f4a7c15ULL);
    for (int br = 0; br < bars; ++br) {
        const int part = (br / 8) % 4;  // 0 verse, 1 verse and answer, 2 bridge, 3 verse
        const std::vector<Chord>& prog = part == 2 ? tune.bridge : tune.verse;
        const Chord& c = prog[static_cast<std::size_t>(br % 8)];
        const double t0 = br * bar;
        const int root = tune.key + c.root;
        // bass: eighths on the root with the octave and fifth
        for (int e = 0; e < 8; ++e) {
            const int off = (e % 4 == 2) ? 12 : (e == 7 ? 7 : 0);
            bass_note(b, t0 + e * beat / 2, beat / 2 * 0.85, root - 24 + off, 0.2);
        }
        pad_chord(b, t0, bar, root - 12, c.minor, part == 2 ? 0.045 : 0.03);
        // drums
        const bool fill = br % 8 == 7;
        for (int q = 0; q < 16; ++q) {
            const double at = t0 + q * beat / 4;
            switch (tune.drums) {
                case Drums::Rock:
                    if (q == 0 || q == 8 || q == 10) kick(b, at, 0.5);
                    if ((q == 4 || q == 12) && !(fill && q == 12)) snare(b, drums_rnd, at, 1.0);
                    if (q % 2 == 0) hat(b, drums_rnd, at, q % 4 ? 0.09 : 0.05);
                    break;
                case Drums::Floor:
                    if (q % 4 == 0) kick(b, at, 0.5);
                    if (q == 4 || q == 12) snare(b, drums_rnd, at, 0.8);
                    if (q % 4 == 2) hat(b, drums_rnd, at, 0.11);
                    break;
                case Drums::HalfTime:
                    if (q == 0 || q == 6) kick(b, at, 0.5);
                    if (q == 8) snare(b, drums_rnd, at, 1.0);
                    hat(b, drums_rnd, at, q % 2 ? 0.04 : 0.07);
                    break;
                case Drums::Taiko:
                    if (q == 0 || q == 3 || q == 8) kick(b, at, 0.45);
                    if (q == 4 || q == 12) tom(b, at, 45, 0.3);
                    if (q == 14) tom(b, at, 50, 0.22);
                    break;
            }
        }
        if (fill)
            for (int k = 0; k < 4; ++k) snare(b, drums_rnd, t0 + 3 * beat + k * beat / 4, 0.5 + 0.12 * k);
    }
    // the lead, a phrase every two bars
    int degree = 2;
    for (int br = 0; br < bars; br += 2) {
        const int part = (br / 8) % 4;
        const int in_part = (br % 8) / 2;  // phrase 0 to 3 of the part
        const std::vector<Chord>& prog = part == 2 ? tune.bridge : tune.verse;
        const Chord* chords = &prog[static_cast<std::size_t>(br % 8)];
        const Phrase* p = nullptr;
        if (part == 2) {
            p = in_part % 2 == 0 ? &bridge_a : &bridge_b;
        } else {
            p = in_part % 2 == 0 ? &verse_a : (part == 1 && in_part == 3 ? &answer : &verse_b);
        }
        // the third verse is doubled an octave down
        play_phrase(b, tune, *p, chords, br * bar, beat, degree, 0.15, 0);
        if (part == 3) {
            int low = degree;
            play_phrase(b, tune, *p, chords, br * bar, beat, low, 0.07, -12);
        }
    }
    looped_room(b.s, 0.18);
    normalise(b.s, 0.8);
    return b.s;
}

const std::vector<Tune>& tunes() {
    const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10}, dorian = {0, 2, 3, 5, 7, 9, 10},
                           major = {0, 2, 4, 5, 7, 9, 11}, pentatonic = {0, 3, 5, 7, 10},
                           major_penta = {0, 2, 4, 7, 9};
    static const std::vector<Tune> all = {
        // the stages of versus mode
        {"music_angkor.wav", 108, 62, pentatonic,
         {{0, true}, {0, true}, {10, false}, {10, false}, {8, false}, {8, false}, {7, true}, {7, false}},
         {{5, true}, {5, true}, {0, true}, {0, true}, {8, false}, {10, false}, {7, true}, {7, false}}, Drums::Taiko,
         Lead::Brass, 101},
        {"music_island.wav", 132, 67, major_penta,
         {{0, false}, {9, true}, {5, false}, {7, false}, {0, false}, {9, true}, {5, false}, {7, false}},
         {{5, false}, {7, false}, {4, true}, {9, true}, {2, true}, {5, false}, {7, false}, {7, false}}, Drums::Rock,
         Lead::Pulse, 202},
        {"music_forest.wav", 118, 64, dorian,
         {{0, true}, {5, false}, {0, true}, {5, false}, {3, false}, {10, false}, {5, false}, {7, true}},
         {{3, false}, {10, false}, {5, false}, {0, true}, {3, false}, {10, false}, {7, true}, {7, false}},
         Drums::HalfTime, Lead::Bell, 303},
        // the levels of adventure mode
        {"music_level1.wav", 124, 69, minor,
         {{0, true}, {8, false}, {3, false}, {10, false}, {0, true}, {8, false}, {10, false}, {7, false}},
         {{5, true}, {0, true}, {8, false}, {3, false}, {5, true}, {10, false}, {7, false}, {7, false}}, Drums::Rock,
         Lead::Pulse, 404},
        {"music_level2.wav", 112, 64, dorian,
         {{0, true}, {0, true}, {5, false}, {5, false}, {0, true}, {0, true}, {7, true}, {10, false}},
         {{3, false}, {5, false}, {10, false}, {0, true}, {3, false}, {5, false}, {7, true}, {7, false}}, Drums::Floor,
         Lead::Brass, 505},
        {"music_level3.wav", 128, 62, minor,
         {{0, true}, {10, false}, {8, false}, {10, false}, {0, true}, {10, false}, {8, false}, {7, false}},
         {{8, false}, {3, false}, {10, false}, {5, true}, {8, false}, {3, false}, {7, false}, {7, false}},
         Drums::Floor, Lead::Pulse, 606},
        // the select screens, once their one-minute piece has played
        {"music_select.wav", 120, 69, minor,
         {{0, true}, {8, false}, {10, false}, {7, false}, {0, true}, {8, false}, {10, false}, {7, false}},
         {{5, true}, {0, true}, {7, false}, {0, true}, {5, true}, {0, true}, {8, false}, {7, false}}, Drums::Rock,
         Lead::Pulse, 707},
    };
    return all;
}

}  // namespace

std::vector<std::string> music_files() {
    std::vector<std::string> names;
    for (const Tune& t : tunes()) names.push_back(t.file);
    return names;
}

void add_music_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    for (std::size_t i = 0; i < tunes().size(); ++i)
        tasks.push_back([i](Output& out) { out.sound(tunes()[i].file, render(tunes()[i]), RATE); });
}

}  // namespace art
