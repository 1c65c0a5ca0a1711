#include "pictures.h"

#include <cmath>

#include "characters.h"
#include "joins.h"
#include "paint.h"
#include "scenery.h"
#include "screens.h"
#include "ui.h"

namespace art {

namespace {

// A stage's thumbnail for the stage-select screen: frame 0 dimmed, frame 1
// bright inside a brass frame. Keyed black, so no pure black is used.
void stage_thumbnails(Output& out, const std::string& name, const Image& stage, const std::string& label) {
    const int w = 260, h = 200;
    Image small = scaled(stage, w - 20, 150);
    std::vector<Image> frames;
    for (int selected = 0; selected < 2; ++selected) {
        Canvas cv(w, h);
        cairo_t* cr = cv.cr();
        rounded_rect(cr, 2, 2, w - 4, h - 4, 12);
        set_rgb(cr, selected ? palette::BRASS : Rgb{70, 56, 60});
        cairo_fill(cr);
        rounded_rect(cr, 6, 6, w - 12, h - 12, 9);
        set_rgb(cr, selected ? palette::BRASS_DARK : Rgb{40, 32, 38});
        cairo_fill(cr);
        paint_image(cr, small, 10, 10);
        cairo_rectangle(cr, 10, 10, w - 20, 150);
        set_rgb(cr, palette::INK);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // the name plate under the picture
        rounded_rect(cr, 10, 164, w - 20, 28, 6);
        set_rgb(cr, selected ? palette::PLUM : Rgb{44, 30, 44});
        cairo_fill(cr);
        set_font(cr, Font::SansBold, 19);
        cairo_new_path(cr);
        text_path_in_box(cr, label, 10, 164, w - 20, 28);
        set_rgb(cr, selected ? palette::BRASS_LIGHT : Rgb{150, 130, 120});
        cairo_fill(cr);
        if (!selected) {  // dim everything
            cairo_rectangle(cr, 0, 0, w, h);
            set_rgb(cr, {20, 12, 22}, 0.5);
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        frames.push_back(flatten_keyed(cv, {0, 0, 0}, selected ? palette::BRASS : Rgb{70, 56, 60}));
    }
    SpriteSetFiles set;
    set.bitmap_list = name + "_select_bitmaps.txt";
    set.animation_file = name + "_select_animation_format.txt";
    set.art_dir = "art/" + name + "_select";
    set.frames = frames;
    // "selected" restarts on every tick, so each animation is one entry.
    set.animations = {{"selected", {1}, 100}, {"not_selected", {0}, 100}};
    out.sprite_set(set);
}

// A level's background, which the level draws side by side with itself as it
// scrolls: written, and failed when its copies would show a seam.
void level_picture(Output& out, const std::string& name, const Image& img) {
    out.picture(name, img);
    const std::string fault = join_fault(img);
    if (!fault.empty()) out.fail(name + " does not repeat cleanly: " + fault);
}

void far_layer(Output& out, const std::string& name, const std::string& anim_file, const Image& img, Rgb key,
               bool keyed) {
    SpriteSetFiles set;
    set.bitmap_list = name + "_bitmaps.txt";
    set.animation_file = anim_file;
    set.art_dir = "art/" + name;
    set.frames = {img};
    set.key = key;
    set.keyed = keyed;
    set.animations = {{"scroll", {0}, 1000}};
    out.sprite_set(set);
}

// The frames of the two health bars, painted into a stage picture where the
// fight draws the bars (left 43 and 680, top 26, bottom 40, as long as the
// bar's art at full health): a brass rim round a dark trough, so an emptied
// bar still shows where it stood. Nothing of it reaches into the bars.
Image with_hud_frames(const Image& stage) {
    constexpr int BAR_W = 300, TOP = 26, BOTTOM = 40;
    Canvas cv(stage.w, stage.h);
    cairo_t* cr = cv.cr();
    paint_image(cr, stage, 0, 0);
    for (int left : {43, 680}) {
        const double x0 = left - 7, y0 = TOP - 7, x1 = left + 1 + BAR_W + 7, y1 = BOTTOM + 7;
        // a soft shadow under the plate
        rounded_rect(cr, x0 + 2, y0 + 3, x1 - x0, y1 - y0, 7);
        set_rgb(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
        rounded_rect(cr, x0, y0, x1 - x0, y1 - y0, 7);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
        const Rgb top = palette::BRASS_LIGHT, bottom = palette::BRASS_DARK;
        cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        set_rgb(cr, palette::INK);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // the trough the bar fills, a pixel round it
        cairo_rectangle(cr, left - 2, TOP - 2, BAR_W + 5, BOTTOM - TOP + 4);
        set_rgb(cr, palette::INK);
        cairo_fill(cr);
        cairo_rectangle(cr, left - 1, TOP - 1, BAR_W + 3, BOTTOM - TOP + 2);
        set_rgb(cr, {52, 26, 40});
        cairo_fill(cr);
        // rivets at the plate's ends
        for (double rx : {x0 + 3.5, x1 - 3.5}) {
            cairo_arc(cr, rx, (y0 + y1) / 2, 2.0, 0, 2 * PI);
            set_rgb(cr, palette::BRASS_LIGHT);
            cairo_fill(cr);
        }
    }
    return to_image(cv);
}

}  // namespace

void add_picture_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    tasks.push_back([](Output& out) {
        Image img = paint_temple_stage();
        out.picture("art/angkor.bmp", with_hud_frames(img));
        stage_thumbnails(out, "angkor", img, "TEMPLE");
    });
    tasks.push_back([](Output& out) {
        Image img = paint_island_stage();
        out.picture("art/island.bmp", with_hud_frames(img));
        stage_thumbnails(out, "island", img, "ISLAND");
    });
    tasks.push_back([](Output& out) {
        Image img = paint_forest_stage();
        out.picture("art/forest.bmp", with_hud_frames(img));
        stage_thumbnails(out, "forest", img, "FOREST");
    });
    tasks.push_back([](Output& out) { level_picture(out, "art/forest2.bmp", paint_forest_level()); });
    tasks.push_back([](Output& out) { level_picture(out, "art/hotel.bmp", paint_hotel_level()); });
    tasks.push_back([](Output& out) { level_picture(out, "art/space.bmp", paint_space_level()); });
    tasks.push_back([](Output& out) {
        far_layer(out, "scroll_city", "scroll_city_animation.txt", paint_city_layer(), {0, 0, 0}, false);
    });
    tasks.push_back([](Output& out) {
        far_layer(out, "scroll_space", "scroll_space_animations.txt", paint_space_layer(), {123, 123, 123}, true);
    });
    add_screen_tasks(tasks);
}

}  // namespace art
