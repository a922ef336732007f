#pragma once
// The checks of one widget tree as it stands: texts that do not fit their boxes, visible
// widgets that leave the frame, image widgets that cut outside their picture or draw
// nothing, and texts that show an internal name.

#include <map>
#include <set>
#include <string>

#include "platform/Geometry.h"
#include "shell/WidgetInterfaces.h"
#include "tools/layoutcheck/LayoutReports.h"

// Where a widget was written: the file and "line N, column M: " of its element.
struct WidgetSource {
  std::string file, position;
};

struct CheckContext {
  std::string file;                    // the data file the tree comes from
  const std::set<std::string>* names;  // internal names, see InternalNames.h
  TRect frame;                         // the design space
  LayoutReports* reports;
  // The widgets a scene's objects are shown as (by widget name, "lantern_l1"): said at
  // the object in the scene's file, not where the play screen made them.
  const std::map<std::string, WidgetSource>* sceneObjects = nullptr;
  const WidgetSource* origin = nullptr;  // the scene object being walked, if any
};

// Says What about Widget at the place it was written: its scene object's, its own element's
// (a factory's for a widget a factory made), else the tree's file.
void Report(IWidget& widget, const CheckContext& context, const std::string& what);

// Root itself counts as shown: a screen that is not on the stack still shows its widgets
// when it is.
void CheckWidgetTree(const Ref<IWidget>& root, const CheckContext& context);
