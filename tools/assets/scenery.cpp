/*
 * Paints the game's backgrounds with cairo: a forest level and stage, a hotel and a space deck
 * with the city and space layers seen through their windows, and temple and island stages. Each
 * paint function makes its own Canvas and a Random with a fixed seed, then lays shapes from far to
 * near, so the order of the calls is the depth of the scene. The order of the random draws matters
 * as much, since one draw more or less shifts those after it. Pictures whose sides must meet draw
 * edge-crossing shapes again one period away. Window bands are erased to transparent, become the
 * white key at the end, and white elsewhere is nudged off that colour.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "paint.h"
#include "sprites.h"
#include "ui.h"

namespace art {

namespace {

// Shared by the forest and hotel shapes. A dark brown, so these lines stay clear of the exact
// black that keep_off replaces.
constexpr Rgb OUTLINE_WARM{44, 28, 30};

// Stops are fractions of the way from y0 to y1. Only that band is filled, so rows below y1 stay
// unpainted until a later layer covers them.
void sky(cairo_t* cr, double y0, double y1, const std::vector<std::pair<double, Rgb>>& stops) {
    vertical_gradient(cr, y0, y1, stops);
    cairo_rectangle(cr, 0, y0, SCREEN_W, y1 - y0);
    cairo_fill(cr);
}

// Shapes of a picture that repeats every `period` columns are drawn once a
// period to each side as well; a period of 0 draws them once.
void repeated(double period, const std::function<void(double)>& draw) {
    // A period of 0 needs its own branch: copies shifted by nothing would land on one another, and
    // translucent shapes such as the light shafts would come out too strong.
    if (period > 0)
        wrapped(period, draw);
    else
        draw(0);
}

// Each shaft is a slanted quad that fades from its own alpha at y0 to nothing at y1. The random
// values are drawn before the lambda, so the copies a period away are identical and a shaft cut by
// one side carries on at the other.
void light_shafts(cairo_t* cr, Random& rnd, int n, double y0, double y1, Rgb c, double alpha, double period) {
    for (int i = 0; i < n; ++i) {
        double x = rnd.range(0, SCREEN_W), w = rnd.range(30, 90), slant = rnd.range(120, 220);
        double a = alpha * rnd.range(0.5, 1.0);
        auto draw = [&](double dx) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
            cairo_pattern_add_color_stop_rgba(g, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, a);
            cairo_pattern_add_color_stop_rgba(g, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
            cairo_set_source(cr, g);
            // The lower left corner moves by 0.9 of the slant and the lower right by all of it, so
            // the shaft widens on its way down: w 60 and slant 200 give 60 columns at the top and
            // 80 at the bottom.
            polygon(cr, {{x + dx, y0}, {x + dx + w, y0}, {x + dx + w + slant, y1}, {x + dx + slant * 0.9, y1}});
            cairo_fill(cr);
            // cairo_set_source holds its own reference to the pattern, so this one has to be
            // dropped here or each shaft drawn would leak a pattern.
            cairo_pattern_destroy(g);
        };
        repeated(period, draw);
    }
}

// The y range places the roots of the tufts. Blades rise up to 16 above them, so grass can reach
// that far above y0.
void grass_tufts(cairo_t* cr, Random& rnd, int n, double y0, double y1, Rgb c, double period) {
    for (int i = 0; i < n; ++i) {
        double x = rnd.range(0, SCREEN_W), y = rnd.range(y0, y1), h = rnd.range(6, 16);
        Rgb col = shade(c, rnd.range(0.8, 1.15));
        auto draw = [&](double dx) {
            // Five blades fan out from a narrow foot: roots stand 2 apart and tips 4.5 apart, so
            // the blade for k = 2 runs from x + 4 to x + 9. They share one path and one stroke.
            for (int k = -2; k <= 2; ++k) {
                cairo_move_to(cr, x + dx + k * 2, y);
                cairo_curve_to(cr, x + dx + k * 2, y - h * 0.5, x + dx + k * 3.5, y - h * 0.8, x + dx + k * 4.5, y - h);
            }
            set_rgb(cr, col);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        };
        repeated(period, draw);
    }
}

// Trunk, then branches, then crown, so the leaves paint over the trunk's top and the branch ends.
// It draws from rnd as it goes, so a caller that wants the same tree twice must pass equal copies
// of the generator, as the forest level does.
void tree(cairo_t* cr, Random& rnd, double x, double ground, double height, double width, Rgb bark, Rgb leaves,
          Rgb line, double outline) {
    trunk(cr, x, ground, height, width, width * 0.55, rnd.range(-1, 1), bark, line, outline);
    // a couple of branches
    for (int i = 0; i < 2; ++i) {
        // One branch goes left and one right. They leave the trunk at 55 to 80 percent of its
        // height and end close to the top, where the crown is centred.
        double t = rnd.range(0.55, 0.8), side = i == 0 ? -1 : 1;
        Pt a{x, ground - height * t};
        Pt b{x + side * width * rnd.range(1.0, 1.8), ground - height * rnd.range(0.95, 1.02)};
        capsule(cr, a, b, width * 0.18, width * 0.1);
        fill_outline(cr, bark, line, outline);
    }
    // The crown is sized by the trunk's width, not by the tree's height: a width of 40 passes
    // spreads of 88 and 52 and blob radii from 22 to 38. A thicker trunk therefore also means a
    // larger crown.
    std::vector<Blob> crown = scatter(rnd, x, ground - height, width * 2.2, width * 1.3, 14, width * 0.55, width * 0.95);
    clump(cr, crown, leaves, line, outline);
}

// Canopy of leaves hanging across the top of a forest picture, repeating
// every `period` columns.
void canopy(cairo_t* cr, Random& rnd, double y, double depth, Rgb leaves, Rgb line, double outline, int n,
            double period = SCREEN_W) {
    std::vector<Blob> blobs;
    for (int i = 0; i < n; ++i) {
        // Blobs sit on an even grid with a jitter of 0.3 of the spacing. With n 16 and a period of
        // 1023 the spacing is about 64, so neighbouring centres lie roughly 26 to 102 apart and
        // never swap order.
        double x = (i + rnd.range(-0.3, 0.3)) * period / n;
        blobs.push_back({x, y + rnd.range(-depth, depth * 0.5), rnd.range(depth * 0.7, depth * 1.3)});
    }
    // One larger blob just outside the left side. Its copy a period on is centred at period - 10,
    // so both top corners get the same cover.
    blobs.push_back({-10, y - depth, depth * 1.5});
    std::vector<Blob> all;
    // The shifted copies join one list and one clump call, unlike the shapes that go through
    // wrapped. Blobs from neighbouring copies are thus shaded and outlined together, and no copy
    // is painted over the other at the seam.
    for (double dx : {-period, 0.0, period})
        for (const Blob& b : blobs) all.push_back({b.x + dx, b.y, b.r});
    // fill the band above so no sky shows through the canopy
    cairo_rectangle(cr, 0, 0, SCREEN_W, y - depth * 0.5);
    // A darker leaf colour, filled before the clump so that the blobs paint over the band's
    // straight lower edge. For y 110 and depth 60 that edge lies at 80.
    set_rgb(cr, shade(leaves, 0.7));
    cairo_fill(cr);
    clump(cr, all, leaves, line, outline);
}

// Replaces exact pure black and pure white outside an allowed rectangle.
void keep_off(Image& img, Rgb c, int y0, int y1) {
    // Handles one colour a call and exempts whole rows, from y0 up to but not including y1. Each
    // channel moves 4 toward the middle, so 255 becomes 251 and 0 becomes 4. The match is exact,
    // and a colour one step away is left alone.
    const std::uint32_t bad = pack(c);
    const std::uint32_t good = pack({c.r >= 128 ? c.r - 4 : c.r + 4, c.g >= 128 ? c.g - 4 : c.g + 4,
                                     c.b >= 128 ? c.b - 4 : c.b + 4});
    for (int y = 0; y < img.h; ++y) {
        if (y >= y0 && y < y1) continue;
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y) == bad) img.at(x, y) = good;
    }
}

// ---------------------------------------------------------------- forest

// Level 1 scrolls its picture and draws the next copy over the last column of
// the one before, so the forest repeats every 1023 columns: column 1023 is
// column 0 again, and every layer, from the sky down to the grass blades,
// wraps at that period.
constexpr double FOREST_PERIOD = SCREEN_W - 1;

// The floor of a forest level: the path from `top` down, with its grassy edge.
void forest_floor(Canvas& cv, Random& rnd, double top, Rgb dirt, Rgb grass, double period, std::uint32_t seed) {
    // Order matters here: the noise goes over the bare dirt before ruts, stones and grass are
    // drawn, so those keep flat colours. The whole floor is opaque from `top` down and hides
    // whatever was painted there before.
    cairo_t* cr = cv.cr();
    vertical_gradient(cr, top, SCREEN_H, {{0, shade(dirt, 1.1)}, {1, shade(dirt, 0.62)}});
    cairo_rectangle(cr, 0, top, SCREEN_W, SCREEN_H - top);
    cairo_fill(cr);
    // 64 cells of noise a period
    noise_texture(cv.surface(), 0, static_cast<int>(top), SCREEN_W, SCREEN_H, period / 64, 0.16, seed,
                  static_cast<int>(period));
    // ruts of the path, two waves a period, running on past both edges
    for (int i = 0; i < 3; ++i) {
        // The three ruts lie 38 apart, at 682, 720 and 758 for a top of 612. Adding i to the phase
        // keeps their waves from running in step.
        double y = top + 70 + i * 38;
        cairo_move_to(cr, -32, y + 4 * std::sin(-32 * 4 * PI / period + i));
        // Two whole waves fit a period, so the height at x equals that at x + period and the ruts
        // meet at the seam. Starting at -32 and ending beyond SCREEN_W keeps the ends of the
        // stroke out of the picture.
        for (double x = 0; x <= SCREEN_W + 32; x += period / 32)
            cairo_line_to(cr, x, y + 4 * std::sin(x * 4 * PI / period + i));
        set_rgb(cr, shade(dirt, 0.8), 0.5);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // stones
    for (int i = 0; i < 14; ++i) {
        // Positions run over the period, not the picture width, because the last column repeats
        // the first. A stone at x 2 with r 8 reaches from -10 to 14, and its copy at 1025 shows
        // the missing part at the right side.
        double x = rnd.range(0, period), y = rnd.range(top + 25, SCREEN_H - 8), r = rnd.range(3, 8);
        Rgb c = shade(Rgb{150, 140, 128}, rnd.range(0.75, 1.1));
        repeated(period, [&](double dx) {
            ellipse(cr, x + dx, y, r * 1.5, r);
            cel_fill(cr, c, OUTLINE_WARM, 1.5, 0.3, -0.8, r * 0.4);
        });
    }
    // The grassy edge of the path: a band from a straight line at top - 10 down
    // to a wavy lower edge. Both edge lines run on past the picture's sides, so
    // neither the band nor its lines end at an edge.
    const int cells = 16;  // of the edge's noise, a period
    // The noise has to repeat after the same number of cells that one period spans, which is why
    // `cells` appears twice: x = period gives 16, which is cell 0 again. The two steps left of the
    // picture pass slightly negative values, down to -0.5.
    auto lower = [&](double x) { return top + 4 + 18 * fbm(x * cells / period, 3, cells, seed + 5, 3); };
    const double step = period / 64;
    std::vector<Pt> edge;
    for (double x = -2 * step; x <= SCREEN_W + 2 * step; x += step) edge.push_back({x, lower(x)});
    cairo_new_path(cr);
    cairo_move_to(cr, edge.front().x, top - 10);
    for (const Pt& q : edge) cairo_line_to(cr, q.x, q.y);
    cairo_line_to(cr, edge.back().x, top - 10);
    cairo_close_path(cr);
    set_rgb(cr, grass);
    cairo_fill(cr);
    // The outline is a new path of two open lines. Stroking the filled band itself would also draw
    // its two short sides.
    cairo_new_path(cr);
    cairo_move_to(cr, edge.front().x, top - 10);
    cairo_line_to(cr, edge.back().x, top - 10);
    // Without a new sub-path the next point would be joined to the right end of the straight line
    // by a long diagonal. After this call the first cairo_line_to acts as a move.
    cairo_new_sub_path(cr);
    for (const Pt& q : edge) cairo_line_to(cr, q.x, q.y);
    set_rgb(cr, shade(grass, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The first tufts straddle the grassy edge and break up its outline. The second, darker and
    // fewer, are scattered over the path itself from 40 below `top`.
    grass_tufts(cr, rnd, 90, top - 4, top + 18, grass, period);
    grass_tufts(cr, rnd, 40, top + 40, SCREEN_H, shade(grass, 0.85), period);
}

}  // namespace

Image paint_forest_level() {
    const double P = FOREST_PERIOD;
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    // Shared by the layers below in the order they are drawn. Adding, removing or moving a draw
    // changes the placing of what follows; the trees and bushes limit this by taking their shapes
    // from seeds of their own.
    Random rnd(101);
    sky(cr, 0, 600, {{0, {96, 150, 120}}, {0.5, {188, 214, 150}}, {1, {214, 222, 160}}});
    // far misty trunks
    for (int i = 0; i < 22; ++i) {
        // Trunks are about 46.5 apart with 10 of jitter either way, so centres stay at least 26.5
        // apart, while two halves add up to 26 at most: they never touch. The first one straddles
        // the left side and depends on its copy at P.
        double x = i * P / 22.0 + rnd.range(-10, 10), w = rnd.range(14, 26);
        Rgb c = mix({120, 160, 130}, {170, 196, 150}, rnd.uniform());
        repeated(P, [&](double dx) {
            cairo_rectangle(cr, x + dx - w / 2, 120, w, 480);
            set_rgb(cr, c);
            cairo_fill(cr);
        });
    }
    // hills: their path runs to x = P + 2 and its noise repeats at P
    hills(cr, 560, 80, 6.0 / P, 7, static_cast<int>(P), 620, {124, 164, 110});
    // Painted after the hills and before canopy, trees and bushes, so the light falls behind
    // everything near. A shaft can end up to 310 columns right of where it starts, hence the
    // period.
    light_shafts(cr, rnd, 7, 80, 620, {255, 246, 190}, 0.22, P);
    canopy(cr, rnd, 110, 60, {70, 120, 70}, {30, 50, 34}, 2.0, 16, P);
    // mid trees
    for (int i = 0; i < 5; ++i) {
        double x = 100 + i * 205 + rnd.range(-30, 30);
        double h = rnd.range(420, 520), w = rnd.range(34, 52);
        Rgb bark = mix({104, 78, 56}, {86, 70, 52}, rnd.uniform());
        // A generator for each tree, never advanced itself. Only copies of it are used up below.
        Random r2(1000 + i);
        repeated(P, [&](double dx) {
            // tree() consumes random numbers, so every copy must begin from the same state.
            // Drawing from r2 directly would give the tree at each side a different crown from its
            // other half.
            Random r3 = r2;
            tree(cr, r3, x + dx, 612, h, w, bark, {78, 132, 66}, OUTLINE_WARM, 2.2);
        });
    }
    // bushes along the far edge of the path
    for (int i = 0; i < 12; ++i) {
        double x = i * P / 12.0 + rnd.range(-20, 20);
        Random r2(2000 + i);
        // Scattered once, outside the lambda, for the same reason: the copies only shift these
        // blobs.
        std::vector<Blob> b = scatter(r2, x, 600, 60, 22, 8, 16, 30);
        repeated(P, [&](double dx) {
            // Works on a copy, as shifting b itself would add up the offsets from one call to the
            // next.
            std::vector<Blob> m = b;
            for (Blob& q : m) q.x += dx;
            clump(cr, m, {92, 146, 70}, OUTLINE_WARM, 2.0);
        });
    }
    // Comes last so that the grassy band, which starts at 602, covers the feet of trees standing
    // at 612 and the lower part of the bushes.
    forest_floor(cv, rnd, 612, {150, 116, 78}, {104, 150, 64}, P, 33);
    Image img = to_image(cv);
    // With both rows 0 no row is exempt, so black here and white on the next line are removed from
    // the whole picture.
    keep_off(img, {0, 0, 0}, 0, 0);
    keep_off(img, {255, 255, 255}, 0, 0);
    return img;
}

// A fixed scene: apart from the canopy its shapes are drawn once, with no copies at the sides.
Image paint_forest_stage() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    Random rnd(202);
    sky(cr, 0, 560, {{0, {120, 180, 200}}, {0.6, {220, 226, 170}}, {1, {236, 220, 150}}});
    glow(cr, 560, 150, 420, {255, 244, 200}, 0.6);
    // far forest: misty trunks and the tree line
    for (int i = 0; i < 18; ++i) {
        double x = i * SCREEN_W / 18.0 + rnd.range(-12, 12), w = rnd.range(12, 22);
        cairo_rectangle(cr, x - w / 2, 150, w, 420);
        set_rgb(cr, mix(Rgb{150, 186, 150}, Rgb{186, 206, 160}, rnd.uniform()));
        cairo_fill(cr);
    }
    hills(cr, 500, 110, 5.0 / SCREEN_W, 19, SCREEN_W, 600, {118, 160, 110});
    // bushes along the back of the clearing
    for (int i = 0; i < 10; ++i) {
        // Seeding by index fixes the shape of each bush. Only its place depends on the draws made
        // before it.
        Random r2(3000 + i);
        double x = i * SCREEN_W / 10.0 + rnd.range(-20, 20);
        clump(cr, scatter(r2, x, 556, 70, 18, 8, 16, 30), {92, 146, 70}, OUTLINE_WARM, 2.0);
    }
    // a small shrine at the back of the clearing
    {
        // The shrine is laid out around its centre x and the row where the meadow begins, 566. Its
        // base reaches to 568, and the meadow painted later covers the last two rows, so it sits
        // in the grass.
        double x = 540, y = 566;
        cairo_rectangle(cr, x - 60, y - 8, 120, 10);
        cel_fill(cr, {170, 160, 140}, OUTLINE_WARM, 2, 0.6, -0.5, 3);
        cairo_rectangle(cr, x - 40, y - 70, 80, 62);
        cel_fill(cr, {190, 150, 110}, OUTLINE_WARM, 2, 0.6, -0.5, 8);
        // The parts overlap on purpose: the eaves at y - 66 come over the wall top at y - 70, and
        // the upper roof starts at y - 94, over the lower one's top at y - 98. No gap can open
        // between them.
        polygon(cr, {{x - 64, y - 66}, {x + 64, y - 66}, {x + 40, y - 98}, {x - 40, y - 98}});
        cel_fill(cr, {160, 56, 48}, OUTLINE_WARM, 2, 0.6, -0.5, 8);
        polygon(cr, {{x - 46, y - 94}, {x + 46, y - 94}, {x, y - 124}});
        cel_fill(cr, {160, 56, 48}, OUTLINE_WARM, 2, 0.6, -0.5, 6);
        cairo_rectangle(cr, x - 14, y - 50, 28, 42);
        set_rgb(cr, {70, 44, 36});
        cairo_fill(cr);
        glow(cr, x, y - 30, 40, {255, 210, 120}, 0.5);
        // Each lantern is stacked from the post upward, and the parts share edges: bracket from y
        // - 34 to y - 46, lit box up to y - 58, roof up to y - 70.
        for (double lx : {x - 90, x + 90}) {  // stone lanterns
            cairo_rectangle(cr, lx - 5, y - 34, 10, 30);
            cel_fill(cr, {170, 166, 150}, OUTLINE_WARM, 1.5, 0.6, -0.5, 3);
            polygon(cr, {{lx - 14, y - 34}, {lx + 14, y - 34}, {lx + 8, y - 46}, {lx - 8, y - 46}});
            cel_fill(cr, {150, 146, 132}, OUTLINE_WARM, 1.5, 0.6, -0.5, 3);
            cairo_rectangle(cr, lx - 6, y - 58, 12, 12);
            fill_outline(cr, {255, 220, 140}, OUTLINE_WARM, 1.5);
            polygon(cr, {{lx - 14, y - 58}, {lx + 14, y - 58}, {lx, y - 70}});
            cel_fill(cr, {150, 146, 132}, OUTLINE_WARM, 1.5, 0.6, -0.5, 3);
        }
    }
    // The fade runs to 740, but the meadow drawn next hides everything from 566 down. The shafts
    // therefore still have about a quarter of their strength (1 - 566 / 740 = 0.24) where they
    // meet the ground.
    light_shafts(cr, rnd, 6, 0, 740, {255, 250, 210}, 0.2, 0);
    // meadow floor
    vertical_gradient(cr, 566, SCREEN_H, {{0, {150, 186, 92}}, {1, {90, 130, 60}}});
    cairo_rectangle(cr, 0, 566, SCREEN_W, SCREEN_H - 566);
    cairo_fill(cr);
    noise_texture(cv.surface(), 0, 566, SCREEN_W, SCREEN_H, 16, 0.14, 55, SCREEN_W);
    // a worn circle of earth where the fight happens
    ellipse(cr, 512, 718, 470, 50);
    set_rgb(cr, {170, 140, 96});
    cairo_fill(cr);
    // The rectangle encloses the ellipse, which spans 42 to 982 and 668 to 768. Covering the earth
    // hid the meadow's noise, so it gets a finer one of its own.
    noise_texture(cv.surface(), 40, 664, 990, 768, 8, 0.12, 56, SCREEN_W);
    grass_tufts(cr, rnd, 160, 570, 760, {112, 160, 70}, 0);
    for (int i = 0; i < 40; ++i) {  // flowers
        // The lower limit of 668 is the top of the worn circle (718 - 50), so no flower is centred
        // on the bare earth.
        double x = rnd.range(0, SCREEN_W), y = rnd.range(578, 668);
        Rgb c = i % 3 == 0 ? Rgb{250, 230, 120} : (i % 3 == 1 ? Rgb{240, 140, 170} : Rgb{236, 236, 250});
        star(cr, x, y, 4, 2, 5, 0);
        fill_outline(cr, c, OUTLINE_WARM, 0.8);
    }
    // big trees framing the clearing, standing in the meadow
    Random rt(77);
    // The four trees share one generator, so changing their order changes their shapes. The two at
    // 600 are drawn before the larger ones at 770, which stand in front.
    tree(cr, rt, 210, 600, 420, 40, {110, 84, 60}, {82, 140, 72}, OUTLINE_WARM, 2.2);
    tree(cr, rt, 830, 600, 440, 42, {106, 80, 58}, {80, 136, 70}, OUTLINE_WARM, 2.2);
    tree(cr, rt, 60, 770, 720, 88, {98, 74, 54}, {70, 126, 64}, OUTLINE_WARM, 2.6);
    tree(cr, rt, 966, 770, 730, 92, {92, 70, 50}, {66, 120, 60}, OUTLINE_WARM, 2.6);
    // Drawn last, at the height where the big trees' crowns are centred (770 - 720 = 50), so trees
    // and canopy merge into one roof of leaves.
    canopy(cr, rnd, 50, 50, {74, 128, 68}, {30, 50, 34}, 2.0, 12);
    return to_image(cv);
}

// ---------------------------------------------------------------- the city far layer

Image paint_city_layer() {
    // The layer has to tile sideways: what may cross a side goes through wrapped, and what does
    // not, like the sun at 700, keeps well inside.
    Canvas cv(SCREEN_W, CITY_H);
    cairo_t* cr = cv.cr();
    Random rnd(303);
    vertical_gradient(cr, 0, CITY_H, {{0, {64, 44, 104}}, {0.55, {196, 102, 112}}, {1, {252, 170, 96}}});
    cairo_paint(cr);
    // low sun and clouds
    glow(cr, 700, 150, 160, {255, 210, 140}, 0.7);
    ellipse(cr, 700, 150, 26, 26);
    set_rgb(cr, {255, 226, 160});
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        double x = i * 150 + rnd.range(0, 60), y = rnd.range(20, 80);
        Random r2(400 + i);
        std::vector<Blob> b = scatter(r2, x, y, 70, 8, 7, 8, 16);
        wrapped(SCREEN_W, [&](double dx) {
            // The circles form one path that is filled once. Filled one by one at 0.55 alpha, they
            // would show a stronger patch wherever two overlap.
            cairo_new_path(cr);
            for (const Blob& q : b) {
                // Starts each circle afresh; otherwise cairo_arc would draw a line to it from the
                // end of the circle before.
                cairo_new_sub_path(cr);
                cairo_arc(cr, q.x + dx, q.y, q.r, 0, 2 * PI);
            }
            set_rgb(cr, {236, 150, 150}, 0.55);
            cairo_fill(cr);
        });
    }
    // three rows of buildings, farthest first
    const Rgb rows[3] = {{112, 80, 128}, {80, 56, 100}, {52, 36, 72}};
    for (int row = 0; row < 3; ++row) {
        double x = 0;
        int k = 0;
        while (x < SCREEN_W) {
            double w = rnd.range(34, 80) - row * 4;
            // A building that would end within 20 columns of the right side, or past it, is cut or
            // stretched to end there. At x 960 with w 50 it would end at 1010, so w becomes 64. No
            // sliver under 20 is left over, and x reaches SCREEN_W exactly, which ends the loop.
            if (x + w > SCREEN_W - 20) w = SCREEN_W - x;  // the last one closes the tile exactly
            // Nearer rows are taller: the factor goes from 0.7 to 1.0, giving 28 to 105 in the far
            // row and 40 to 150 in the near one.
            double h = rnd.range(40, 150) * (0.7 + row * 0.15);
            double top = CITY_H - 10 - h + row * 6;
            Rgb c = rows[row];
            bool spire = rnd.uniform() < 0.18;
            // Drawn once for each building. The lambda starts a new generator from it at every
            // call, so all copies light the same windows.
            std::uint64_t wseed = rnd.next();
            auto draw = [&, x, w, top, c, spire, wseed](double dx) {
                cairo_rectangle(cr, x + dx, top, w, CITY_H - top);
                set_rgb(cr, c);
                cairo_fill(cr);
                if (spire) {
                    polygon(cr, {{x + dx + w * 0.35, top}, {x + dx + w * 0.5, top - 28}, {x + dx + w * 0.65, top}});
                    set_rgb(cr, c);
                    cairo_fill(cr);
                }
                // lit windows
                Random wr(wseed);
                // The window grid tightens toward the viewer, from steps of 9 by 7 in the far row
                // to 7 by 5 in the near one. Windows are 3 by 4, so the steps must stay larger
                // than that.
                for (double wy = top + 6; wy < CITY_H - 8; wy += 9 - row)
                    for (double wx = x + 4; wx < x + w - 4; wx += 7 - row) {
                        // Leaves a bit under half the windows dark. A dark window uses one random
                        // number and a lit one two, which is harmless to the copies because they
                        // replay the same seed.
                        if (wr.uniform() < 0.45) continue;
                        cairo_rectangle(cr, wx + dx, wy, 3, 4);
                        // Opacity grows with nearness: 0.55, 0.75, then 0.95.
                        set_rgb(cr, mix({255, 214, 120}, {255, 240, 190}, wr.uniform()), 0.55 + row * 0.2);
                        cairo_fill(cr);
                    }
            };
            wrapped(SCREEN_W, draw);
            x += w;
            ++k;
        }
    }
    // the river and its bridge
    cairo_rectangle(cr, 0, CITY_H - 14, SCREEN_W, 14);
    set_rgb(cr, {70, 48, 90});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 16) {
        // Every second glint sits 4 lower. The picture holds an even number of 16-column steps, so
        // the alternation carries on across the seam.
        cairo_rectangle(cr, x + 4, CITY_H - 10 + (x / 16 % 2) * 4, 8, 1.5);
        set_rgb(cr, {255, 200, 140}, 0.6);
        cairo_fill(cr);
    }
    Image img = to_image(cv);
    keep_off(img, {0, 0, 0}, 0, 0);
    return img;
}

// ---------------------------------------------------------------- hotel lobby (level 2)

constexpr Rgb PALM_DARK{40, 90, 50};  // the hotel palms' fronds: their outer stroke

// Everything is opaque except the window band, which is erased and then partly covered again by
// mullions, columns and palm fronds. What is still transparent at the end becomes the white key
// through which the city shows.
Image paint_hotel_level() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    Random rnd(404);
    // The band takes its place and height from the city layer's constants, so the opening and the
    // layer behind it change together.
    const double win_top = CITY_Y, win_bot = CITY_Y + CITY_H;
    // upper wall: cream plaster above wood panelling, a coffered ceiling
    vertical_gradient(cr, 0, win_top, {{0, {120, 80, 60}}, {0.16, {150, 104, 76}}, {0.17, {232, 214, 180}},
                                         {1, {210, 186, 150}}});
    cairo_rectangle(cr, 0, 0, SCREEN_W, win_top);
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 128) {  // ceiling beams
        cairo_rectangle(cr, x, 0, 20, 64);
        set_rgb(cr, {96, 62, 46});
        cairo_fill(cr);
    }
    // This rail runs from 60 to 72 and covers the beams' lower ends at 64. Chandelier rods and
    // columns start at its lower edge.
    cairo_rectangle(cr, 0, 60, SCREEN_W, 12);
    set_rgb(cr, {180, 140, 70});
    cairo_fill(cr);
    // wall sconces and chandeliers
    for (int i = 0; i < 4; ++i) {
        // Chandeliers hang at 64, 320, 576 and 832, halfway between the columns at 128, 384, 640
        // and 896.
        double x = 64 + i * 256;
        cairo_move_to(cr, x, 72);
        cairo_line_to(cr, x, 120);
        set_rgb(cr, {150, 110, 50});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        glow(cr, x, 150, 90, {255, 230, 160}, 0.5);
        for (int k = -2; k <= 2; ++k) {
            // The outer lamps sit higher, at 140, 137 and 134 from the middle outward, which gives
            // the row a shallow curve.
            ellipse(cr, x + k * 14, 140 + std::abs(k) * -3, 5, 8);
            fill_outline(cr, {255, 240, 190}, {150, 110, 50}, 1.2);
        }
        polygon(cr, {{x - 36, 146}, {x + 36, 146}, {x + 20, 160}, {x - 20, 160}});
        fill_outline(cr, {214, 170, 80}, {110, 76, 40}, 1.5);
        for (int k = -3; k <= 3; ++k) {  // crystal drops
            cairo_move_to(cr, x + k * 9, 160);
            // Crystals shorten toward the rim, from 172 in the middle to 166 at either end.
            cairo_line_to(cr, x + k * 9, 172 - std::abs(k) * 2);
        }
        set_rgb(cr, {250, 236, 210});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // wainscot above the windows
    cairo_rectangle(cr, 0, win_top - 70, SCREEN_W, 70);
    vertical_gradient(cr, win_top - 70, win_top, {{0, {130, 84, 56}}, {1, {96, 60, 42}}});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 64) {
        rounded_rect(cr, x + 8, win_top - 62, 48, 48, 4);
        set_rgb(cr, {112, 72, 50});
        cairo_fill_preserve(cr);
        set_rgb(cr, {80, 50, 36});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // the window band: clear glass, keyed pure white at the end (the city shows
    // through), bronze mullions
    cairo_save(cr);
    // Erases to transparent instead of painting white, so the edges drawn over it keep their
    // partial alpha for flatten_keyed. The surrounding save and restore bring the normal operator
    // back; left in force, it would make every later fill erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 0, win_top, SCREEN_W, win_bot - win_top);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int x = 0; x < SCREEN_W; x += 128) {
        cairo_rectangle(cr, x - 5, win_top, 10, win_bot - win_top);
        set_rgb(cr, {92, 64, 44});
        cairo_fill(cr);
        cairo_rectangle(cr, x - 2, win_top, 3, win_bot - win_top);
        set_rgb(cr, {170, 130, 80});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, win_top, SCREEN_W, 8);
    set_rgb(cr, {92, 64, 44});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, win_top + 64, SCREEN_W, 5);
    set_rgb(cr, {92, 64, 44});
    cairo_fill(cr);
    // marble columns between window bays
    for (int i = 0; i < 4; ++i) {
        // Columns stand on every second mullion and are drawn later, so their width of 44 hides
        // the bar of 10 behind them.
        double x = 128 + i * 256;
        auto draw = [&](double dx) {
            double cx = x + dx;
            cairo_rectangle(cr, cx - 22, 72, 44, win_bot - 72);
            // The shading runs from side to side of this copy, so it is built from cx. With x
            // instead, a shifted column would lose its roundness.
            cairo_pattern_t* g = cairo_pattern_create_linear(cx - 22, 0, cx + 22, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.55, 0.5);
            cairo_pattern_add_color_stop_rgb(g, 0.35, 0.95, 0.92, 0.88);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.62, 0.56);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            set_rgb(cr, {90, 70, 60});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (double y : {72.0, win_bot - 22}) {
                cairo_rectangle(cr, cx - 30, y, 60, 22);
                fill_outline(cr, {210, 168, 84}, {110, 76, 40}, 2);
            }
        };
        wrapped(SCREEN_W, draw);
    }
    // marble floor with a carpet runner
    vertical_gradient(cr, win_bot, SCREEN_H, {{0, {196, 170, 150}}, {1, {150, 120, 104}}});
    cairo_rectangle(cr, 0, win_bot, SCREEN_W, SCREEN_H - win_bot);
    cairo_fill(cr);
    for (int row = 0; row < 5; ++row) {
        // Each row ends where the next begins, and rows grow toward the viewer: the edges fall at
        // 0, 21, 56, 105, 168 and 245 below the windows, each row 14 deeper than the last. That
        // gives depth without slanted lines, which would not match at the sides.
        double y0 = win_bot + row * row * 7 + row * 14, y1 = win_bot + (row + 1) * (row + 1) * 7 + (row + 1) * 14;
        for (int col = 0; col < 16; ++col) {
            if ((row + col) % 2) continue;
            double x0 = col * 64, x1 = x0 + 64;
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            set_rgb(cr, {170, 140, 124}, 0.8);
            cairo_fill(cr);
        }
    }
    // Applied before the carpet and the reflections, which therefore stay smooth.
    noise_texture(cv.surface(), 0, static_cast<int>(win_bot), SCREEN_W, SCREEN_H, 16, 0.08, 44, SCREEN_W);
    cairo_rectangle(cr, 0, 660, SCREEN_W, 70);
    vertical_gradient(cr, 660, 730, {{0, {150, 34, 40}}, {1, {116, 24, 32}}});
    cairo_fill(cr);
    for (double y : {666.0, 722.0}) {
        cairo_rectangle(cr, 0, y, SCREEN_W, 3);
        set_rgb(cr, {220, 176, 80});
        cairo_fill(cr);
    }
    // reflections of the window band on the floor
    for (int x = 0; x < SCREEN_W; x += 128) {
        cairo_rectangle(cr, x + 10, win_bot + 4, 108, 40);
        set_rgb(cr, {255, 236, 210}, 0.18);
        cairo_fill(cr);
    }
    // potted palms by the columns
    for (int i = 0; i < 4; ++i) {
        double x = 128 + i * 256;
        wrapped(SCREEN_W, [&](double dx) {
            double cx = x + dx;
            for (int k = 0; k < 7; ++k) {
                // Seven fronds fan around straight up (-PI / 2, as y grows downward), 0.38 radians
                // apart, so the outer ones lean about 65 degrees to either side.
                double a = -PI / 2 + (k - 3) * 0.38;
                Pt base{cx, win_bot + 6};
                Pt tip{cx + std::cos(a) * 62, win_bot + 6 + std::sin(a) * 50};
                cairo_move_to(cr, base.x, base.y);
                // The curve arrives at its end from above, 20 rows higher, so the tip of each
                // frond droops.
                cairo_curve_to(cr, base.x, base.y - 30, tip.x, tip.y - 10, tip.x, tip.y + 10);
                set_rgb(cr, PALM_DARK);
                cairo_set_line_width(cr, 9);
                // One path is stroked twice, 9 wide in the dark colour and then 5 wide in the
                // light one, which leaves a dark rim of 2 on either side. Preserving the path is
                // what allows the second stroke.
                cairo_stroke_preserve(cr);
                set_rgb(cr, {76, 140, 72});
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            // The pot is drawn after the fronds to hide the point at win_bot + 6 where they all
            // meet.
            polygon(cr, {{cx - 24, win_bot}, {cx + 24, win_bot}, {cx + 16, win_bot + 42}, {cx - 16, win_bot + 42}});
            cel_fill(cr, {176, 110, 60}, OUTLINE_WARM, 2, 0.5, -0.5, 6);
        });
    }
    // The glass becomes the key. What overlaps it (the palms' fronds) is keyed
    // like a sprite: its antialiasing blends toward the fronds' own dark green,
    // so no pale fringe shows against the city, and the specks of glass left
    // between fronds are filled.
    Image img = flatten_keyed(cv, {255, 255, 255}, PALM_DARK);
    // Outside the band a pure white pixel would turn into a hole, so it is nudged. Inside it white
    // is the key and has to stay.
    keep_off(img, {255, 255, 255}, CITY_Y, CITY_Y + CITY_H);
    return img;
}

// ---------------------------------------------------------------- space (level 3)

Image paint_space_layer() {
    Canvas cv(SCREEN_W, SPACE_H);
    cairo_t* cr = cv.cr();
    Random rnd(505);
    vertical_gradient(cr, 0, SPACE_H, {{0, {12, 10, 34}}, {1, {34, 18, 56}}});
    cairo_paint(cr);
    // nebula: tileable noise tinted purple and teal
    cairo_surface_flush(cv.surface());
    {
        // The pixels are changed directly here, which cairo permits only between the flush above
        // and the mark_dirty below.
        unsigned char* data = cairo_image_surface_get_data(cv.surface());
        const int stride = cairo_image_surface_get_stride(cv.surface());
        for (int y = 0; y < SPACE_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                // One noise cell is 128 columns, and the noise repeats after SCREEN_W / 128 cells,
                // so the right side runs into the left. The same holds for the 64-column noise
                // below. Both cell sizes must divide SCREEN_W evenly for this to work.
                double n1 = fbm(x / 128.0, y / 128.0, SCREEN_W / 128, 9, 5);
                double n2 = fbm(x / 64.0, y / 64.0 + 7, SCREEN_W / 64, 13, 4);
                // Noise below 0.45 adds nothing, leaving dark gaps between the clouds. At 0.7 the
                // result is (0.7 - 0.45) * 2.2 = 0.55, which adds 60 to red, 16 to green and 66 to
                // blue.
                double a = std::clamp((n1 - 0.45) * 2.2, 0.0, 1.0);
                double b = std::clamp((n2 - 0.55) * 2.5, 0.0, 1.0);
                // Rows are addressed by the stride in bytes, which need not equal the width times
                // four. The sky painted above is opaque, so the stored channels are the plain
                // colours and need no division by alpha.
                std::uint32_t* p = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride) + x;
                int r = (*p >> 16) & 255, g = (*p >> 8) & 255, bl = *p & 255;
                r = static_cast<int>(r + a * 110 + b * 10);
                g = static_cast<int>(g + a * 30 + b * 90);
                bl = static_cast<int>(bl + a * 120 + b * 100);
                *p = 0xff000000u | (std::min(r, 255) << 16) | (std::min(g, 255) << 8) | std::min(bl, 255);
            }
        cairo_surface_mark_dirty(cv.surface());
    }
    // stars
    for (int i = 0; i < 420; ++i) {
        // Nine stars in ten are small, up to 1.2, and the rest start at 1.5. The flare test below,
        // above 1.6, therefore never picks a small one.
        double x = rnd.range(0, SCREEN_W), y = rnd.range(0, SPACE_H), r = rnd.uniform() < 0.9 ? rnd.range(0.5, 1.2) : rnd.range(1.5, 2.4);
        Rgb c = mix({200, 210, 255}, {255, 230, 200}, rnd.uniform());
        wrapped(SCREEN_W, [&](double dx) {
            ellipse(cr, x + dx, y, r, r);
            set_rgb(cr, c, rnd.range(0.6, 1.0));
            cairo_fill(cr);
            if (r > 1.6) {
                cairo_move_to(cr, x + dx - r * 3, y);
                cairo_line_to(cr, x + dx + r * 3, y);
                cairo_move_to(cr, x + dx, y - r * 3);
                cairo_line_to(cr, x + dx, y + r * 3);
                set_rgb(cr, c, 0.6);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            }
        });
    }
    // a ringed planet and a small moon
    {
        double x = 690, y = 120, r = 62;
        // Draws one half of three nested rings, so that the planet can be painted between the two
        // halves. Radii are 1.35, 1.51 and 1.67 times the planet's, and the outer rings are
        // thinner and fainter.
        auto rings = [&](double a0, double a1, double alpha) {
            for (int k = 0; k < 3; ++k) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, -0.32);
                cairo_scale(cr, 1, 0.24);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, r * (1.35 + k * 0.16), a0, a1);
                // Restored before the stroke: the path keeps its tilted, flattened shape, while
                // the pen returns to normal. Stroked under the squashed scale, the line would be
                // thin at the front and back and thick at the ends.
                cairo_restore(cr);
                set_rgb(cr, {230, 208, 176}, alpha - k * 0.2);
                cairo_set_line_width(cr, 5 - k);
                cairo_stroke(cr);
            }
        };
        glow(cr, x, y, r * 1.6, {140, 120, 255}, 0.35);
        // The half from PI to 2 * PI is the upper one, as y grows downward. Drawn before the disc,
        // it passes behind; the lower half follows after the cloud bands and passes in front.
        rings(PI, 2 * PI, 0.75);
        ellipse(cr, x, y, r, r);
        // The bright centre is shifted up and left of the disc's own, so the planet looks lit from
        // there. The moon below is lit from the same side.
        cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.78, 0.6);
        cairo_pattern_add_color_stop_rgb(g, 0.7, 0.75, 0.45, 0.42);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.16, 0.3);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int k = 0; k < 3; ++k) {  // cloud bands
            // The bands are wider than the planet, and the clip trims them to its round edge. A
            // clip can only shrink, so the restore is needed to draw outside the disc again.
            cairo_save(cr);
            ellipse(cr, x, y, r, r);
            cairo_clip(cr);
            ellipse(cr, x, y - 20 + k * 20, r * 1.1, 5);
            set_rgb(cr, {250, 210, 170}, 0.25);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        rings(0, PI, 0.95);
        ellipse(cr, 230, 60, 16, 16);
        cairo_pattern_t* m = cairo_pattern_create_radial(224, 54, 2, 230, 60, 16);
        cairo_pattern_add_color_stop_rgb(m, 0, 0.85, 0.88, 0.95);
        cairo_pattern_add_color_stop_rgb(m, 1, 0.3, 0.32, 0.45);
        cairo_set_source(cr, m);
        cairo_fill(cr);
        cairo_pattern_destroy(m);
    }
    Image img = to_image(cv);
    avoid_colour(img, {123, 123, 123});
    return img;
}

// Uses the hotel's method with the space layer's band: paint the wall, erase openings, draw over
// them, then key what is left transparent.
Image paint_space_level() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    const double v_top = SPACE_Y, v_bot = SPACE_Y + SPACE_H;
    const Rgb hull{92, 102, 120}, hull_dark{56, 62, 78}, line{24, 28, 38};
    // bulkhead panels
    vertical_gradient(cr, 0, v_top, {{0, {50, 56, 72}}, {1, {104, 114, 134}}});
    cairo_rectangle(cr, 0, 0, SCREEN_W, v_top);
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 128)
        for (int y = 0; y < 2; ++y) {
            double py = 40 + y * 150;
            rounded_rect(cr, x + 8, py, 112, 130, 6);
            vertical_gradient(cr, py, py + 130, {{0, shade(hull, 1.1)}, {1, hull_dark}});
            cairo_fill_preserve(cr);
            set_rgb(cr, line);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Rivets sit 8 in from each corner of the panel, which spans x + 8 to x + 120 and is
            // 130 high.
            for (double rx : {16.0, 112.0})
                for (double ry : {8.0, 122.0}) {
                    ellipse(cr, x + rx, py + ry, 2.2, 2.2);
                    set_rgb(cr, {170, 180, 196});
                    cairo_fill(cr);
                }
        }
    // a pipe run and warning lights
    cairo_rectangle(cr, 0, 14, SCREEN_W, 18);
    vertical_gradient(cr, 14, 32, {{0, {160, 150, 120}}, {0.5, {220, 210, 170}}, {1, {110, 100, 80}}});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 128) {
        cairo_rectangle(cr, x + 60, 10, 10, 26);
        set_rgb(cr, {80, 74, 64});
        cairo_fill(cr);
        glow(cr, x + 64, 340, 24, {255, 80, 60}, 0.7);
        ellipse(cr, x + 64, 340, 5, 5);
        set_rgb(cr, {255, 150, 120});
        cairo_fill(cr);
    }
    // the viewport band: clear where space shows (keyed pure white at the end),
    // framed by struts
    cairo_rectangle(cr, 0, v_top, SCREEN_W, v_bot - v_top);
    set_rgb(cr, {70, 78, 96});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 256) {
        rounded_rect(cr, x + 14, v_top + 10, 228, v_bot - v_top - 20, 34);
        cairo_save(cr);
        // Only the operator is undone by the restore. The path is not part of cairo's saved state,
        // so the preserved opening is still there for the outline stroked next.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        set_rgb(cr, line);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        rounded_rect(cr, x + 8, v_top + 4, 240, v_bot - v_top - 8, 40);
        set_rgb(cr, {150, 160, 178});
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // a cross strut through the middle of each viewport
        cairo_rectangle(cr, x + 124, v_top + 10, 8, v_bot - v_top - 20);
        set_rgb(cr, {70, 78, 96});
        cairo_fill_preserve(cr);
        set_rgb(cr, line);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // deck plating
    vertical_gradient(cr, v_bot, SCREEN_H, {{0, {120, 128, 144}}, {1, {62, 66, 80}}});
    cairo_rectangle(cr, 0, v_bot, SCREEN_W, SCREEN_H - v_bot);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, v_bot, SCREEN_W, 14);
    set_rgb(cr, {230, 190, 50});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 32) {  // hazard stripes
        // Top and bottom edges are both 16 wide and 14 apart sideways, so the stripes slant evenly
        // with yellow gaps of 16. The last one starts at 992 and ends at 1022, inside the picture.
        polygon(cr, {{static_cast<double>(x), v_bot}, {x + 16.0, v_bot}, {x + 30.0, v_bot + 14}, {x + 14.0, v_bot + 14}});
        set_rgb(cr, {40, 40, 48});
        cairo_fill(cr);
    }
    for (int row = 0; row < 6; ++row) {
        // Deck seams spread toward the viewer, at 0, 18, 48, 90, 144 and 210 below the hazard
        // strip, each gap 12 more than the one before.
        double y = v_bot + 14 + row * (12 + row * 6);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, SCREEN_W, y);
        set_rgb(cr, {50, 54, 66});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int x = 0; x < SCREEN_W; x += 64) {
        cairo_move_to(cr, x, v_bot + 14);
        cairo_line_to(cr, x, SCREEN_H);
        set_rgb(cr, {50, 54, 66});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    noise_texture(cv.surface(), 0, static_cast<int>(v_bot + 14), SCREEN_W, SCREEN_H, 8, 0.06, 66, SCREEN_W);
    for (int x = 32; x < SCREEN_W; x += 128) {  // floor lights
        ellipse(cr, x, v_bot + 30, 14, 4);
        set_rgb(cr, {120, 230, 255});
        cairo_fill(cr);
        // the first light's glow reaches past the left edge: it goes on at the right
        wrapped(SCREEN_W, [&](double dx) { glow(cr, x + dx, v_bot + 30, 40, {120, 230, 255}, 0.3); });
    }
    // The viewports become the key; the rims' antialiasing blends toward their
    // own dark line, so no pale fringe rings the view of space.
    Image img = flatten_keyed(cv, {255, 255, 255}, line);
    // Works by whole rows, so the frames and struts between the viewports are exempt as well.
    // Colours painted there must not be pure white, or they would be see-through.
    keep_off(img, {255, 255, 255}, SPACE_Y, SPACE_Y + SPACE_H);
    return img;
}

// ---------------------------------------------------------------- temple stage

namespace {

// The outline climbs the left side, meets the tip and comes down the right. Half the width is 1 at
// the foot and 0.1 at t = 1, so a tower 170 wide narrows from 85 to 8.5, and the last tenth of the
// height is the finial.
void prang(cairo_t* cr, double x, double base, double width, double height, Rgb stone, Rgb line) {
    // a temple tower shaped like a lotus bud: a swelling silhouette banded by
    // its tiers, with a finial on top
    auto half = [&](double t) { return width / 2 * (1.0 - 0.12 * t - 0.78 * std::pow(t, 2.2)) * (1 + 0.06 * std::sin(t * PI)); };
    const int steps = 24;
    std::vector<Pt> pts;
    for (int k = 0; k <= steps; ++k) {
        double t = static_cast<double>(k) / steps;
        pts.push_back({x - half(t), base - height * 0.9 * t});
    }
    pts.push_back({x, base - height});
    // Walked from the top down, so the outline continues from the tip. In the other direction the
    // polygon would cross itself.
    for (int k = steps; k >= 0; --k) {
        double t = static_cast<double>(k) / steps;
        pts.push_back({x + half(t), base - height * 0.9 * t});
    }
    polygon(cr, pts);
    cel_fill(cr, stone, line, 1.8, 0.9, 0, width * 0.1);
    // The tier bands below are drawn twice the tower's width and rely on this clip to end at the
    // curved sides.
    cairo_save(cr);
    polygon(cr, pts);
    cairo_clip(cr);
    const int tiers = 7;
    for (int k = 1; k <= tiers; ++k) {
        // Dividing by tiers + 1 keeps bands off the foot and the shoulder. A tower 360 high gets
        // one every 40.5.
        double t = static_cast<double>(k) / (tiers + 1);
        double y = base - height * 0.9 * t;
        cairo_rectangle(cr, x - width, y - 3, width * 2, 4);
        set_rgb(cr, shade(stone, 0.62));
        cairo_fill(cr);
        cairo_rectangle(cr, x - width, y + 1, width * 2, 2);
        set_rgb(cr, shade(stone, 1.12));
        cairo_fill(cr);
        // niches with carved figures
        double w = half(t);
        for (int n = -1; n <= 1; ++n) {
            // Niches are placed and sized by the half width at their tier, so they close up as the
            // tower narrows.
            double nx = x + n * w * 0.5;
            double nh = height * 0.9 / (tiers + 1) * 0.55;
            rounded_rect(cr, nx - w * 0.09, y + 4, w * 0.18, nh, w * 0.09);
            set_rgb(cr, shade(stone, 0.5));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // the door at the foot of the tower
    rounded_rect(cr, x - width * 0.12, base - height * 0.12, width * 0.24, height * 0.12 + 2, width * 0.1);
    fill_outline(cr, shade(stone, 0.35), line, 1.5);
}

}  // namespace

Image paint_temple_stage() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    Random rnd(606);
    const Rgb line{40, 22, 36};
    sky(cr, 0, 440, {{0, {52, 36, 88}}, {0.45, {170, 80, 110}}, {0.8, {250, 150, 90}}, {1, {255, 200, 120}}});
    glow(cr, 512, 330, 360, {255, 200, 120}, 0.6);
    ellipse(cr, 512, 330, 60, 60);
    set_rgb(cr, {255, 214, 140});
    cairo_fill(cr);
    // jungle behind the temple
    hills(cr, 400, 90, 7.0 / SCREEN_W, 31, SCREEN_W, 460, {92, 58, 96});
    hills(cr, 430, 60, 11.0 / SCREEN_W, 37, SCREEN_W, 470, {70, 44, 80});
    // temple towers, far ones first
    const Rgb stone{160, 110, 100};
    // Pairs mirror around 512 (150 and 874, 310 and 714), and the farther ones are smaller and
    // darker. Their feet at 430 and 440 are covered by the colonnade, which starts at 414.
    prang(cr, 150, 430, 90, 190, shade(stone, 0.75), line);
    prang(cr, 874, 430, 90, 190, shade(stone, 0.75), line);
    prang(cr, 310, 440, 120, 260, shade(stone, 0.88), line);
    prang(cr, 714, 440, 120, 260, shade(stone, 0.88), line);
    prang(cr, 512, 440, 170, 360, stone, line);
    // a colonnade behind the raised stage where the dancers perform
    cairo_rectangle(cr, 0, 420, SCREEN_W, 100);
    vertical_gradient(cr, 420, 520, {{0, {120, 78, 80}}, {1, {84, 52, 62}}});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 64) {
        rounded_rect(cr, x + 14, 440, 36, 80, 18);
        set_rgb(cr, {52, 30, 44});
        cairo_fill(cr);
        cairo_rectangle(cr, x - 7, 426, 14, 94);
        cel_fill(cr, {176, 124, 108}, line, 1.5, 0.8, 0, 4);
    }
    // Laid over the pillars' tops, which begin at 426, just above its lower edge.
    cairo_rectangle(cr, 0, 414, SCREEN_W, 14);
    fill_outline(cr, {196, 146, 120}, line, 1.5);
    // the stage floor, then its carved face down to the courtyard
    polygon(cr, {{0, 516}, {static_cast<double>(SCREEN_W), 516}, {static_cast<double>(SCREEN_W), 534}, {0, 534}});
    vertical_gradient(cr, 516, 534, {{0, {204, 154, 126}}, {1, {184, 134, 110}}});
    cairo_fill_preserve(cr);
    set_rgb(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 534, SCREEN_W, 28);
    vertical_gradient(cr, 534, 562, {{0, {150, 100, 88}}, {1, {112, 74, 70}}});
    cairo_fill(cr);
    for (int x = 0; x < SCREEN_W; x += 48) {
        ellipse(cr, x + 24, 548, 14, 7);
        set_rgb(cr, {128, 84, 78});
        cairo_fill_preserve(cr);
        set_rgb(cr, {96, 62, 60});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, 562);
    cairo_line_to(cr, SCREEN_W, 562);
    set_rgb(cr, line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // courtyard floor of stone slabs
    vertical_gradient(cr, 563, SCREEN_H, {{0, {150, 104, 92}}, {0.5, {176, 126, 104}}, {1, {120, 80, 70}}});
    cairo_rectangle(cr, 0, 563, SCREEN_W, SCREEN_H - 563);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // Slab joints spread toward the viewer, at 0, 14.5, 38, 70.5 and so on below 563. These
        // lines and the slanted ones after them gather in one path, stroked once.
        double y = 563 + i * i * 4.5 + i * 10;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, SCREEN_W, y);
    }
    for (int i = -12; i <= 12; ++i) {
        // The joints fan out from the middle, 46 apart at the back and 120 at the front. Twelve to
        // each side reach 552 from the centre at the back, past both sides of the picture.
        cairo_move_to(cr, 512 + i * 46, 563);
        cairo_line_to(cr, 512 + i * 120, SCREEN_H);
    }
    set_rgb(cr, {100, 66, 62});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    noise_texture(cv.surface(), 0, 563, SCREEN_W, SCREEN_H, 16, 0.12, 71, SCREEN_W);
    // warm light on the floor around the braziers that burn beside the
    // levitating monks (they are drawn over this picture at x 75 + 175 k, y 550)
    const Pt brazier = monk_brazier_foot();
    for (int k = 0; k < 5; ++k) {
        // The offset comes from the sprite code, so the light follows the brazier if that drawing
        // changes. The start of 75, the step of 175 and the row 550 are repeated here by hand and
        // must match where the monks are placed.
        const double x = 75 + 175 * k + brazier.x;
        glow(cr, x, 550 + brazier.y, 60, {255, 170, 80}, 0.26);
        glow(cr, x, 548, 46, {255, 190, 110}, 0.22);  // on the carved face behind
    }
    // jungle leaves framing the top corners
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? SCREEN_W + 20 : -20;
        for (int k = 0; k < 7; ++k) {
            // The right side mirrors the left: angles run from 0.1 to 1.42 radians below the
            // horizontal, measured inward. The first leaf on the left ends near x 129, and its
            // twin near 895.
            double a = (side ? PI : 0) + (side ? -1 : 1) * (0.1 + k * 0.22);
            double len = 150 + k * 10;
            Pt tip{x0 + std::cos(a) * len, 20 + k * 26 + std::sin(a) * len * 0.4};
            Pt mid = lerp({x0, 10.0 + k * 22}, tip, 0.5);
            Pt n{-(tip.y - mid.y), tip.x - mid.x};
            double nl = length(n);
            // Scales the perpendicular to 22, so each leaf is about 44 across whatever its length.
            // The length is never 0, as leaves are at least 150 long.
            n = n * (22 / nl);
            smooth_closed(cr, {{x0, 10.0 + k * 22}, mid + n, tip, mid - n});
            cel_fill(cr, mix({40, 90, 60}, {70, 120, 70}, k / 7.0), {24, 40, 30}, 2, 0, -1, 6);
        }
    }
    // Last, so it darkens the corner leaves along with the rest.
    vignette(cr, SCREEN_W, SCREEN_H, 0.35);
    return to_image(cv);
}

// ---------------------------------------------------------------- island stage

namespace {

// The lean grows with the square of the height, so the trunk leaves the ground upright and bends
// more toward the top. Fronds and nuts hang from where the last segment ends.
void palm(cairo_t* cr, double x, double ground, double height, double lean, Rgb line) {
    // a curved segmented trunk and a crown of fronds
    const int segs = 12;
    Pt prev{x, ground};
    Pt top{};
    for (int i = 1; i <= segs; ++i) {
        double t = static_cast<double>(i) / segs;
        Pt p{x + lean * t * t * height * 0.5, ground - height * t};
        // Segments taper from 13 to 8 and share end points, each covering the end of the one
        // below. The alternating shade in the next line makes the trunk look ringed.
        capsule(cr, prev, p, 13 - t * 5, 13 - t * 5);
        cel_fill(cr, shade({170, 130, 86}, 0.9 + 0.1 * (i % 2)), line, 1.6, 0.7, 0, 3);
        prev = p;
        top = p;
    }
    for (int k = 0; k < 8; ++k) {
        // Eight fronds spread evenly around straight up, about 84 degrees to either side, and the
        // whole fan tilts a little with the trunk.
        double a = -PI / 2 + (k - 3.5) * 0.42 + lean * 0.2;
        double len = 120 + (k % 3) * 15;
        Pt tip{top.x + std::cos(a) * len, top.y + std::sin(a) * len * 0.6 + 40};
        Pt mid = lerp(top, tip, 0.5) + Pt{0, -28};
        std::vector<Pt> leaf;
        for (int s = 0; s <= 8; ++s) {
            double t = s / 8.0;
            // A quadratic curve built from nested lerps, with mid as its control point. The curve
            // does not pass through mid: raising it by 28 lifts the middle of the frond by 14.
            Pt p = lerp(lerp(top, mid, t), lerp(mid, tip, t), t);
            leaf.push_back(p + Pt{0, -9 * std::sin(t * PI)});
        }
        // Returns along the same curve, offset downward. The sine makes the leaf 18 deep in the
        // middle and brings both edges together at the ends, so the polygon closes in points.
        for (int s = 8; s >= 0; --s) {
            double t = s / 8.0;
            Pt p = lerp(lerp(top, mid, t), lerp(mid, tip, t), t);
            leaf.push_back(p + Pt{0, 9 * std::sin(t * PI)});
        }
        polygon(cr, leaf);
        cel_fill(cr, mix({50, 140, 70}, {90, 170, 80}, k / 8.0), line, 1.6, 0, -1, 4);
    }
    for (int k = 0; k < 3; ++k) {
        ellipse(cr, top.x - 8 + k * 8, top.y + 10, 7, 7);
        cel_fill(cr, {110, 80, 50}, line, 1.4, 0.5, -0.5, 2);
    }
}

}  // namespace

Image paint_island_stage() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    Random rnd(707);
    const Rgb line{30, 50, 70};
    sky(cr, 0, 300, {{0, {70, 150, 226}}, {1, {190, 226, 246}}});
    glow(cr, 820, 90, 180, {255, 250, 220}, 0.7);
    ellipse(cr, 820, 90, 34, 34);
    set_rgb(cr, {255, 250, 226});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {  // clouds
        // Cloud shapes come from seeds of their own and places from i alone, so they stay put when
        // other draws from rnd change.
        Random r2(800 + i);
        double x = 80 + i * 210, y = 60 + (i % 2) * 60;
        clump(cr, scatter(r2, x, y, 70, 16, 9, 14, 26), {250, 250, 252}, {150, 180, 210}, 1.5, 0.25);
    }
    // sea
    vertical_gradient(cr, 300, 500, {{0, {40, 110, 170}}, {0.6, {40, 160, 190}}, {1, {80, 200, 200}}});
    cairo_rectangle(cr, 0, 300, SCREEN_W, 200);
    cairo_fill(cr);
    for (int i = 0; i < 160; ++i) {  // glints
        // Glints lengthen toward the viewer: the factor is 0.12 at y 304 near the horizon and 1.05
        // at 490 by the shore.
        double x = rnd.range(0, SCREEN_W), y = rnd.range(304, 490), w = rnd.range(6, 24) * (y - 280) / 200;
        cairo_rectangle(cr, x, y, w, 1.5);
        set_rgb(cr, {230, 250, 255}, 0.55);
        cairo_fill(cr);
    }
    // a distant island and a sail
    ellipse(cr, 240, 302, 120, 16);
    set_rgb(cr, {70, 120, 110});
    cairo_fill(cr);
    polygon(cr, {{610, 296}, {640, 296}, {626, 256}});
    fill_outline(cr, {250, 246, 236}, line, 1.2);
    cairo_rectangle(cr, 606, 296, 40, 5);
    set_rgb(cr, {150, 80, 60});
    cairo_fill(cr);
    // wet sand under the surf line, then dry sand
    vertical_gradient(cr, 490, 570, {{0, {150, 170, 150}}, {1, {214, 190, 140}}});
    cairo_rectangle(cr, 0, 490, SCREEN_W, 80);
    cairo_fill(cr);
    // Starts 10 above the end of the wet sand and covers that overlap, so no gap can show between
    // the two.
    vertical_gradient(cr, 560, SCREEN_H, {{0, {236, 212, 160}}, {1, {214, 180, 124}}});
    cairo_rectangle(cr, 0, 560, SCREEN_W, SCREEN_H - 560);
    cairo_fill(cr);
    // One pass over wet and dry sand together, so the grain runs on across their border.
    noise_texture(cv.surface(), 0, 490, SCREEN_W, SCREEN_H, 8, 0.08, 77, SCREEN_W);
    for (int i = 0; i < 30; ++i) {  // shells and pebbles
        double x = rnd.range(0, SCREEN_W), y = rnd.range(580, 760);
        ellipse(cr, x, y, rnd.range(2, 5), rnd.range(1.5, 3));
        set_rgb(cr, mix({250, 230, 220}, {200, 150, 130}, rnd.uniform()));
        cairo_fill(cr);
    }
    // a beach umbrella behind the sunbathers, its canopy on the dry sand below
    // the surf, small and far up the beach, out of the fighters' way
    {
        // The hub of the umbrella is at x, y. The pole goes first, so the canopy covers its top.
        const double x = 930, y = 612, r = 58;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 12, y + 72);
        set_rgb(cr, {240, 240, 236});
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            // Six wedges of 30 degrees, from PI to 2 * PI, make the upper half of a disc. Starting
            // each path at the hub lets the arc and the closing line form the wedge's straight
            // sides.
            double a0 = PI + k * PI / 6, a1 = a0 + PI / 6;
            cairo_move_to(cr, x, y);
            cairo_arc(cr, x, y, r, a0, a1);
            cairo_close_path(cr);
            set_rgb(cr, k % 2 ? Rgb{236, 70, 70} : Rgb{250, 240, 230});
            cairo_fill_preserve(cr);
            set_rgb(cr, line);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // the palms grow just outside the picture and lean in, so their trunks stay clear of the surf
    palm(cr, -60, 600, 420, 0.6, line);
    // A negative lean bends this palm to the left. Its crown ends up at 1084 - 0.7 * 440 / 2 =
    // 930, and that of the other at -60 + 0.6 * 420 / 2 = 66, both inside the picture.
    palm(cr, 1084, 620, 440, -0.7, line);
    vignette(cr, SCREEN_W, SCREEN_H, 0.2);
    return to_image(cv);
}

}  // namespace art
