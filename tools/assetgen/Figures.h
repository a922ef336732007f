// The diary's people painted whole, for the comics: the portraits' heads on bodies in their
// clothes, with hands.
#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class Who { kOdile, kBastien, kMilo, kYsolde };

// The portraits' painting of a head centred at (cx, cy) at scale u (a face 42u wide): the
// hair that falls behind the shoulders, then the face and the hair over it.
void PaintHairBehind(Canvas& c, float cx, float cy, float u, Who who);
void PaintHead(Canvas& c, float cx, float cy, float u, Who who);
Rgba SkinOf(Who who);

enum class Reach { kDown, kForward, kUp, kHold };

struct Figure {
  Who who;
  float x, feet, height;
  float facing;  // 1 turned to the right, -1 to the left
  Reach front, back;
};

// Paints a standing figure; returns where its front hand is.
void PaintFigure(Canvas& c, const Figure& f, float* handX = nullptr, float* handY = nullptr);

}  // namespace assetgen
