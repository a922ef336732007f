/*
 * Walks one widget tree and reports layout faults found on it. CheckWidgetTree first gathers every
 * "linked_widget_name" in the whole tree, then visits each child of the root. Three values pass
 * down the tree: whether every ancestor is visible, whether the frame is still being judged, and
 * the scene object the subtree was found under. Texts and images are checked on every widget.
 * Frame placement is judged only on leaves and transform widgets that are not exempted. Report
 * chooses the file and place each finding is filed under.
 */
#include "tools/layoutcheck/WidgetChecks.h"

#include <algorithm>
#include <vector>

#include "foundation/EngineInterfaces.h"
#include "tools/layoutcheck/ImageChecks.h"
#include "tools/layoutcheck/TextChecks.h"
#include "widgets/CurveWidgets.h"
#include "widgets/MoveWidgets.h"
#include "widgets/TextWidget.h"
#include "widgets/TransformWidgets.h"

namespace {

// State for one walk: the context as given, and the linked names, which are filled in full before
// any Visit reads them.
struct Walk {
  const CheckContext& context;
  std::set<std::string> linked;  // widgets a scenario moves: meant to come in from outside
};

// A decorate widget gives its single child rather than GetChildren; null items are skipped. The
// Refs keep each child alive while the walk goes below it.
std::vector<Ref<IWidget>> ChildrenOf(IWidget& widget) {
  std::vector<Ref<IWidget>> children;
  if (auto* decorate = dynamic_cast<TDecorateWidget*>(&widget)) {
    if (decorate->GetChild()) children.push_back(decorate->GetChild());
    return children;
  }
  Ref<IWidgetCollection> items = widget.GetChildren();
  if (!items) return children;
  for (int i = 0; i < items->Count(); ++i)
    if (IWidget* child = items->ItemAt(i)) children.emplace_back(child);
  return children;
}

// Gathers names from every widget in the tree, at any depth. An empty value adds nothing, and the
// set folds duplicates into one.
void CollectLinked(IWidget& widget, std::set<std::string>& linked) {
  std::string name = widget.GetPropertyDef("linked_widget_name", Variant("")).ToString();
  if (!name.empty()) linked.insert(name);
  for (const Ref<IWidget>& child : ChildrenOf(widget)) CollectLinked(*child, linked);
}

// Moved by its own clock: a function bound to it, a move or curve widget.
bool MovesByItself(IWidget& widget) {
  auto* base = dynamic_cast<TAbstractWidget*>(&widget);
  if (base && base->GetFunctionWidget()) return true;
  return dynamic_cast<TMoveWidget*>(&widget) || dynamic_cast<TCurveWidget*>(&widget);
}

// The widget's rectangle on the screen: its owners' offsets added.
TRect OnScreen(IWidget& widget, const TRect& local) {
  // This is where local (0,0) sits on the screen. If screen (0,0) maps to local (-100,-40), the
  // rect is moved by +100,+40.
  TPoint origin = widget.ScreenToLocalPoint(TPoint{});
  return platform::OffsetRect(local, -int64_t(origin.X), -int64_t(origin.Y));
}

// Where a transformed widget's pixels land at its angle and zoom of now: the box of what
// it draws, which at rest is far smaller than the square that holds every angle.
TRect DrawnRect(IWidget& widget) {
  // Scans every pixel of the widget's current image for nonzero alpha (the top byte). The box is
  // found in image coordinates, then moved by the widget's rect and onto the screen. With no
  // image, or no opaque pixel, it returns an empty rect, which CheckFrame skips.
  Ref<ISurface> image = widget.GetImage();
  TRect box{};
  bool any = false;
  if (image)
    for (int32_t y = 0; y < image->GetHeight(); ++y) {
      const uint32_t* row = image->GetScanLine(y);
      for (int32_t x = 0; row && x < image->GetWidth(); ++x) {
        if ((row[x] >> 24) == 0) continue;
        // The first opaque pixel seeds the box; without this the zeroed rect would pull the box
        // out to (0,0).
        if (!any) box = TRect{x, y, x + 1, y + 1};
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
        any = true;
      }
    }
  if (!any) return TRect{};
  TRect rect = widget.GetRect();
  return OnScreen(widget, platform::OffsetRect(box, rect.Left, rect.Top));
}

// Edges are inclusive: a rect that ends exactly on the frame's edge is still inside.
bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

bool Overlaps(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
         std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + ")";
}

// Zero-sized and negative-sized rects are never reported.
void CheckFrame(IWidget& widget, const TRect& rect, const CheckContext& context) {
  if (rect.Width() <= 0 || rect.Height() <= 0 || Inside(rect, context.frame)) return;
  const char* how = Overlaps(rect, context.frame) ? "partly" : "wholly";
  Report(widget, context, std::string("shown ") + how + " outside the frame at " + Describe(rect));
}

// Matches when the widget's name equals a linked name, or when its path ends with one and is
// strictly longer.
bool IsLinked(IWidget& widget, const std::set<std::string>& linked) {
  const std::string path = widget.GetPath();
  for (const std::string& name : linked) {
    if (name == widget.GetName()) return true;
    if (path.size() > name.size() &&
        path.compare(path.size() - name.size(), name.size(), name) == 0)
      return true;
  }
  return false;
}

void Visit(Walk& walk, IWidget& widget, bool shown, bool judgeFrame, const WidgetSource* origin) {
  // A widget counts as shown only while it and every ancestor are visible.
  shown = shown && widget.IsVisible();
  // The lookup runs only until a match is found. The first matching widget down a branch sets the
  // origin for its whole subtree.
  if (walk.context.sceneObjects && !origin) {
    auto object = walk.context.sceneObjects->find(widget.GetName());
    if (object != walk.context.sceneObjects->end()) origin = &object->second;
  }
  // A copy, so an origin set in one branch never reaches its siblings.
  CheckContext context = walk.context;
  context.origin = origin;
  if (auto* text = dynamic_cast<TTextWidget*>(&widget)) {
    CheckTextFits(*text, context);
    if (shown) CheckInternalName(*text, context);
  } else if (auto* image = dynamic_cast<TImageWidget*>(&widget)) {
    CheckImageSource(*image, context);
  }

  // Once cleared, judgeFrame stays false for the whole subtree.
  if (judgeFrame && (MovesByItself(widget) || IsLinked(widget, walk.linked))) judgeFrame = false;
  std::vector<Ref<IWidget>> children = ChildrenOf(widget);
  // A transform widget is judged by the pixels it draws, and nothing below it is judged against
  // the frame.
  if (shown && judgeFrame && dynamic_cast<TTransformWidget*>(&widget)) {
    CheckFrame(widget, DrawnRect(widget), context);
    judgeFrame = false;
  } else if (shown && judgeFrame && children.empty()) {
    CheckFrame(widget, OnScreen(widget, widget.GetRect()), context);
  }
  for (const Ref<IWidget>& child : children) Visit(walk, *child, shown, judgeFrame, origin);
}

}  // namespace

// The root itself is not visited, and its children start out as shown and judged whatever the
// root's visibility.
void CheckWidgetTree(const Ref<IWidget>& root, const CheckContext& context) {
  if (!root) return;
  Walk walk{context, {}};
  CollectLinked(*root, walk.linked);
  for (const Ref<IWidget>& child : ChildrenOf(*root)) Visit(walk, *child, true, true, nullptr);
}

void Report(IWidget& widget, const CheckContext& context, const std::string& what) {
  if (context.origin) {
    // The scene object's position prefix comes before the widget path, giving "…object_def "x",
    // shown as " followed by the path.
    context.reports->Add(context.origin->file, context.origin->position + widget.GetPath(), what);
    return;
  }
  auto* base = dynamic_cast<TAbstractWidget*>(&widget);
  if (base && !base->SourceFile().empty()) {
    context.reports->Add(base->SourceFile(), base->SourcePosition() + widget.GetPath(), what);
    return;
  }
  context.reports->Add(context.file, widget.GetPath(), what);
}
