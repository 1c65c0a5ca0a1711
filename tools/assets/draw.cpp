/*
 * Mixes colours, makes repeatable random numbers and noise, and builds and paints cairo shapes.
 * The shape functions discard the current path and leave a new one on the context without painting
 * it. The caller then fills or strokes that path, or hands it to fill_outline or cel_fill, which
 * use it up. Source colour, line width and path all live in the shared cairo context, so a shape
 * must be painted before the next is built.
 */
#include "draw.h"

#include <algorithm>

namespace art {

Rgb mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Up to 1.0, f scales towards black; above it, the excess is the share of white mixed in, capped
// at 1. With f = 1.25 a channel of 100 becomes 139.
Rgb shade(Rgb c, double f) {
    if (f <= 1.0) {
        auto d = [f](int x) { return static_cast<int>(std::lround(x * f)); };
        return {d(c.r), d(c.g), d(c.b)};
    }
    return mix(c, {255, 255, 255}, std::min(1.0, f - 1.0));
}

Rgb hex(std::uint32_t v) { return unpack(v); }

void set_rgb(cairo_t* cr, Rgb c, double alpha) {
    if (alpha >= 1.0)
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    else
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// SplitMix64: the state advances by a fixed odd step and the output is a scrambled copy, so equal
// starting states give equal sequences.
std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// The top 53 bits fill a double's mantissa exactly, giving 0 up to but not including 1.
double Random::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Random::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// For n <= 0 no number is drawn, so the sequence does not advance.
int Random::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

namespace {

// Hashes a grid point to a fixed value from 0 to 1 inclusive; unsigned arithmetic lets the
// products wrap.
double lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / static_cast<double>(0xffffff);
}

double smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double tile_noise(double x, double y, int period, std::uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = smooth(x - xi), fy = smooth(y - yi);
    // Only x repeats. The second modulo brings negative columns into range: with period 8, -1
    // becomes 7, and x = 7.5 blends columns 7 and 0.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    const double a = lattice(wrap(xi), yi, seed), b = lattice(wrap(xi + 1), yi, seed);
    const double c = lattice(wrap(xi), yi + 1, seed), d = lattice(wrap(xi + 1), yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double fbm(double x, double y, int period, std::uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * tile_noise(x, y, period, seed + 17u * i);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates, so each octave still repeats over the original
        // width.
        period *= 2;
        amp *= 0.5;
    }
    // Dividing by the summed weights (0.875 for three octaves) keeps the result within 0 to 1;
    // octaves must be at least 1.
    return sum / norm;
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The minimum radius keeps the matrix invertible. Restoring it before any stroke keeps the
    // outline evenly wide.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void capsule(cairo_t* cr, Pt a, Pt b, double ra, double rb) {
    cairo_new_path(cr);
    Pt d = b - a;
    double len = length(d);
    // When one circle lies within the other there are no tangents, so the larger circle alone is
    // the shape.
    if (len < 1e-6 || len <= std::fabs(ra - rb)) {
        double r = std::max(ra, rb);
        Pt c = len < 1e-6 ? a : (ra > rb ? a : b);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * PI);
        cairo_close_path(cr);
        return;
    }
    double ang = std::atan2(d.y, d.x);
    // With ra = 3, rb = 1 and length 4 this is 30 degrees: the arc at b spans 120 degrees and the
    // one at a 240.
    double off = std::asin((ra - rb) / len);
    // Tangent points: from the angle perpendicular to the axis, corrected for the taper.
    double a1 = ang + PI / 2 - off, a2 = ang - PI / 2 + off;
    cairo_arc(cr, b.x, b.y, rb, a2, a1);
    cairo_arc(cr, a.x, a.y, ra, a1, a2 + 2 * PI);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    cairo_new_path(cr);
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void smooth_closed(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    if (n < 3) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        Pt p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        // Catmull-Rom tangents as Bezier handles, so the curve passes through every point.
        Pt c1 = p1 + (p2 - p0) * (1.0 / 6.0);
        Pt c2 = p2 - (p3 - p1) * (1.0 / 6.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rot) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + i * PI / points - PI / 2;
        double r = (i % 2 == 0) ? r_out : r_in;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(cr, pts);
}

void fill_outline(cairo_t* cr, Rgb fill, Rgb line, double width) {
    set_rgb(cr, fill);
    if (width > 0) {
        cairo_fill_preserve(cr);
        set_rgb(cr, line);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void cel_fill(cairo_t* cr, Rgb base, Rgb line, double width, double lx, double ly, double depth) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    // The clip holds both tones inside the shape. The base colour is drawn shifted by (lx, ly) *
    // depth, leaving a dark rim on the opposite side.
    cairo_clip_preserve(cr);
    set_rgb(cr, shade(base, 0.68));
    cairo_paint(cr);
    cairo_new_path(cr);
    cairo_translate(cr, lx * depth, ly * depth);
    cairo_append_path(cr, path);
    set_rgb(cr, base);
    cairo_fill(cr);
    // Drops the clip and the shift, so the outline lands on the original shape at full width.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    if (width > 0) {
        set_rgb(cr, line);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_path_destroy(path);
}

void vertical_gradient(cairo_t* cr, double y0, double y1, const std::vector<std::pair<double, Rgb>>& stops) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(g, t, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_set_source(cr, g);
    // The context holds its own reference to the gradient, which stays the source until another is
    // set.
    cairo_pattern_destroy(g);
}

}  // namespace art
