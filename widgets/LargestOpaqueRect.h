#pragma once
// The largest rectangle of a picture's part whose every pixel has full alpha: where a
// picture drawn at full strength hides what lies under it.

#include "foundation/EngineInterfaces.h"

// Within Area of Picture (cut to the picture), relative to the picture; false when no
// pixel there has full alpha. A picture without alpha is opaque all over.
bool FindLargestOpaqueRect(ISurface& picture, const TRect& area, TRect& found);
