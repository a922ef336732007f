/*
 * Keeps the game's mouse cursors, each a hot spot plus one widget, as named collection items, and
 * tracks which one is current. A cursor's widget is hidden as soon as it is set, so only SetCursor
 * makes a widget visible: it hides the old current widget and shows the new one. The current
 * cursor and its widget are held together and are dropped together on Clear.
 */
#include "shell/GameCursors.h"

// ---------------------------------------------------------------------------------------
// TCursor

void TCursor::Init() {
  TPersistObject::Init();
  elementName_ = "cursor";
}

void TCursor::SetWidget(const Ref<IWidget>& widget) {
  widget_ = widget;
  // Every widget set here starts hidden, including one loaded from the file; only SetCursor shows
  // the current cursor's widget.
  if (widget_) widget_->SetVisible(false);
}

// Both coordinates of the hot spot are written when either is not 0.
const TPropertyTable& TCursor::Properties() {
  using C = TCursor;
  auto moved = [](C& c) { return c.hotSpot_.X != 0 || c.hotSpot_.Y != 0; };
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr<C>(
                                            "hotspotx", [](C& c) { return c.hotSpot_.X; },
                                            [](C& c, int32_t x) { c.hotSpot_.X = x; })
                                            .Int()
                                            .Coordinate()
                                            .SavedWhen(moved),
                                        Attr<C>(
                                            "hotspoty", [](C& c) { return c.hotSpot_.Y; },
                                            [](C& c, int32_t y) { c.hotSpot_.Y = y; })
                                            .Int()
                                            .Coordinate()
                                            .SavedWhen(moved),
                                    });
  return table;
}

void TCursor::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  // Without a "widget" child the cursor keeps whatever widget it already had, possibly none.
  if (node && node->GetChildCount("widget") > 0)
    SetWidget(Supports<IWidget>(CreateObjectFromChild(node, "widget")));
}

void TCursor::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  if (widget_) SaveObjectToChild(widget_, node, "widget");
}

// ---------------------------------------------------------------------------------------
// TCursorCollection

void TCursorCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "cursors";
  itemElementName_ = "cursor";
  SetItemClass(ClassOf<TCursor>());
}

bool TCursorCollection::SetCursor(const std::string& name) {
  Ref<ICursor> cursor = GetItem(Variant(name));
  // An unknown name leaves the current cursor and its widget as they were.
  if (!cursor) return false;
  // The old widget is hidden and its rects are marked dirty before the switch, so the area it last
  // covered is marked for redrawing.
  if (Ref<IWidget> old = currentWidget_) {
    old->SetVisible(false);
    old->UpdateDirtyRects(false, false);
  }
  current_ = cursor;
  currentWidget_ = cursor->GetWidget();
  if (currentWidget_) currentWidget_->SetVisible(true);
  return true;
}

std::string TCursorCollection::GetDefaultCursorName() {
  // A missing or unlisted default falls back to the first cursor; with no cursors at all the
  // result is an empty string.
  if (Contains(defaultCursorName_)) return defaultCursorName_;
  Ref<ICursor> first = GetItem(Variant(0));
  return first ? first->GetName() : std::string();
}

void TCursorCollection::Clear() {
  TStaticCreationPersistItemCollection::Clear();
  // The current cursor and widget are dropped along with the items, so neither outlives the
  // collection's contents.
  current_ = nullptr;
  currentWidget_ = nullptr;
}

const TPropertyTable& TCursorCollection::Properties() {
  static const TPropertyTable table(
      TStaticCreationPersistItemCollection::Properties(),
      {
          Attr("default_cursor_name", &TCursorCollection::defaultCursorName_).Str().Always(),
      });
  return table;
}
