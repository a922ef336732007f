#pragma once
// The letters' paper and the desk they lie on (Letters.cpp).

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

Canvas LetterPaperPicture(const AssetArgs& args);
Canvas DeskPicture(const AssetArgs& args);

}  // namespace assetgen
