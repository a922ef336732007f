/*
 * Maps a level kind or a widget group kind to a registered manager name or a group path by
 * indexing fixed tables; an index outside its table gives an empty view.
 */
#include "gameplay/Tv2Interfaces.h"

#include <iterator>

namespace {

// Indexed by level kind. A quest has no panel manager.
constexpr std::string_view kLevelManagerNames[] = {
    "LevelManagerHiddenShapes", "LevelManagerHiddenNames", "LevelManagerFindIdentical",
    "LevelManagerHiddenParts",  "LevelManagerFindPlaces",  "LevelManagerQuest",
};
// Five entries only, so Quest (5) falls past the end and gets an empty name.
constexpr std::string_view kPanelManagerNames[] = {
    "PanelManagerHiddenShapes", "PanelManagerHiddenNames", "PanelManagerFindIdentical",
    "PanelManagerHiddenParts",  "PanelManagerFindPlaces",
};
// Entry 0 is empty so that group kinds 1 to 7 index their paths directly.
constexpr std::string_view kWidgetGroupPaths[] = {
    "",
    "animation_group",
    "objects_group",
    "approaches_group",
    "left_part/objects_group",
    "right_part/objects_group",
    "background_group",
    "ui_group",
};

template <size_t N>
std::string_view Entry(const std::string_view (&table)[N], int index) {
  // Both ends are checked: -1 or 6 against the six-entry level table gives an empty view.
  return index >= 0 && index < int(N) ? table[index] : std::string_view();
}

}  // namespace

std::string_view LevelManagerName(TLevelKind kind) {
  return Entry(kLevelManagerNames, int(kind));
}

std::string_view PanelManagerName(TLevelKind kind) {
  return Entry(kPanelManagerNames, int(kind));
}

std::string_view WidgetGroupPath(int kind) {
  return Entry(kWidgetGroupPaths, kind);
}
