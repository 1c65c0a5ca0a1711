// Whether a picture drawn side by side with itself joins without a seam.
#pragma once

#include <string>

#include "image.h"

namespace art {

// The adventure levels draw their picture twice, the second copy from the
// first one's last column, so across the join a player sees column w - 2 next
// to column 0; laid edge to edge the picture shows column w - 1 next to
// column 0. Both joins are looked at.
//
// A join is clean when every vertical edge it makes is one the picture makes
// elsewhere too: where the colours on the two sides of the join differ (by
// more than `threshold`, summed over red, green and blue) over a run of rows,
// some column boundary inside the picture must be an edge over all those rows
// as well (32 rows at a time for a longer run), getting lighter or darker the
// same way row by row (allowing one antialiased column). A picture that
// repeats makes
// nothing at its join that it does not make inside: a line drawn along an
// edge, a shape cut off, a band whose edge lines end or a glow that stops all
// leave an edge over rows where the inside has none. The regular panels and
// window bars of a repeating pattern have their own kind inside, so a bar that
// falls on the join is no fault.
//
// Returns an empty string for a clean picture, else a sentence naming the join
// and the rows of the first edge it cannot find inside.
std::string join_fault(const Image& image, int threshold = 16);

}  // namespace art
