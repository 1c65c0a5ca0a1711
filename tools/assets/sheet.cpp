/*
 * Draws one contact-sheet PNG of the sprite sets an Output has written, for checking by eye. It
 * reads the bitmap lists, animation files and hit files back from disk, so the picture shows what
 * was stored. The work runs in three passes: build a block of rows per set while measuring it,
 * place the blocks in columns, then paint. The measuring and painting passes must use the same
 * scale and spacing, or rows drift out of their blocks.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "text.h"

namespace art {

namespace {

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

struct SheetAnim {
    std::string name;
    std::vector<int> frames;
    int delay = 0;
};

// A record is four lines: name, a line not used here, comma-separated frame numbers, delay. The
// first line of the file is skipped.
std::vector<SheetAnim> read_animations(const std::string& path) {
    std::vector<std::string> lines = lines_of(path);
    std::vector<SheetAnim> anims;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A record starts only at a line beginning with a lowercase letter that has three more
        // lines after it; other lines are stepped over one at a time.
        if (l.empty() || l[0] < 'a' || l[0] > 'z' || i + 3 >= lines.size() + 0) continue;
        SheetAnim a;
        a.name = l;
        std::stringstream list(lines[i + 2]);
        std::string item;
        while (std::getline(list, item, ','))
            if (!item.empty()) a.frames.push_back(std::atoi(item.c_str()));
        a.delay = std::atoi(lines[i + 3].c_str());
        anims.push_back(a);
        // Together with the loop's ++i this moves past all four lines of the record.
        i += 3;
    }
    return anims;
}

// The 52 values are 13 boxes of four numbers. Values absent from the file, or a file that can't be
// opened, leave zeros.
std::array<int, 52> read_hits(const std::string& path) {
    std::array<int, 52> v{};
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string item;
    int k = 0;
    while (k < 52 && std::getline(ss, item, ',')) v[k++] = std::atoi(item.c_str());
    return v;
}

// Which box the review overlay shows on an animation, and on which entries.
struct Overlay {
    // Index of the box in the hits array; -1 draws none.
    int box = -1;
    // Draws the box on the animation's final entry alone, and in red instead of green.
    bool last_only = false;
};
// Names outside the table get the default Overlay, so they show no box. Indexes must stay within 0
// to 12 to fit the 52 hit values.
Overlay overlay_for(const std::string& anim) {
    static const std::map<std::string, Overlay> table = {
        {"stand", {0, false}},       {"walk", {2, false}},         {"crouch", {5, false}},
        {"jump1", {4, false}},       {"l_punch", {7, true}},       {"h_punch", {6, true}},
        {"high_kick", {8, true}},    {"crouch_punch", {9, true}},  {"crouch_kick", {10, true}},
        {"jump_kick", {11, true}},   {"jump_punch", {12, true}},   {"advfall", {5, true}}};
    auto it = table.find(anim);
    return it == table.end() ? Overlay{} : it->second;
}

// Replaces key-coloured pixels with an 8-pixel checkerboard so transparent areas stand out. It
// needs the exact key colour, so it has to run before any scaling.
Image checkered(const Image& frame, const WrittenSet& set) {
    Image out = frame;
    if (!set.keyed) return out;
    const std::uint32_t key = pack(set.key);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            if (out.at(x, y) == key) out.at(x, y) = ((x / 8 + y / 8) % 2) ? pack({196, 196, 204}) : pack({226, 226, 232});
    return out;
}

struct Row {
    // Points into the sets vector in write_sheet, which must outlive the rows and not be resized.
    const WrittenSet* set = nullptr;
    std::string label;
    std::vector<int> frames;  // frame numbers to show
    std::array<int, 52> hits{};
    Overlay overlay;
    bool header = false;
};

}  // namespace

// Returns false if a bitmap can't be read, a set has no bitmaps or the PNG can't be written. The
// first two are found before anything is drawn.
bool write_sheet(const Output& out, const std::string& png_file) {
    const std::string dir = out.dir();
    const std::vector<WrittenSet> sets = out.written_sets();
    std::map<std::string, std::vector<Image>> frames;  // by bitmap list
    const double label_w = 230;
    // Fits a frame into 340x120 without ever enlarging it: a frame 170 wide and 240 high gets
    // min(1, 0.5, 2) = 0.5.
    auto scale_of = [](const Image& f) { return std::min({1.0, 120.0 / f.h, 340.0 / f.w}); };
    // One block per set: its header and its rows, laid out in columns.
    struct Block {
        std::vector<Row> rows;
        double w = 0, h = 0, x = 0, y = 0;
    };
    std::vector<Block> blocks;
    for (const WrittenSet& s : sets) {
        std::vector<std::string> list = lines_of(dir + "/" + s.bitmap_list);
        std::vector<Image>& imgs = frames[s.bitmap_list];
        for (size_t i = 1; i < list.size(); ++i) {
            Image img;
            if (!read_bmp(dir + "/" + list[i], img)) return false;
            imgs.push_back(img);
        }
        if (imgs.empty()) return false;
        Block block;
        std::array<int, 52> hits{};
        if (!s.hits_file.empty()) hits = read_hits(dir + "/" + s.hits_file);
        Row h;
        h.set = &s;
        h.header = true;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s   %d frames of %dx%d%s   key (%d,%d,%d)%s%s", s.bitmap_list.c_str(),
                      static_cast<int>(imgs.size()), imgs[0].w, imgs[0].h, s.turns ? " (half mirrored)" : "", s.key.r,
                      s.key.g, s.key.b, s.hits_file.empty() ? "" : "   hits: ", s.hits_file.c_str());
        h.label = buf;
        block.rows.push_back(h);
        block.h += 34;
        block.w = 700;
        const double sc = scale_of(imgs[0]);
        // Grows the block by the space the painting loop will use: 6 pixels after each frame and
        // 22 below each row for the frame number. The first image stands for the size of the whole
        // set.
        auto add_row = [&](Row r) {
            block.w = std::max(block.w, label_w + (imgs[0].w * sc + 6) * r.frames.size() + 20);
            block.h += imgs[0].h * sc + 22;
            block.rows.push_back(r);
        };
        for (const SheetAnim& a : read_animations(dir + "/" + s.animation_file)) {
            Row r;
            r.set = &s;
            std::snprintf(buf, sizeof buf, "%s  %dx %d ms", a.name.c_str(), static_cast<int>(a.frames.size()), a.delay);
            r.label = buf;
            r.frames = a.frames;
            r.hits = hits;
            r.overlay = s.hits_file.empty() ? Overlay{} : overlay_for(a.name);
            add_row(r);
        }
        if (s.turns) {  // the mirrored half, once, for checking
            Row r;
            r.set = &s;
            r.label = "mirrored half";
            // Starts at the middle of the list and stops after 12 frames: with 40 images it shows
            // 20 to 31.
            for (size_t i = imgs.size() / 2; i < imgs.size() && r.frames.size() < 12; ++i)
                r.frames.push_back(static_cast<int>(i));
            add_row(r);
        }
        block.h += 16;
        blocks.push_back(block);
    }
    // Columns of about 5000 pixels.
    double col_h = 5000, x = 0, y = 60, col_w = 0, width = 0, height = 0;
    // A column is at least as tall as the tallest block, so no block has to be split.
    for (const Block& b : blocks) col_h = std::max(col_h, b.h);
    for (Block& b : blocks) {
        // With blocks 3000 and 2500 high, the second would end at 5560, past 5060, so it opens a
        // new column.
        if (y + b.h > col_h + 60 && y > 60) {
            x += col_w + 30;
            y = 60;
            col_w = 0;
        }
        b.x = x;
        b.y = y;
        y += b.h;
        col_w = std::max(col_w, b.w);
        width = std::max(width, x + col_w);
        height = std::max(height, y);
    }
    // Each side is capped at 16000 pixels; whatever lies beyond is cut off.
    Canvas canvas(static_cast<int>(std::min(width + 20, 16000.0)), static_cast<int>(std::min(height + 20, 16000.0)));
    cairo_t* cr = canvas.cr();
    set_rgb(cr, {48, 44, 56});
    cairo_paint(cr);
    set_font(cr, Font::SansBold, 22);
    set_rgb(cr, {240, 200, 110});
    cairo_move_to(cr, 16, 36);
    cairo_show_text(cr, "Brassmoth data: sprite sets");
    for (const Block& b : blocks) {
        double yy = b.y;
        for (const Row& r : b.rows) {
            const std::vector<Image>& imgs = frames[r.set->bitmap_list];
            if (r.header) {
                set_font(cr, Font::SansBold, 16);
                set_rgb(cr, {250, 230, 170});
                cairo_move_to(cr, b.x + 12, yy + 22);
                cairo_show_text(cr, r.label.c_str());
                yy += 34;
                continue;
            }
            const double sc = scale_of(imgs[0]);
            const double fw = imgs[0].w * sc, fh = imgs[0].h * sc;
            set_font(cr, Font::Sans, 13);
            set_rgb(cr, {220, 220, 228});
            cairo_move_to(cr, b.x + 20, yy + 18);
            cairo_show_text(cr, r.label.c_str());
            double fx = b.x + label_w;
            for (size_t e = 0; e < r.frames.size(); ++e) {
                int f = r.frames[e];
                // Frame numbers outside the set are skipped and leave no gap, since fx doesn't
                // advance.
                if (f < 0 || f >= static_cast<int>(imgs.size())) continue;
                Image shown = checkered(imgs[f], *r.set);
                // The floor of 1 keeps a very thin frame from shrinking to zero pixels.
                if (sc < 1.0) shown = scaled(shown, std::max(1, static_cast<int>(fw)), std::max(1, static_cast<int>(fh)));
                paint_image(cr, shown, fx, yy);
                if (r.overlay.box >= 0 && (!r.overlay.last_only || e + 1 == r.frames.size())) {
                    // Four values per box: left, top, right, bottom in unscaled frame pixels. At
                    // scale 0.5, left 10 and right 50 give a box 20 wide starting 5 in. The added
                    // 0.5 centres the one-pixel line on a pixel, which keeps it sharp.
                    const int* bx = &r.hits[4 * r.overlay.box];
                    cairo_rectangle(cr, fx + bx[0] * sc + 0.5, yy + bx[1] * sc + 0.5, (bx[2] - bx[0]) * sc,
                                    (bx[3] - bx[1]) * sc);
                    set_rgb(cr, r.overlay.last_only ? Rgb{230, 30, 40} : Rgb{30, 170, 60});
                    cairo_set_line_width(cr, 1.0);
                    cairo_stroke(cr);
                }
                set_font(cr, Font::Sans, 11);
                set_rgb(cr, {180, 180, 190});
                char num[16];
                std::snprintf(num, sizeof num, "%d", f);
                cairo_move_to(cr, fx + 2, yy + fh + 13);
                cairo_show_text(cr, num);
                fx += fw + 6;
            }
            // Must match the height add_row counted for this row.
            yy += fh + 22;
        }
    }
    return write_png(png_file, to_image(canvas, {48, 44, 56}));
}

}  // namespace art
