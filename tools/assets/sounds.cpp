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

// A blow: a falling tone for the body of it and a burst of filtered noise for
// its smack, driven together into a soft clip.
struct Blow {
    double seconds;
    std::uint32_t seed;
    double tone_hz, tone_drop_hz, tone_drop_rate;  // the tone falls from tone_hz + tone_drop_hz to tone_hz
    double body_decay, body_gain;
    double noise_filter, noise_decay, noise_gain;
    double drive;
};

Buffer blow(const Blow& p) {
    Buffer b(p.seconds);
    Random rnd(p.seed);
    double lp = 0;
    double phase = 0;
    for (size_t k = 0; k < b.s.size(); ++k) {
        double t = static_cast<double>(k) / RATE;
        double f = p.tone_hz + p.tone_drop_hz * std::exp(-t * p.tone_drop_rate);
        phase += f / RATE;
        double body = std::sin(2 * PI * phase) * std::exp(-t * p.body_decay) * p.body_gain;
        double n = rnd.range(-1, 1);
        lp += p.noise_filter * (n - lp);
        double smack = lp * std::exp(-t * p.noise_decay) * p.noise_gain;
        b.s[k] = static_cast<float>(std::tanh(p.drive * (body + smack)));
    }
    return b;
}

std::vector<float> punch() {
    Buffer b = blow({0.24, 9, 45, 140, 30, 16, 1.0, 0.18, 55, 2.2, 1.8});
    normalise(b.s, 0.9);
    fade_edges(b.s, 0.0005, 0.03);
    return b.s;
}

// The modern feel's blows (--modern). A light blow: a short, bright slap.
std::vector<float> hit_light() {
    Buffer b = blow({0.12, 21, 160, 260, 60, 40, 0.7, 0.45, 90, 1.6, 1.5});
    normalise(b.s, 0.75);
    fade_edges(b.s, 0.0005, 0.02);
    return b.s;
}

// A heavy blow: a deep thud with a crack on top and a longer tail.
std::vector<float> hit_heavy() {
    Buffer b = blow({0.34, 33, 38, 110, 22, 10, 1.0, 0.25, 45, 2.6, 2.4});
    room(b.s, 0.2);
    normalise(b.s, 0.95);
    fade_edges(b.s, 0.0005, 0.05);
    return b.s;
}

// A blow that meets nothing: a quick whoosh of air, rising and falling.
std::vector<float> miss() {
    Buffer b(0.2);
    Random rnd(47);
    double lo = 0, band = 0;
    for (size_t k = 0; k < b.s.size(); ++k) {
        double t = static_cast<double>(k) / RATE;
        double x = t / 0.2;
        double shape = std::sin(PI * x) * std::sin(PI * x);
        double cut = 0.04 + 0.16 * std::sin(PI * x);  // the filter opens as the swing passes
        double n = rnd.range(-1, 1);
        lo += cut * (n - lo);
        band += cut * (lo - band);
        b.s[k] = static_cast<float>((lo - band) * shape);
    }
    normalise(b.s, 0.5);
    fade_edges(b.s, 0.002, 0.02);
    return b.s;
}

// The select-screen music's bars and notes.
struct Bar {
    int root;
    bool minor;
    int drums;  // 0 none, 1 hi-hat and kick only, 2 the full kit, 3 the full kit ending in a fill
};

struct Note {
    double at, len;  // in beats from the start of the piece
    int midi;
};

void lead_note(Buffer& b, double start, double len, int midi, double gain, double release = 0.12) {
    const double f = note_hz(midi);
    const size_t i0 = static_cast<size_t>(start * RATE), cnt = static_cast<size_t>((len + release + 0.03) * RATE);
    for (size_t k = 0; k < cnt; ++k) {
        double t = static_cast<double>(k) / RATE;
        double e = envelope(t, len, 0.01, 0.1, 0.6, release);
        double vib = 1 + 0.006 * std::sin(2 * PI * 6 * t) * std::min(1.0, t * 2);
        double ph = std::fmod(f * vib * t, 1.0);
        double pulse = (ph < 0.3 ? 1.0 : -0.43);  // a 30% pulse
        double soft = tone(f * vib * t, 6, 1.0, true);
        b.add(i0 + k, gain * e * (0.45 * pulse + 0.55 * soft));
    }
}

void kick(Buffer& b, double at, double gain) {
    const size_t i0 = static_cast<size_t>(at * RATE);
    double ph = 0;
    for (size_t k = 0; k < RATE / 4; ++k) {
        double t = static_cast<double>(k) / RATE;
        ph += (50 + 110 * std::exp(-t * 35)) / RATE;
        b.add(i0 + k, gain * std::sin(2 * PI * ph) * std::exp(-t * 14));
    }
}

void snare(Buffer& b, Random& rnd, double at, double gain) {
    const size_t i0 = static_cast<size_t>(at * RATE);
    double lp = 0;
    for (size_t k = 0; k < RATE / 5; ++k) {
        double t = static_cast<double>(k) / RATE;
        double n = rnd.range(-1, 1);
        lp += 0.5 * (n - lp);
        b.add(i0 + k, gain * (0.22 * lp + 0.12 * std::sin(2 * PI * 190 * t)) * std::exp(-t * 22));
    }
}

void hat(Buffer& b, Random& rnd, double at, double gain) {
    const size_t i0 = static_cast<size_t>(at * RATE);
    double prev = 0;
    for (size_t k = 0; k < RATE / 25; ++k) {
        double t = static_cast<double>(k) / RATE;
        double n = rnd.range(-1, 1);
        b.add(i0 + k, gain * (n - prev) * std::exp(-t * 90));
        prev = n;
    }
}

void crash(Buffer& b, Random& rnd, double at, double seconds, double gain) {
    const size_t i0 = static_cast<size_t>(at * RATE);
    double prev = 0, lp = 0;
    for (size_t k = 0; k < static_cast<size_t>(seconds * RATE); ++k) {
        double t = static_cast<double>(k) / RATE;
        double n = rnd.range(-1, 1);
        double hp = n - prev;
        prev = n;
        lp += 0.6 * (hp - lp);
        b.add(i0 + k, gain * lp * std::exp(-t * 2.2) * std::min(1.0, t * 400));
    }
}

// The select-screen music: a one-minute piece at 120 beats a minute in A
// minor, as long as the game plays a sound, for a player taking their time:
// a bar of intro, the theme, a calmer middle part, the theme again doubled an
// octave down, a two-bar turn, and a held A minor chord with a crash that
// rings out to silence at the very end of the minute. A pulse lead, a plucked
// bass, soft chords, kick, snare, hi-hat and fills.
std::vector<float> select_music() {
    const double bpm = 120, beat = 60.0 / bpm, bar = 4 * beat;
    const int Am = 57, Dm = 50, F = 53, G = 55, E = 52;
    std::vector<Bar> bars;
    auto section = [&](std::initializer_list<int> roots, int drums) {
        for (int r : roots) bars.push_back({r, r == Am || r == Dm, drums});
        bars.back().drums = drums == 2 ? 3 : drums;  // a fill leads into the next part
    };
    section({Am}, 1);                              // intro, bar 0
    section({Am, F, G, E, Am, F, G, E}, 2);        // the theme, bars 1-8
    section({Dm, Am, E, Am, Dm, Am, F, E}, 2);     // the middle part, bars 9-16
    section({Am, F, G, E, Am, F, G, E}, 2);        // the theme again, bars 17-24
    section({F, E}, 2);                            // the turn, bars 25-26
    bars.push_back({Am, true, 0});                 // the last chord, bars 27-28
    bars.push_back({Am, true, 0});
    const int count = static_cast<int>(bars.size());
    // the last chord rings on past the last bar to the end of the minute
    const double ring = 60.0 - count * bar;
    Buffer b(count * bar + ring);
    Random rnd(2024);

    // the lead: the theme (8 bars), the middle part (8), the turn (2)
    const std::vector<Note> theme = {
        {0, 1, 76},    {1, 0.5, 74},  {1.5, 0.5, 72}, {2, 1, 69},    {3, 1, 72},  {4, 1.5, 77},    {5.5, 0.5, 76},
        {6, 1, 74},    {7, 1, 72},    {8, 1, 74},     {9, 0.5, 76},  {9.5, 0.5, 79}, {10, 1.5, 76}, {11.5, 0.5, 74},
        {12, 1, 71},   {13, 1, 68},   {14, 2, 71},    {16, 1, 76},   {17, 0.5, 74}, {17.5, 0.5, 72}, {18, 1, 69},
        {19, 1, 72},   {20, 1.5, 77}, {21.5, 0.5, 79}, {22, 1, 81},  {23, 1, 77},  {24, 1, 79},     {25, 0.5, 77},
        {25.5, 0.5, 76}, {26, 1, 74}, {27, 1, 71},    {28, 1, 76},   {29, 1, 75},  {30, 2, 76}};
    const std::vector<Note> middle = {
        {0, 2, 74},  {2, 1, 77},  {3, 1, 76},  {4, 3, 72},  {7, 1, 69},  {8, 2, 71},  {10, 1, 68}, {11, 1, 71},
        {12, 4, 69}, {16, 2, 74}, {18, 1, 77}, {19, 1, 81}, {20, 2, 79}, {22, 1, 76}, {23, 1, 72}, {24, 2, 77},
        {26, 1, 76}, {27, 1, 74}, {28, 3, 71}, {31, 1, 68}};
    const std::vector<Note> turn = {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72},
                                    {4, 1, 71}, {5, 1, 68}, {6, 2, 64}};
    auto play = [&](const std::vector<Note>& line, int first_bar, int octave_below) {
        for (const Note& n : line) {
            const double start = (first_bar * 4 + n.at) * beat, len = n.len * beat * 0.92;
            lead_note(b, start, len, n.midi, 0.16);
            if (octave_below) lead_note(b, start, len, n.midi - 12, 0.08);
        }
    };
    play(theme, 1, 0);
    play(middle, 9, 0);
    play(theme, 17, 1);
    play(turn, 25, 0);
    lead_note(b, (count - 2) * bar, 2.2, 69, 0.16, 1.6);  // the last note, held over the final chord and let go

    for (int br = 0; br < count; ++br) {
        const double t0 = br * bar;
        const Bar& now = bars[br];
        const bool last_chord = br >= count - 2;
        // plucked bass on the eighths: root, root, octave, root ...; one long note at the end
        for (int e = 0; e < (last_chord ? 1 : 8); ++e) {
            if (last_chord && br == count - 1) break;
            int midi = now.root - 12 + ((e % 4 == 2) ? 12 : 0);
            double f = note_hz(midi), start = t0 + e * beat / 2;
            double len = last_chord ? 2 * bar + ring : beat / 2;
            size_t i0 = static_cast<size_t>(start * RATE), cnt = static_cast<size_t>(len * RATE);
            for (size_t k = 0; k < cnt; ++k) {
                double t = static_cast<double>(k) / RATE;
                double env = std::exp(-t * (last_chord ? 1.6 : 7)) * std::min(1.0, t * 300);
                b.add(i0 + k, 0.22 * env * tone(f * t, 5, 1.3, false));
            }
        }
        // soft chord pad, swelling and dying away over the last two bars
        const int third = now.minor ? 3 : 4;
        if (!(last_chord && br == count - 1)) {
            const double len = last_chord ? 2 * bar + ring : bar;
            for (int off : {0, third, 7, 12}) {
                if (off == 12 && !last_chord) continue;
                double f = note_hz(now.root + off);
                size_t i0 = static_cast<size_t>(t0 * RATE), cnt = static_cast<size_t>(len * RATE);
                for (size_t k = 0; k < cnt; ++k) {
                    double t = static_cast<double>(k) / RATE;
                    double env = last_chord ? std::min(1.0, t * 8) * std::exp(-t * 0.6)
                                            : std::min(1.0, t * 8) * std::min(1.0, (len - t) * 8);
                    b.add(i0 + k, (last_chord ? 0.06 : 0.035) * env * tone(f * t, 3, 2.0, true));
                }
            }
        }
        // drums
        if (last_chord) {
            if (br == count - 2) {
                kick(b, t0, 0.55);
                crash(b, rnd, t0, 3.5, 0.28);
            }
            continue;
        }
        for (int q = 0; q < 8; ++q) {
            const double at = t0 + q * beat / 2;
            if (now.drums >= 2 && (q % 4 == 0 || (br % 2 == 1 && q == 7))) kick(b, at, 0.5);
            if (now.drums == 1 && q == 0) kick(b, at, 0.4);
            if (now.drums >= 2 && q % 4 == 2 && !(now.drums == 3 && q == 6)) snare(b, rnd, at, 1.0);
            hat(b, rnd, at, (q % 2) ? 0.09 : 0.05);
        }
        if (now.drums == 3)  // a fill of sixteenths over the last beat
            for (int k = 0; k < 4; ++k) snare(b, rnd, t0 + 3 * beat + k * beat / 4, 0.6 + 0.12 * k);
        if (br > 0 && bars[br - 1].drums == 3) crash(b, rnd, t0, 1.2, 0.16);
    }
    room(b.s, 0.18);
    normalise(b.s, 0.8);
    fade_edges(b.s, 0.01, 2.0);
    return b.s;
}

}  // namespace

void add_sound_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    tasks.push_back([](Output& out) {
        out.sound("brassmoth.wav", jingle(), RATE);
        out.sound("select.wav", click(), RATE);
        out.sound("health.wav", chime(), RATE);
        out.sound("punch.wav", punch(), RATE);
        out.sound("hit_light.wav", hit_light(), RATE);
        out.sound("hit_heavy.wav", hit_heavy(), RATE);
        out.sound("miss.wav", miss(), RATE);
    });
    tasks.push_back([](Output& out) { out.sound("char_sel.wav", select_music(), RATE); });
}

}  // namespace art
