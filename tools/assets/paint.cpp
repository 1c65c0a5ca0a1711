/*
 * Paints scenery as layered cairo shapes and, in one case, by rewriting pixels directly. Circles
 * made by scatter can go straight into clump, while trunk, hills and glow build their own outlines
 * from a few measurements. noise_texture changes pixels already on the surface, so it affects only
 * what was painted before it. The functions share no variables, but they leave settings such as
 * the source colour and clump's fill rule on the caller's context.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

// Works from back to front: the grown circles in the line colour, a dark body over them that
// leaves only a rim showing, then two lighter copies shifted up and left.
void clump(cairo_t* cr, const std::vector<Blob>& blobs, Rgb base, Rgb line, double outline, double light) {
    auto path = [&](double dx, double dy, double grow) {
        cairo_new_path(cr);
        for (const Blob& b : blobs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, b.x + dx, b.y + dy, std::max(0.5, b.r + grow), 0, 2 * PI);
        }
    };
    // Winding makes overlapping circles fill as one shape; even-odd would punch holes where two
    // overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (outline > 0) {
        path(0, 0, outline);
        set_rgb(cr, line);
        cairo_fill(cr);
    }
    // the hull of the centres (pulled in a little) closes any pinholes between circles
    if (blobs.size() >= 3) {
        double cx = 0, cy = 0;
        for (const Blob& b : blobs) {
            cx += b.x;
            cy += b.y;
        }
        cx /= blobs.size();
        cy /= blobs.size();
        std::vector<Blob> sorted = blobs;
        // Ordering the centres by angle around their mean lets the polygon go round once without
        // crossing itself.
        std::sort(sorted.begin(), sorted.end(), [&](const Blob& a, const Blob& b) {
            return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
        });
        cairo_new_path(cr);
        for (size_t i = 0; i < sorted.size(); ++i) {
            double x = cx + (sorted[i].x - cx) * 0.8, y = cy + (sorted[i].y - cy) * 0.8;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        set_rgb(cr, shade(base, 0.7));
        cairo_fill(cr);
    }
    path(0, 0, 0);
    set_rgb(cr, shade(base, 0.7));
    cairo_fill(cr);
    // The save and restore confine the clip to the highlights, so later drawing is not cut to this
    // clump.
    cairo_save(cr);
    path(0, 0, 0);
    cairo_clip(cr);
    double d = 0;
    // The largest radius sets the shift for all circles. With d = 20 and light = 0.35, the base
    // layer moves 4.2 left and 7 up, and its circles shrink by 1.4.
    for (const Blob& b : blobs) d = std::max(d, b.r);
    path(-d * light * 0.6, -d * light, -d * light * 0.2);
    set_rgb(cr, base);
    cairo_fill(cr);
    path(-d * light * 1.2, -d * light * 1.6, -d * light * 0.75);
    set_rgb(cr, shade(base, 1.12));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The square root spreads centres evenly over the ellipse: a draw of 0.25 gives r = 0.5, so a
// quarter of them fall in the inner half. Circles can reach past rx and ry by their own radius.
std::vector<Blob> scatter(Random& rnd, double cx, double cy, double rx, double ry, int n, double rmin, double rmax) {
    std::vector<Blob> b;
    for (int i = 0; i < n; ++i) {
        double a = rnd.range(0, 2 * PI), r = std::sqrt(rnd.uniform());
        b.push_back({cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r, rnd.range(rmin, rmax)});
    }
    return b;
}

void trunk(cairo_t* cr, double x, double y_ground, double height, double w_base, double w_top, double bend, Rgb base,
           Rgb line, double outline) {
    const int n = 10;
    std::vector<Pt> left, right;
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        // The lean grows with the square of the height: with height 200 and bend 1 the top shifts
        // 30 pixels, the middle only 7.5.
        double cx = x + bend * t * t * height * 0.15;
        double w = w_base + (w_top - w_base) * t;
        if (i == 0) w *= 1.35;  // flared roots
        double y = y_ground - height * t;
        left.push_back({cx - w / 2, y});
        right.push_back({cx + w / 2, y});
    }
    std::vector<Pt> pts = left;
    // The right side is added top to bottom, so the outline runs up one edge and down the other.
    pts.insert(pts.end(), right.rbegin(), right.rend());
    polygon(cr, pts);
    cel_fill(cr, base, line, outline, 0.6, 0, w_base * 0.22);
    // bark lines
    // (through a signed integer: the copies of a repeating picture stand at negative x)
    Random rnd(static_cast<std::uint64_t>(static_cast<std::int64_t>(x * 13 + height)));
    for (int i = 0; i < 5; ++i) {
        // t1 ends at 1.0 at most, so no bark line rises above the trunk.
        double t0 = rnd.range(0.05, 0.8), t1 = t0 + rnd.range(0.08, 0.2);
        double off = rnd.range(-0.3, 0.3);
        auto at = [&](double t) {
            double cx = x + bend * t * t * height * 0.15;
            double w = w_base + (w_top - w_base) * t;
            return Pt{cx + off * w, y_ground - height * t};
        };
        Pt a = at(t0), b = at(t1);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    set_rgb(cr, shade(base, 0.6));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

// draw runs three times, so random choices must be made before the call or the copies will differ.
void wrapped(double period, const std::function<void(double)>& draw) {
    for (double dx : {-period, 0.0, period}) draw(dx);
}

void noise_texture(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double scale, double amount,
                   std::uint32_t seed, int period_px) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(w, x1);
    y1 = std::min(h, y1);
    // The period counts noise cells: 960 pixels at scale 30 gives 32. Use a scale that divides
    // period_px, since rounding otherwise shifts the repeat.
    const int period = std::max(1, static_cast<int>(std::lround(period_px / scale)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint32_t v;
            std::memcpy(&v, data + static_cast<size_t>(y) * stride + x * 4, 4);
            double n = fbm(x / scale, y / scale, period, seed, 4);
            // Noise of 0.5 leaves a pixel unchanged; with amount 0.2, a channel of 200 ranges from
            // 160 to 240.
            double f = 1.0 + amount * (n - 0.5) * 2.0;
            auto ch = [&](int shift) {
                int c = static_cast<int>((v >> shift) & 255);
                return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::lround(c * f)), 0, 255));
            };
            std::uint32_t a = v & 0xff000000u;
            std::uint32_t out = a | (ch(16) << 16) | (ch(8) << 8) | ch(0);
            std::memcpy(data + static_cast<size_t>(y) * stride + x * 4, &out, 4);
        }
    cairo_surface_mark_dirty(surface);
}

void hills(cairo_t* cr, double y_base, double amp, double freq, std::uint32_t seed, int w, int h, Rgb fill, Rgb line,
           double outline) {
    cairo_new_path(cr);
    // Starting and ending 2 pixels outside the picture keeps the outline's sides and bottom out of
    // sight for widths up to 4.
    cairo_move_to(cr, -2, h + 2);
    const int period = std::max(1, static_cast<int>(std::lround(w * freq)));
    for (int x = -2; x <= w + 2; x += 2) {
        double n = fbm(x * freq, 0.5, period, seed, 4);
        cairo_line_to(cr, x, y_base - amp * n);
    }
    cairo_line_to(cr, w + 2, h + 2);
    cairo_close_path(cr);
    if (outline > 0) {
        set_rgb(cr, fill);
        cairo_fill_preserve(cr);
        set_rgb(cr, line);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        set_rgb(cr, fill);
        cairo_fill(cr);
    }
}

// Both stops share one colour, so only the opacity fades. The context should have no open path,
// because cairo_arc would join it to the circle.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace art
