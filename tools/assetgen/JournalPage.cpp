// A journal page's ruled paper: pale blue rules on a transparent sheet (the book's own paper
// shows through) with a red margin, the rules spaced as the hand font's lines.
#include <algorithm>

#include "tools/assetgen/Diary.h"
#include "tools/assetgen/ItemParts.h"

namespace assetgen {

using item::Hex;

Canvas RuledPaperPicture(const AssetArgs& args) {
  const int w = args.Int("w", 400, 32, 1024), h = args.Int("h", 460, 32, 1024);
  const int pitch = args.Int("pitch", 36, 8, 128), first = args.Int("first", 40, 0, 512);
  const int margin = args.Int("margin", 24, 0, 512);
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The rules fade out at their ends, as ink on a page drawn by hand would.
  for (float y = static_cast<float>(first); y < fh - 4; y += static_cast<float>(pitch))
    c.FillShape(Capsule(6, y, fw - 6, y, 0.6f),
                Linear(0, 0, Hex(0x5a7fa8, 0.15f), fw, 0, Hex(0x5a7fa8, 0.5f)));
  const float mx = static_cast<float>(margin);
  for (float dx : {0.f, 3.f})
    c.FillShape(Capsule(mx + dx, 4, mx + dx, fh - 4, 0.6f), Solid(Hex(0xb0403a, 0.45f)));
  return c;
}

}  // namespace assetgen
