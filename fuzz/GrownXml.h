#pragma once
// Large documents from small inputs, so that the XML targets' corpora stay small and still
// reach documents of megabytes, where the loaded nodes' memory comes in larger blocks. An
// input that begins with kGrowRecipe is a recipe: four bytes (little-endian) give the
// size, at most kMostGrown bytes, and the rest, split at its first two bytes 0x01, gives a
// head, a piece and a tail. The document is the head, the piece as often as it fits and
// the tail, padded with spaces to the size (or cut to it).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xmlfuzz {

inline constexpr std::string_view kGrowRecipe("\0grow", 5);
inline constexpr size_t kMostGrown = size_t(8) << 20;

struct GrowRecipe {
  size_t size = 0;
  std::string_view head, piece, tail;
};

// The recipe an input is; false when it is none.
inline bool ReadGrowRecipe(std::string_view input, GrowRecipe& recipe) {
  if (input.substr(0, kGrowRecipe.size()) != kGrowRecipe || input.size() < kGrowRecipe.size() + 4)
    return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data()) + kGrowRecipe.size();
  recipe.size = (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24) %
                (kMostGrown + 1);
  std::string_view rest = input.substr(kGrowRecipe.size() + 4);
  size_t first = std::min(rest.find('\x01'), rest.size());
  recipe.head = rest.substr(0, first);
  recipe.piece = recipe.tail = {};
  if (first < rest.size()) {
    rest.remove_prefix(first + 1);
    size_t second = std::min(rest.find('\x01'), rest.size());
    recipe.piece = rest.substr(0, second);
    if (second < rest.size()) recipe.tail = rest.substr(second + 1);
  }
  return true;
}

// The recipe's document, of `size` bytes.
inline std::string GrownDocument(const GrowRecipe& recipe, size_t size) {
  std::string document;
  document.reserve(size);
  document += recipe.head;
  if (!recipe.piece.empty())
    while (document.size() + recipe.piece.size() + recipe.tail.size() <= size)
      document += recipe.piece;
  document += recipe.tail;
  if (document.size() < size) document.append(size - document.size(), ' ');
  document.resize(size);
  return document;
}

}  // namespace xmlfuzz
