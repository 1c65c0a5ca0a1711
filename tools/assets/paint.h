// Painting helpers for scenery: foliage clumps, trunks, textures and
// seamless horizontal repetition.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "draw.h"

namespace art {

struct Blob {
    double x, y, r;
};

// A clump of circles drawn as one cel-shaded shape with one outline.
void clump(cairo_t* cr, const std::vector<Blob>& blobs, Rgb base, Rgb line, double outline, double light = 0.35);
// A clump of `n` circles scattered around (cx, cy) within rx, ry.
std::vector<Blob> scatter(Random& rnd, double cx, double cy, double rx, double ry, int n, double rmin, double rmax);

// A slightly bent tapering trunk from the ground point upward.
void trunk(cairo_t* cr, double x, double y_ground, double height, double w_base, double w_top, double bend, Rgb base,
           Rgb line, double outline);

// Calls draw(dx) for dx = -period, 0, +period, so shapes crossing an edge wrap around.
void wrapped(double period, const std::function<void(double)>& draw);

// Modulates the brightness of the pixels in a rectangle with tileable noise.
void noise_texture(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double scale, double amount,
                   std::uint32_t seed, int period_px);

// A filled area under a wavy horizon line (seamless when `period` divides the width).
void hills(cairo_t* cr, double y_base, double amp, double freq, std::uint32_t seed, int w, int h, Rgb fill,
           Rgb line = {0, 0, 0}, double outline = 0);

// A soft radial glow.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha);

}  // namespace art
