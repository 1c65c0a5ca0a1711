#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "draw.h"

namespace art {

namespace {

constexpr int RATE = 22050;

double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Buffer {
    std::vector<float> s;
    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * RATE), 0.0f) {}
    void add(size_t i, double v) {
        if (i < s.size()) s[i] += static_cast<float>(v);
    }
};

// Attack-decay-sustain-release envelope for a note of `len` seconds.
double envelope(double t, double len, double a, double d, double sus, double r) {
    if (t < 0) return 0;
    double e;
    if (t < a)
        e = t / a;
    else if (t < a + d)
        e = 1 - (1 - sus) * (t - a) / d;
    else
        e = sus;
    if (t > len) e *= std::max(0.0, 1 - (t - len) / r);
    return e;
}

// A band-limited-ish oscillator: a sum of harmonics with the given rolloff.
double tone(double phase, int harmonics, double rolloff, bool odd_only) {
    double v = 0, norm = 0;
    for (int h = 1; h <= harmonics; ++h) {
        if (odd_only && h % 2 == 0) continue;
        double a = std::pow(static_cast<double>(h), -rolloff);
        v += a * std::sin(2 * PI * h * phase);
        norm += a;
    }
    return v / norm;
}

void brass_note(Buffer& b, double start, double len, int midi, double gain) {
    const double f = note_hz(midi);
    const size_t i0 = static_cast<size_t>(start * RATE);
    const size_t n = static_cast<size_t>((len + 0.3) * RATE);
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / RATE;
        double e = envelope(t, len, 0.03, 0.12, 0.7, 0.25);
        // brightness follows the envelope, like a horn
        int harmonics = 2 + static_cast<int>(8 * e);
        double vib = 1 + 0.004 * std::sin(2 * PI * 5.5 * t) * std::min(1.0, t * 3);
        b.add(i0 + k, gain * e * tone(f * vib * t, harmonics, 1.1, false));
    }
}

void bell_note(Buffer& b, double start, int midi, double gain, double decay) {
    const double f = note_hz(midi);
    const size_t i0 = static_cast<size_t>(start * RATE);
    const size_t n = static_cast<size_t>(decay * 5 * RATE);
    const double partials[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double amps[] = {1.0, 0.5, 0.35, 0.2, 0.12};
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / RATE;
        double v = 0;
        for (int p = 0; p < 5; ++p) v += amps[p] * std::sin(2 * PI * f * partials[p] * t) * std::exp(-t / (decay / (1 + p * 0.6)));
        b.add(i0 + k, gain * v * std::min(1.0, t * 400) / 2.2);
    }
}

void normalise(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : s) v = static_cast<float>(v / m * peak);
}

// A short room: two feedback delays mixed back in.
void room(std::vector<float>& s, double mix_amount) {
    std::vector<float> wet(s.size(), 0.0f);
    const size_t d1 = RATE * 37 / 1000, d2 = RATE * 53 / 1000;
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i];
        if (i >= d1) v += 0.45 * wet[i - d1];
        if (i >= d2) v += 0.35 * wet[i - d2];
        wet[i] = static_cast<float>(v * 0.6);
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] * (1 - mix_amount) + wet[i] * mix_amount);
}

void fade_edges(std::vector<float>& s, double in_s, double out_s) {
    const size_t a = static_cast<size_t>(in_s * RATE), z = static_cast<size_t>(out_s * RATE);
    for (size_t i = 0; i < s.size(); ++i) {
        double g = 1;
        if (i < a) g = static_cast<double>(i) / a;
        if (i + z > s.size()) g = std::min(g, static_cast<double>(s.size() - i) / z);
        s[i] = static_cast<float>(s[i] * g);
    }
}

// ---------------------------------------------------------------- the sounds

std::vector<float> jingle() {
    // A brass fanfare rising to a held major chord, with a cymbal swell.
    Buffer b(2.1);
    const double beat = 0.14;
    const int line[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) brass_note(b, i * beat, beat * 0.9, line[i], 0.5);
    for (int m : {72, 76, 79, 84}) brass_note(b, 4 * beat, 1.05, m, 0.32);
    brass_note(b, 4 * beat, 1.05, 48, 0.35);
    Random rnd(71);
    double lp = 0;
    for (size_t k = 0; k < b.s.size(); ++k) {
        double t = static_cast<double>(k) / RATE;
        double n = rnd.range(-1, 1);
        double hp = n - lp;
        lp += 0.25 * (n - lp);
        double swell = t < 4 * beat ? t / (4 * beat) : std::exp(-(t - 4 * beat) * 2.5);
        b.s[k] += static_cast<float>(0.08 * swell * hp);
    }
    room(b.s, 0.3);
    normalise(b.s, 0.85);
    fade_edges(b.s, 0.003, 0.25);
    return b.s;
}

std::vector<float> click() {
    Buffer b(0.07);
    Random rnd(5);
    for (size_t k = 0; k < b.s.size(); ++k) {
        double t = static_cast<double>(k) / RATE;
        double f = 1500 - 6000 * t;
        double v = std::sin(2 * PI * f * t) * std::exp(-t * 70);
        v += 0.3 * rnd.range(-1, 1) * std::exp(-t * 400);
        b.s[k] = static_cast<float>(v);
    }
    normalise(b.s, 0.7);
    fade_edges(b.s, 0.0005, 0.01);
    return b.s;
}

std::vector<float> chime() {
    Buffer b(0.8);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) bell_note(b, i * 0.07, notes[i], 0.6, 0.22);
    normalise(b.s, 0.8);
    fade_edges(b.s, 0.001, 0.15);
    return b.s;
}

std::vector<float> punch() {
    Buffer b(0.24);
    Random rnd(9);
    double lp = 0;
    double phase = 0;
    for (size_t k = 0; k < b.s.size(); ++k) {
        double t = static_cast<double>(k) / RATE;
        double f = 45 + 140 * std::exp(-t * 30);
        phase += f / RATE;
        double body = std::sin(2 * PI * phase) * std::exp(-t * 16);
        double n = rnd.range(-1, 1);
        lp += 0.18 * (n - lp);
        double smack = lp * std::exp(-t * 55) * 2.2;
        double v = std::tanh(1.8 * (body + smack));
        b.s[k] = static_cast<float>(v);
    }
    normalise(b.s, 0.9);
    fade_edges(b.s, 0.0005, 0.03);
    return b.s;
}

// The select-screen music: 10 bars at 120 beats a minute in A minor, with a
// pulse lead, a plucked bass, soft chords, kick, snare and hi-hat.
std::vector<float> select_music() {
    const double bpm = 120, beat = 60.0 / bpm, bar = 4 * beat;
    const int bars = 10;
    Buffer b(bars * bar + 0.6);
    Random rnd(2024);
    // chord roots per bar: Am F G E | Am F G E | F G
    const int roots[bars] = {57, 53, 55, 52, 57, 53, 55, 52, 53, 52};
    const bool minor[bars] = {true, false, false, false, true, false, false, false, false, false};
    // the lead: (bar, beat offset, length in beats, midi)
    struct N {
        double at, len;
        int midi;
    };
    const std::vector<N> lead = {
        {0, 1, 76}, {1, 0.5, 74}, {1.5, 0.5, 72}, {2, 1, 69}, {3, 1, 72},
        {4, 1.5, 77}, {5.5, 0.5, 76}, {6, 1, 74}, {7, 1, 72},
        {8, 1, 74}, {9, 0.5, 76}, {9.5, 0.5, 79}, {10, 1.5, 76}, {11.5, 0.5, 74},
        {12, 1, 71}, {13, 1, 68}, {14, 2, 71},
        {16, 1, 76}, {17, 0.5, 74}, {17.5, 0.5, 72}, {18, 1, 69}, {19, 1, 72},
        {20, 1.5, 77}, {21.5, 0.5, 79}, {22, 1, 81}, {23, 1, 77},
        {24, 1, 79}, {25, 0.5, 77}, {25.5, 0.5, 76}, {26, 1, 74}, {27, 1, 71},
        {28, 1, 76}, {29, 1, 75}, {30, 2, 76},
        {32, 1, 77}, {33, 1, 76}, {34, 1, 74}, {35, 1, 72},
        {36, 1, 71}, {37, 1, 68}, {38, 2, 64}};
    for (const N& n : lead) {
        const double start = n.at * beat, len = n.len * beat * 0.92;
        const double f = note_hz(n.midi);
        const size_t i0 = static_cast<size_t>(start * RATE), cnt = static_cast<size_t>((len + 0.15) * RATE);
        for (size_t k = 0; k < cnt; ++k) {
            double t = static_cast<double>(k) / RATE;
            double e = envelope(t, len, 0.01, 0.1, 0.6, 0.12);
            double vib = 1 + 0.006 * std::sin(2 * PI * 6 * t) * std::min(1.0, t * 2);
            double ph = std::fmod(f * vib * t, 1.0);
            double pulse = (ph < 0.3 ? 1.0 : -0.43);  // a 30% pulse
            double soft = tone(f * vib * t, 6, 1.0, true);
            b.add(i0 + k, 0.16 * e * (0.45 * pulse + 0.55 * soft));
        }
    }
    for (int br = 0; br < bars; ++br) {
        const double t0 = br * bar;
        const int root = roots[br];
        // plucked bass on the eighths: root, root, octave, root ...
        for (int e = 0; e < 8; ++e) {
            int midi = root - 12 + ((e % 4 == 2) ? 12 : 0);
            double f = note_hz(midi), start = t0 + e * beat / 2;
            size_t i0 = static_cast<size_t>(start * RATE), cnt = static_cast<size_t>(beat / 2 * RATE);
            for (size_t k = 0; k < cnt; ++k) {
                double t = static_cast<double>(k) / RATE;
                double env = std::exp(-t * 7) * std::min(1.0, t * 300);
                b.add(i0 + k, 0.22 * env * tone(f * t, 5, 1.3, false));
            }
        }
        // soft chord pad
        const int third = minor[br] ? 3 : 4;
        for (int off : {0, third, 7}) {
            double f = note_hz(root + off);
            size_t i0 = static_cast<size_t>(t0 * RATE), cnt = static_cast<size_t>(bar * RATE);
            for (size_t k = 0; k < cnt; ++k) {
                double t = static_cast<double>(k) / RATE;
                double env = std::min(1.0, t * 8) * std::min(1.0, (bar - t) * 8);
                b.add(i0 + k, 0.035 * env * tone(f * t, 3, 2.0, true));
            }
        }
        // drums
        for (int q = 0; q < 8; ++q) {
            const double at = t0 + q * beat / 2;
            const size_t i0 = static_cast<size_t>(at * RATE);
            if (q % 4 == 0 || (br % 2 == 1 && q == 7)) {  // kick
                double ph = 0;
                for (size_t k = 0; k < RATE / 4; ++k) {
                    double t = static_cast<double>(k) / RATE;
                    ph += (50 + 110 * std::exp(-t * 35)) / RATE;
                    b.add(i0 + k, 0.5 * std::sin(2 * PI * ph) * std::exp(-t * 14));
                }
            }
            if (q % 4 == 2) {  // snare
                double lp = 0;
                for (size_t k = 0; k < RATE / 5; ++k) {
                    double t = static_cast<double>(k) / RATE;
                    double n = rnd.range(-1, 1);
                    lp += 0.5 * (n - lp);
                    b.add(i0 + k, (0.22 * lp + 0.12 * std::sin(2 * PI * 190 * t)) * std::exp(-t * 22));
                }
            }
            {  // hi-hat on every eighth, accented off the beat
                double prev = 0;
                const double accent = (q % 2) ? 0.09 : 0.05;
                for (size_t k = 0; k < RATE / 25; ++k) {
                    double t = static_cast<double>(k) / RATE;
                    double n = rnd.range(-1, 1);
                    double hp = n - prev;
                    prev = n;
                    b.add(i0 + k, accent * hp * std::exp(-t * 90));
                }
            }
        }
    }
    room(b.s, 0.18);
    normalise(b.s, 0.8);
    fade_edges(b.s, 0.01, 1.6);
    return b.s;
}

}  // namespace

void add_sound_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    tasks.push_back([](Output& out) {
        out.sound("brassmoth.wav", jingle(), RATE);
        out.sound("select.wav", click(), RATE);
        out.sound("health.wav", chime(), RATE);
        out.sound("punch.wav", punch(), RATE);
    });
    tasks.push_back([](Output& out) { out.sound("char_sel.wav", select_music(), RATE); });
}

}  // namespace art
