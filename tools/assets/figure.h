// The cel-shaded figure: a character's look (Style) drawn over the joints of
// a posed skeleton. Every character, portrait and face is drawn through here.
#pragma once

#include <cairo.h>

#include <vector>

#include "skeleton.h"

namespace art {

enum class Hair { TopKnot, Spiky, Helmet, Bald, Mohawk, Ponytail, LongStraight, Bob, Crew };
enum class Top { Tunic, Gi, Armour, Jacket, Vest, Dress, Wrap, Jumpsuit, Bodysuit };

struct Style {
    Rgb outline{40, 24, 30};
    Rgb skin{230, 180, 140};
    Rgb hair{50, 36, 30};
    Rgb eye{44, 30, 36};
    Rgb lips{170, 80, 80};
    Hair hair_style = Hair::Crew;

    Top top = Top::Tunic;
    Rgb top_main{180, 40, 40};
    Rgb top_trim{230, 190, 80};
    Rgb undershirt{230, 220, 200};  // shows at the neck of a gi or jacket
    double sleeve = 0;              // 0 bare arms, 1 upper arm covered, 1.5 half the forearm, 2 to the wrist
    Rgb gloves{0, 0, 0};
    bool has_gloves = false;
    bool wraps = false;             // cloth wraps around the wrists
    Rgb wrap_colour{230, 220, 200};

    Rgb belt{60, 40, 30};
    bool sash_tails = false;
    Rgb pants{40, 40, 60};
    double pants_len = 2;           // 0 bare legs, 1 shorts, 2 full length
    double baggy = 1.0;             // width of the trouser legs
    Rgb boots{60, 40, 30};
    double boot = 0.3;              // how far up the shin the boots reach (0..1)
    double skirt = 0;               // skirt or tunic hem length below the waist, px (0 none)
    Rgb skirt_colour{180, 40, 40};

    bool headband = false;
    Rgb headband_colour{200, 30, 30};
    bool beard = false;
    Rgb energy{255, 200, 60};   // super move and energy strikes
    Rgb energy_core{255, 250, 210};
    Rgb visor{120, 220, 255};
    bool rank = false;          // a boss: the champion's sash across the chest, with its medallion
    Rgb rank_colour{232, 184, 64};
};

// The torso's outline in frame pixels (also used for the body boxes).
std::vector<Pt> torso_outline(const Build& b, const Joints& j);

// Draws the figure; `line` is the outline width in pixels of the figure's own scale.
void draw_figure(cairo_t* cr, const Build& b, const Style& s, const Joints& j, const Pose& p, double line = 1.9);

}  // namespace art
