#pragma once
// Names an author wrote that nothing knows: an attribute no reader of its element takes, a
// resource, a parameter. Each is said on the warning channel at the element that holds it,
// with the name closest to it that is known:
//
//   warning: data\screens\menu.xml: line 12: window/widgets/title: "visble" is no attribute
//   of a text_widget; did you mean "visible"?

#include <string>
#include <string_view>
#include <vector>

#include "foundation/PersistenceService.h"

class TPropertyTable;

// The known name most like Name (letter case aside, a few letters changed, added, dropped
// or swapped, fewer than a third of them); '' when none is that close.
std::string ClosestName(std::string_view name, const std::vector<std::string_view>& known);
// "; did you mean "NAME"?" for the closest known name, '' without one.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);

// Where a storage's element stands: "line N: PATH", PATH the element and its parents up
// to the document's root, each by its "name" attribute, else by its element name
// ("game/screens/GS_Main/window"). Without a line (an element made in memory) only PATH.
std::string ElementPlace(const Ref<IHierStorage>& node);
// Says What at Node's element, in the file it was read from.
void WarnAtElement(const Ref<IHierStorage>& node, std::string_view what);

// Attributes every element may have: the name, the type it is made as, and what leans it
// on a storage file or another object.
bool IsReservedAttribute(std::string_view name);
// Says each attribute of Node's element (and of the root of the storage file it leans on)
// that neither Table nor Also reads, naming Kind as the reader ("a text_widget").
void CheckAttributes(const Ref<IHierStorage>& node, const TPropertyTable& table,
                     std::string_view kind, const std::vector<std::string_view>& also = {});
// While it lives, the attributes Names of Node's element count as read: for a reader that
// reads an element besides the object it loads from it (a screen reads its window's place,
// the window's widget the rest). Names in static storage.
class TAttributesReadBeside {
 public:
  TAttributesReadBeside(const Ref<IHierStorage>& node, std::vector<std::string_view> names);
  ~TAttributesReadBeside();
  TAttributesReadBeside(const TAttributesReadBeside&) = delete;
  TAttributesReadBeside& operator=(const TAttributesReadBeside&) = delete;
};
// The same for a reader without a table: Known are all the attributes it takes.
void CheckAttributes(const Ref<IHierStorage>& node, const std::vector<std::string_view>& known,
                     std::string_view kind);
