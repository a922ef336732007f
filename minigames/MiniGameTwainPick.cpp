/*
 * Plays a matching game: the elements named in "list" form groups, and clicking two elements of
 * one group takes both out of it, while any other pair is sent back. LoadFromXml parses the list
 * into groups_; Update deals the board when "shuffle" is set and creates the "begin_game" intro,
 * and clicks are accepted only after that intro has gone. picked_ holds the first element of a
 * pair between clicks. Each click answers with pick, unpick or remove animation widgets, which are
 * chained through a still-playing pick's "next" property. CheckWin drops emptied groups and ends
 * the game once no group holds two names; the groups that remain are what SaveToXml writes back.
 */
#include "minigames/MiniGameTwainPick.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// A Variant counts as set only when it is neither empty nor null.
bool HasValue(const Variant& v) { return !v.IsEmpty() && !v.IsNull(); }

// For each animation kind: the factory name, the prefix of the element values passed along, the
// element property that may name another factory, and the prefix of the child's name.
struct TAnimationNames {
  const char* templateName;
  const char* valuePrefix;
  const char* alternative;
  const char* widgetPrefix;
};

// ElementAnimation falls back to the first entry, the pick animation, for any name not listed
// here.
constexpr TAnimationNames kAnimations[] = {
    {"pick_animation", "pickval", "altpick", "pick_"},
    {"unpick_animation", "unpickval", "altunpick", "unpick_"},
    {"remove_animation", "removeval", "altremove", "remove_"},
};

}  // namespace

const TPropertyTable& TTwainPickWidget::Properties() {
  using T = TTwainPickWidget;
  // "list" is produced from the current groups and marked as read by hand, because LoadFromXml
  // parses it itself; shuffle is read but not saved.
  static const TPropertyTable table(TMiniGameWidget::Properties(),
                                    {
                                        Attr("shuffle", &T::shuffle_).Bool().NotSaved(),
                                        Prop<T>("list", [](T& t) { return t.GetListText(); }),
                                    },
                                    ReadByHand{"list"});
  return table;
}

void TTwainPickWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  groups_.clear();
  picked_.clear();
  std::string list = ReadXmlStr(node, "list");
  if (!list.empty())
    for (const std::string& entry : Split(list, ';')) groups_.push_back(Split(entry, '-'));
  // Dealt when play begins, not at load: a game loaded among others draws nothing from the
  // shared generator until it is opened, and each opening deals anew.
  dealt_ = !shuffle_;
  // Removes empty groups and ends the game at once if no group holds two names.
  CheckWin();
  introMade_ = false;
  started_ = false;
  // A list without a pair is won at once and stays so.
  playing_ = !won_;
}

void TTwainPickWidget::SaveToXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::SaveToXml(node);
  // Writes only the groups left, so a game saved after some matches reloads without the removed
  // elements.
  WriteXmlStr(node, "list", GetListText(), true);
}

std::string TTwainPickWidget::GetListText() const {
  std::string text;
  for (size_t g = 0; g < groups_.size(); ++g) {
    if (g) text += ';';
    for (size_t i = 0; i < groups_[g].size(); ++i) {
      if (i) text += '-';
      text += groups_[g][i];
    }
  }
  return text;
}

void TTwainPickWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  // Runs on the first frame only, and only when shuffle was set; afterwards dealt_ stays true.
  if (!dealt_) {
    dealt_ = true;
    Shuffle();
  }
  // The first frame creates the intro, and every frame returns here while the intro lives; the
  // first frame without it opens input. If the intro cannot be made, input opens on the next
  // frame.
  if (HasChild("begin_game")) return;
  // Input opens once the intro has gone.
  if (introMade_) {
    started_ = true;
  } else {
    introMade_ = true;
    MakeChild("begin_game", NewParams());
  }
}

bool TTwainPickWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // Clicks made before the intro has gone, or after the game has ended, reach only the base class.
  if (started_ && playing_ && message == input::kLeftButtonDown && hovered_)
    ClickElement(GetHoveredWidgetName());
  return result;
}

bool TTwainPickWidget::IsListed(const std::string& name) const {
  // Removed elements are no longer in any group, so later clicks on them are ignored.
  for (const TTwain& group : groups_)
    if (std::find(group.begin(), group.end(), name) != group.end()) return true;
  return false;
}

bool TTwainPickWidget::SameGroup(const std::string& a, const std::string& b) const {
  for (const TTwain& group : groups_)
    if (std::find(group.begin(), group.end(), a) != group.end() &&
        std::find(group.begin(), group.end(), b) != group.end())
      return true;
  return false;
}

void TTwainPickWidget::AppendToNext(IWidget* widget, const std::string& names) {
  Variant next = widget->GetProperty("next");
  // The appended names begin with ";" so they join what is already there: "x" followed by
  // ";unpick_a" gives "x;unpick_a".
  widget->SetProperty("next", Variant((HasValue(next) ? next.ToString() : std::string()) + names));
}

Ref<IWidget> TTwainPickWidget::ElementAnimation(const std::string& element,
                                                const std::string& animation) {
  const TAnimationNames* names = &kAnimations[0];
  for (const TAnimationNames& a : kAnimations)
    if (animation == a.templateName) names = &a;
  // An older animation of the same kind for this element is killed, so at most one remains per
  // element and kind.
  KillChild(names->widgetPrefix + element);
  Ref<IWidget> widget = FindWidget(element);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant(element));
  if (widget) {
    params->SetValue("x", Variant(widget->GetAnchorLeft()));
    params->SetValue("y", Variant(widget->GetAnchorTop()));
  }
  CopyNumbered(params, widget.get(), names->valuePrefix);
  std::string factory = names->templateName;
  if (widget) {
    Variant alternative = widget->GetProperty(names->alternative);
    // An element can name its own factory under the kind's property, for example "altpick", in
    // place of the template.
    if (HasValue(alternative)) factory = alternative.ToString();
  }
  return MakeChild(factory, params);
}

static void Start(const Ref<IWidget>& widget) {
  if (widget) widget->SetPaused(false);
}

void TTwainPickWidget::ClickElement(const std::string& name) {
  if (!IsListed(name)) return;
  // The pick animation plays unless the element is already picked or its pick is still playing; a
  // pending unpick is killed first.
  if (name != picked_ && !HasChild("pick_" + name)) {
    KillChild("unpick_" + name);
    Start(ElementAnimation(name, "pick_animation"));
  }
  if (picked_.empty()) {
    picked_ = name;
    return;
  }
  if (name == picked_) {
    // If the pick is still playing, the unpick becomes its next and waits paused; otherwise it
    // starts now.
    if (!HasChild("unpick_" + name)) {
      Ref<IWidget> unpick = ElementAnimation(name, "unpick_animation");
      if (Ref<IWidget> pick = children_->GetByName("pick_" + name))
        pick->SetProperty("next", Variant("unpick_" + name));
      else
        Start(unpick);
    }
    picked_.clear();
    return;
  }
  if (SameGroup(name, picked_)) {
    RemoveGroup(name);
    picked_.clear();
    return;
  }
  // A wrong pair: both go back, then "wrong".
  Ref<IWidget> pick = children_->GetByName("pick_" + name);
  Ref<IWidget> first = ElementAnimation(name, "unpick_animation");
  if (!pick) Start(first);
  Ref<IWidget> second = ElementAnimation(picked_, "unpick_animation");
  if (pick)
    AppendToNext(pick.get(), ";unpick_" + picked_ + ";unpick_" + name);
  else
    Start(second);
  MakeFeedback("wrong");
  picked_.clear();
}

void TTwainPickWidget::RemoveGroup(const std::string& name) {
  std::string picked = picked_;
  // Both names leave every group that lists them. With groups a,b,c and d,e, matching a and b
  // leaves c alone, which no longer counts; matching d and e then empties that group, and CheckWin
  // ends the game.
  for (TTwain& group : groups_)
    std::erase_if(group, [&](const std::string& n) { return n == name || n == picked; });
  // Chained the same way as the unpicks of a wrong pair.
  Ref<IWidget> pick = children_->GetByName("pick_" + name);
  Ref<IWidget> first = ElementAnimation(picked, "remove_animation");
  if (!pick) Start(first);
  Ref<IWidget> second = ElementAnimation(name, "remove_animation");
  if (pick)
    AppendToNext(pick.get(), ";remove_" + picked + ";remove_" + name);
  else
    Start(second);
  CheckWin();
}

void TTwainPickWidget::CheckWin() {
  // Empty groups are dropped so that GetListText writes none.
  std::erase_if(groups_, [](const TTwain& g) { return g.empty(); });
  for (const TTwain& group : groups_)
    if (group.size() > 1) return;
  // Ends as Win does, but its "win" widget bypasses the feedback queue.
  EndGame();
  // The "win" child is made only once.
  if (!HasChild("win")) MakeChild("win", NewParams());
}

void TTwainPickWidget::Shuffle() {
  struct TPlace {
    Ref<IWidget> widget;
    int32_t x, y, z;
  };
  std::vector<TPlace> places;
  // Collects each listed element that has a widget; positions are rounded to whole numbers.
  for (const TTwain& group : groups_)
    for (const std::string& name : group)
      if (Ref<IWidget> w = FindWidget(name))
        places.push_back(
            {w, RoundHalfEven(w->GetAnchorLeft()), RoundHalfEven(w->GetAnchorTop()), w->GetZ()});
  int32_t n = int32_t(places.size());
  std::vector<TPlace> spots = places;
  // Each spot is swapped with a randomly drawn one, and the widgets then take the positions and
  // depth orders of the permuted spots, so elements trade places and no new position appears.
  for (int32_t c = 0; c < n; ++c) std::swap(spots[size_t(c)], spots[size_t(Random(n))]);
  for (int32_t i = 0; i < n; ++i) {
    places[size_t(i)].widget->SetAnchorLeft(spots[size_t(i)].x);
    places[size_t(i)].widget->SetAnchorTop(spots[size_t(i)].y);
    places[size_t(i)].widget->SetZ(spots[size_t(i)].z);
  }
}
