#pragma once
// Names an author wrote that nothing knows: an attribute no reader of its element takes, a
// resource, a parameter. Each is said on the warning channel at the element that holds it,
// with the name closest to it that is known:
//
//   warning: data\screens\menu.xml: line 12, column 5: window/widgets/title: "visble" is no
//   attribute of a text_widget; did you mean "visible"?

#include <string>
#include <string_view>
#include <vector>

#include "foundation/PersistenceService.h"

class IResourceCollection;
class TPropertyTable;

// The known name most like Name (letter case aside, a few letters changed, added, dropped
// or swapped, fewer than a third of them); '' when none is that close.
std::string ClosestName(std::string_view name, const std::vector<std::string_view>& known);
// "; did you mean "NAME"?" for the closest known name, '' without one.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);

// Where a storage's element stands: "line N, column M: PATH" (its "<"), PATH the element
// and its parents up to the document's root, each by its "name" attribute, else by its
// element name ("game/screens/GS_Main/window"). Without a line (an element made in memory) only
// PATH.
std::string ElementPlace(const Ref<IHierStorage>& node);
// "line N, column M: " of Node's element in its file; '' without one (an element made in
// memory, or one of text that is a part of its file).
std::string ElementPosition(const Ref<IHierStorage>& node);
// ElementPosition, or for an element of text that is a part of its file (a widget string)
// what that part says of its place ('widget factory "x": its widget string, ').
std::string ElementSourcePosition(const Ref<IHierStorage>& node);
// Says What at Node's element, in the file it was read from.
void WarnAtElement(const Ref<IHierStorage>& node, std::string_view what);

// The names of the resources of a collection, for DidYouMean.
std::vector<std::string> ResourceNames(IResourceCollection* resources);
std::vector<std::string_view> NameViews(const std::vector<std::string>& names);

// While one lives, resources are still coming (the game's start, a list loaded frame by
// frame while screens draw and play sounds): a name not found yet may be found later, so
// no name is judged missing meanwhile.
class TResourcesLoading {
 public:
  TResourcesLoading();
  ~TResourcesLoading();
  TResourcesLoading(const TResourcesLoading&) = delete;
  TResourcesLoading& operator=(const TResourcesLoading&) = delete;
};
bool ResourcesLoading();

// The element a resource name was read from, kept until the name is first wanted: then a
// name nothing gives is said there, once. Text that is a part of its file (a widget string
// with macros) takes its names from whoever filled it in: nothing is kept for it.
class TResourceNameCheck {
 public:
  void Remember(const Ref<IHierStorage>& node);
  bool Pending() const { return bool(node_); }
  // The name was found: nothing to say.
  void Found() { node_ = nullptr; }
  // Says, at the element, that its Attribute's Name names no resource of Resources (unless
  // the element no longer holds that name), What follows from it, and the closest name;
  // while resources load, waits for the next time the name is wanted.
  void Missing(std::string_view attribute, const std::string& name, std::string_view what,
               IResourceCollection* resources);
  // The name was looked for: Found, or Missing.
  void Wanted(bool found, std::string_view attribute, const std::string& name,
              std::string_view what, IResourceCollection* resources) {
    if (!Pending()) return;
    if (found)
      Found();
    else
      Missing(attribute, name, what, resources);
  }

 private:
  Ref<IHierStorage> node_;
};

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
