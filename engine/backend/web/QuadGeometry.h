#pragma once
// Where a quad lands on the output, as the four corners a GPU draws: output pixels (y down) with
// the texture coordinates of each corner. The rules are the software renderer's, so the browser's
// pictures line up with the headless screenshots pixel for pixel: an axis-aligned quad (upright or
// mirrored) is cut to whole pixels - each edge to the pixel it lies in when the view is scaled,
// then position and size truncated each on its own - and an unscaled one is copied texel for
// texel; turned and skewed quads keep their exact corners.
#include "engine/backend/Renderer.h"

namespace ke {

struct QuadCorner {
  float x = 0, y = 0;  // output pixels, y down
  float u = 0, v = 0;  // texture coordinates, 0..1 (v = 0 at the picture's top row)
};

struct QuadGeometry {
  // Corners in the order top-left, top-right, bottom-right, bottom-left of the picture.
  QuadCorner corners[4];
  // Axis-aligned and cut to whole pixels.
  bool onPixelGrid = false;
  // On the pixel grid at exactly the size of its source texels: sampled nearest, it copies them.
  bool texelExact = false;
  // Output pixels it may touch: [x0, x1) x [y0, y1). On the grid: exactly the pixels it covers.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // On the grid: the source texels (x, y from the top-left) stretched over those pixels, and
  // whether the picture's first column lands on the right (its first row at the bottom).
  int srcX = 0, srcY = 0, srcW = 1, srcH = 1;
  bool mirrorX = false, mirrorY = false;
};

// The corners of `quad` under `designToPixels` (node space -> output pixels, y down). `scaledView`
// is true when design units are not output pixels one to one. False when the quad draws nothing:
// no area, no opacity, or numbers sent to infinity.
bool quadGeometry(const QuadDraw& quad, const Affine& designToPixels, bool scaledView, QuadGeometry& out);

// A stretched quad on the grid cut by a clip, as the software renderer cuts it: when the quad lies
// within the output (`outputWidth` x `outputHeight`, or the target's), only the part inside the
// clip [clipX0, clipX1) x [clipY0, clipY1) is stretched, from the texels that part shows rounded
// to whole texels, so its pixels are not simply those of the whole quad; a quad reaching past the
// output's edges is stretched whole and then cut. Changes the grid rectangle and the source
// texels of `g` (not of mirrored quads, which it turns rather than stretches); false when nothing
// of it is left.
bool cutStretch(int outputWidth, int outputHeight, int clipX0, int clipY0, int clipX1, int clipY1,
                QuadGeometry& g);

}  // namespace ke
