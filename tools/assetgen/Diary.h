#pragma once
// The diary as a book (Diary.cpp): the open book, its bookmarks, the map list's lines and
// ticks, and its map page.

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Where the open book lies on a 1024 x 768 screen; the diary's pages are laid out on it.
struct BookLayout {
  float coverX0 = 12, coverY0 = 48, coverX1 = 1012, coverY1 = 760;
  float leftX0 = 30, rightX1 = 994, gutter = 512;
  float pageY0 = 60, pageY1 = 744;
};
BookLayout DiaryBook();
void PaintOpenBook(Canvas& c, const BookLayout& layout);
// The desk the book and the letters lie on, lit in its middle by a lamp.
void PaintDesk(Canvas& c);

Canvas BookPicture(const AssetArgs& args);
Canvas BookmarkPicture(const AssetArgs& args);
Canvas DiaryEntryPicture(const AssetArgs& args);
Canvas DiaryMapPicture(const AssetArgs& args);
Canvas DiaryCardPicture(const AssetArgs& args);
Canvas DiaryChipPicture(const AssetArgs& args);
// A journal page's ruled paper (JournalPage.cpp).
Canvas RuledPaperPicture(const AssetArgs& args);

}  // namespace assetgen
