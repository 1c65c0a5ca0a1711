// Small drawing helpers shared by every piece of art: colours, a seeded random
// source, and the path shapes the figures and scenery are built from.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "image.h"

namespace art {

inline constexpr double PI = 3.14159265358979323846;

Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);  // factor < 1 darkens, > 1 lightens toward white
Rgb hex(std::uint32_t v);
void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// Deterministic random numbers (splitmix64); every picture seeds its own.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                      // [0, 1)
    double range(double lo, double hi);    // [lo, hi)
    int below(int n);                      // [0, n)

private:
    std::uint64_t state_;
};

// Smooth value noise in [0, 1] that repeats every `period` units horizontally.
double tile_noise(double x, double y, int period, std::uint32_t seed);
double fbm(double x, double y, int period, std::uint32_t seed, int octaves = 4);

struct Pt {
    double x = 0;
    double y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }
inline double length(Pt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Pt lerp(Pt a, Pt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Paths (each starts a new path).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A limb segment: two circles of radius ra and rb joined by their tangents.
void capsule(cairo_t* cr, Pt a, Pt b, double ra, double rb);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
// A closed smooth curve through the points (Catmull-Rom turned into Béziers).
void smooth_closed(cairo_t* cr, const std::vector<Pt>& pts);
void star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rot = 0);

// Fill the current path and stroke its outline with one call.
void fill_outline(cairo_t* cr, Rgb fill, Rgb line, double width);
// Cel shading of the current path: base colour, a shadow crescent on the side
// away from the light (light comes from (lx, ly) direction), an outline.
void cel_fill(cairo_t* cr, Rgb base, Rgb line, double width, double lx, double ly, double depth);

// A vertical linear gradient between stops (t, colour) over [y0, y1].
void vertical_gradient(cairo_t* cr, double y0, double y1, const std::vector<std::pair<double, Rgb>>& stops);

}  // namespace art
