/*
 * Models a pipe puzzle as a graph: each element lists its neighbouring elements by side and its
 * passages as sets of sides joined inside it. Turning rotates the side numbers of every passage
 * (TurnElement). The win test traces depth-first from the "in" element, entering each neighbour
 * through a passage with a side facing back, until an "out" element answers (TraceFlow,
 * IsConnected). On a win, PlayFlow walks the same graph and makes one pass widget per passage,
 * chaining each behind the pass it was reached from. Turns are counted per element and exchanged
 * as ";"-separated text through the "turns" property, Win and Skip.
 */
#include "minigames/MiniGamePipe.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// The skip hands the owner the loaded orientation of up to 45 elements.
constexpr const char* kSkipTurns =
    "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;";

// More elements than a board of 64 x 64 holds are refused.
constexpr int32_t kMaxElements = 64 * 64;

// Pieces that do not read are dropped, so "1,x,3" gives {1, 3} and later numbers move up a place.
std::vector<int32_t> Numbers(const std::string& text, char separator) {
  std::vector<int32_t> numbers;
  if (text.empty()) return numbers;
  for (const std::string& piece : TMiniGameWidget::Split(text, separator)) {
    int32_t value = 0;
    if (TryTextToInt(piece, value)) numbers.push_back(value);
  }
  return numbers;
}

}  // namespace

// Reading "turns" gives TurnsText; writing it applies the turns relatively and runs CheckWin.
const TPropertyTable& TPipeWidget::Properties() {
  using P = TPipeWidget;
  static const TPropertyTable table(
      TMiniGameWidget::Properties(),
      {
          Attr("dest_pref", &P::destSuffix_).Str(),
          Attr("element", &P::elementCount_).Int(),
          Attr("shuffle", &P::shuffle_).Bool(),
          Prop<P>(
              "turns", [](P& p) { return p.TurnsText(); },
              [](P& p, const Variant& v) { p.ApplyTurns(v.ToString()); }),
          // Each read runs the win test.
          Prop<P>("win", [](P& p) { return p.CheckWin(); }),
      });
  return table;
}

void TPipeWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  elements_.clear();
  // A negative "element" counts as 0, and a count above the children present is cut to those
  // present.
  int32_t count = std::min(std::max(elementCount_, 0), node->GetChildCount("element"));
  if (count > kMaxElements) {
    WarnAboutNode(node, std::to_string(count) + " pipe elements are more than " +
                            std::to_string(kMaxElements) + "; the game has none");
    count = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    Ref<IHierStorage> e = node->GetChild("element", i);
    TElement element;
    element.index = i;
    element.widget = ReadXmlStr(e, "widget", "none");
    // The attribute is read under the name "neibours" as it stands.
    element.neighbours = Numbers(ReadXmlStr(e, "neibours"), ',');
    std::string links = ReadXmlStr(e, "links");
    if (!links.empty())
      for (const std::string& passage : Split(links, ';'))
        element.links.push_back(Numbers(passage, ','));
    element.type = ReadXmlStr(e, "type", "common");
    element.passFactory = ReadXmlStr(e, "passfactory", "pass");
    for (size_t p = 0; p < element.links.size(); ++p)
      element.passNames.push_back("pass_" + std::to_string(i) + "_" + std::to_string(p));
    elements_.push_back(std::move(element));
  }
  // Neighbours that are no element are open sides; sides the element lacks are dropped.
  for (TElement& element : elements_) {
    for (int32_t& n : element.neighbours)
      if (n < 0 || n >= count) n = -1;
    int32_t sides = int32_t(element.neighbours.size());
    for (std::vector<int32_t>& passage : element.links)
      std::erase_if(passage, [&](int32_t side) { return side < 0 || side >= sides; });
  }
  // played_ holds one empty flag list per element; PlayFlow sizes each list to the element's
  // passages.
  played_.assign(elements_.size(), {});
  passlessFactories_.clear();
  SetElementLayers();
  if (shuffle_)
    for (int32_t i = 0; i < count; ++i) TurnElement(i, Random(10), "shuffle");
}

void TPipeWidget::SetOwner(IWidgetOwner* owner) {
  // Another owner's chain may hold the pass factories the old one lacked.
  passlessFactories_.clear();
  // The cache is cleared before the base class takes the new owner.
  TMiniGameWidget::SetOwner(owner);
}

void TPipeWidget::SetElementLayers() {
  for (const TElement& element : elements_) {
    Ref<IWidget> container = FindWidget(element.widget + destSuffix_);
    Ref<IWidgetCollection> children = container ? container->GetChildren() : nullptr;
    for (size_t i = 0; i < element.links.size(); ++i) {
      // With four sides and passage {0, 2} the mask is "1010", so the layer comes from the factory
      // "element_1010".
      std::string mask(element.neighbours.size(), '0');
      for (int32_t side : element.links[i]) mask[size_t(side)] = '1';
      Ref<IParamCollection> params = NewParams();
      params->SetValue("layer", Variant::Integer(int32_t(i)));
      Ref<IWidget> layer = CreateWidgetFromFactory("element_" + mask, params);
      // A layer is only added when both the layer and the container with its children exist.
      if (layer && children) children->Add(layer);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Turns

void TPipeWidget::TurnElement(int32_t index, int32_t k, const std::string& factory) {
  if (index < 0 || index >= int32_t(elements_.size())) return;
  TElement& element = elements_[size_t(index)];
  int32_t sides = int32_t(element.neighbours.size());
  // An element without sides has nothing to turn.
  if (sides == 0) return;
  // k = 0 undoes every turn so far, returning the element to its loaded orientation.
  if (k == 0) k = SaturateInt32(-int64_t(element.turns));
  // |k| steps of one side each are one shift of k modulo the sides.
  int32_t shift = int32_t(((int64_t(k) % sides) + sides) % sides);
  for (std::vector<int32_t>& passage : element.links)
    for (int32_t& side : passage) side = (side + shift) % sides;
  // turns keeps the plain sum of k, not reduced by the sides, so two full turns read as 8 on four
  // sides.
  element.turns = SaturateInt32(int64_t(element.turns) + k);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  // The angle is turns times 90: turns -2 gives -180.
  params->SetValue("angle", Variant::Integer(SaturateInt32(int64_t(element.turns) * 90)));
  params->SetValue("elem", Variant(element.widget));
  if (Ref<IWidget> widget = MakeChild(factory, params)) widget->SetPaused(false);
}

std::string TPipeWidget::TurnsText() const {
  std::string text;
  // Three elements turned 1, 0 and -2 give "1;0;-2;".
  for (const TElement& element : elements_) text += std::to_string(element.turns) + ";";
  return text;
}

void TPipeWidget::ApplyTurns(const std::string& text) {
  std::vector<std::string> entries = Split(text, ';');
  // Entries past the elements, and those that are no number, are passed over.
  for (size_t j = 0; j < entries.size() && j < elements_.size(); ++j) {
    int32_t k = 0;
    // Each entry is added to the element's turns, so "0" resets an element while "1" turns it one
    // step further.
    if (TryTextToInt(entries[j], k)) TurnElement(int32_t(j), k, "shuffle");
  }
  CheckWin();
}

bool TPipeWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // Only left and right presses on a hovered widget turn anything.
  if ((message != input::kLeftButtonDown && message != input::kRightButtonDown) || !hovered_)
    return result;
  // Element widgets are matched with the "desk/" prefix before the hovered widget's name.
  std::string clicked = "desk/" + hovered_->GetName();
  for (const TElement& element : elements_)
    if (element.widget == clicked) {
      // A left press turns the element one step forward, a right press one step back.
      TurnElement(element.index, message == input::kLeftButtonDown ? 1 : -1, "turn");
      break;
    }
  return result;
}

// ---------------------------------------------------------------------------------------
// The flow

int32_t TPipeWidget::SideTowards(const TElement& element, const std::vector<int32_t>& passage,
                                 int32_t from) const {
  for (int32_t side : passage)
    if (element.neighbours[size_t(side)] == from) return side;
  return -1;
}

bool TPipeWidget::IsWhole() {
  int32_t in = -1, out = -1;
  for (const TElement& element : elements_) {
    // When several elements share a type, the last one listed is used.
    if (element.type == "in") in = element.index;
    if (element.type == "out") out = element.index;
  }
  return in >= 0 && out >= 0 && TraceFlow(in, out) >= 0;
}

bool TPipeWidget::CheckWin() {
  int32_t in = -1, out = -1;
  for (const TElement& element : elements_) {
    if (element.type == "in") in = element.index;
    if (element.type == "out") out = element.index;
  }
  if (in < 0 || out < 0 || TraceFlow(in, out) < 0) return false;
  // Every passage flag is cleared, so each win plays the whole flow afresh.
  for (std::vector<bool>& passages : played_) passages.clear();
  // When a child named "win" exists, the first passes are chained behind it instead of starting at
  // once.
  PlayFlow(in, -1, HasChild("win") ? "win" : "");
  return true;
}

int32_t TPipeWidget::TraceFlow(int32_t in, int32_t) {
  // Visits are reset so each trace starts with fresh loop counts.
  for (TElement& element : elements_) element.visits = 0;
  int32_t found = -1;
  const TElement& start = elements_[size_t(in)];
  for (const std::vector<int32_t>& passage : start.links)
    for (int32_t side : passage) {
      int32_t neighbour = start.neighbours[size_t(side)];
      // Every side of the start is tried; the last connected neighbour is the one answered.
      if (neighbour >= 0 && IsConnected(neighbour, in)) found = neighbour;
    }
  return found;
}

bool TPipeWidget::IsConnected(int32_t index, int32_t from) {
  TElement& element = elements_[size_t(index)];
  for (const std::vector<int32_t>& passage : element.links) {
    int32_t entry = SideTowards(element, passage, from);
    if (entry < 0) continue;
    // An "out" element answers only when one of its passages has a side facing the element the
    // flow came from.
    if (element.type == "out") return true;
    // Each element is passed at most once per passage it has: a loop ends.
    if (++element.visits > int32_t(element.links.size())) continue;
    for (int32_t side : passage) {
      int32_t neighbour = element.neighbours[size_t(side)];
      if (side != entry && neighbour >= 0 && IsConnected(neighbour, index)) return true;
    }
  }
  return false;
}

void TPipeWidget::PlayFlow(int32_t index, int32_t from, const std::string& tail) {
  TElement& element = elements_[size_t(index)];
  std::vector<bool>& played = played_[size_t(index)];
  // Resizing keeps earlier flags and adds false ones for new passages.
  played.resize(element.links.size());
  for (size_t i = 0; i < element.links.size(); ++i) {
    const std::vector<int32_t>& passage = element.links[i];
    int32_t entry = SideTowards(element, passage, from);
    // A passage already played is passed over, which ends loops in the flow.
    if (entry < 0 || played[i]) continue;
    played[i] = true;
    // The passage's sides, turned so that the one it is entered by comes first.
    size_t first = size_t(std::find(passage.begin(), passage.end(), entry) - passage.begin());
    size_t count = passage.size();
    std::string made;
    // An existing child with the pass name is reused instead of making another.
    const std::string& name = HasChild(element.passNames[i])
                                  ? element.passNames[i]
                                  : MakePass(element, i, first, tail, made);
    for (size_t s = 1; s < count; ++s) {
      int32_t neighbour = element.neighbours[size_t(passage[(first + s) % count])];
      // Each exit other than the entry leads to its neighbour, with this pass as the tail to chain
      // behind.
      if (neighbour >= 0) PlayFlow(neighbour, index, name);
    }
  }
}

const std::string& TPipeWidget::MakePass(const TElement& element, size_t i, size_t first,
                                         const std::string& tail, std::string& made) {
  // A factory that has failed before is not tried again for this owner.
  if (std::ranges::find(passlessFactories_, element.passFactory) != passlessFactories_.end())
    return element.passNames[i];
  const std::vector<int32_t>& passage = element.links[i];
  std::string passcode;
  for (size_t s = 0; s < passage.size(); ++s) {
    if (s) passcode += '_';
    // Passage {1, 3, 0} entered by side 3 (first = 1) gives the passcode "3_0_1".
    passcode += std::to_string(passage[(first + s) % passage.size()]);
  }
  // One parameter collection is kept and overwritten for every pass.
  if (!passParams_) passParams_ = NewParams();
  passParams_->SetValue("id", Variant::Integer(element.index));
  passParams_->SetValue("elem", Variant(element.widget));
  passParams_->SetValue("passcode", Variant(passcode));
  passParams_->SetValue("layer", Variant::Integer(int32_t(i)));
  Ref<IWidget> pass = MakeChild(element.passFactory, passParams_);
  if (!pass) {
    // The failing factory is remembered, and the pass name is answered as if it existed.
    passlessFactories_.push_back(element.passFactory);
    return element.passNames[i];
  }
  made = pass->GetName();
  Ref<IWidget> before = tail.empty() ? nullptr : children_->GetByName(tail);
  if (before) {
    Variant next = before->GetProperty("next");
    std::string text = next.IsEmpty() || next.IsNull() ? std::string() : next.ToString();
    // The new pass's name is appended to the tail's "next": an empty "next" becomes ";pass_2_0".
    before->SetProperty("next", Variant(text + ";" + made));
  } else {
    // A pass with no existing predecessor is unpaused at once.
    pass->SetPaused(false);
  }
  return made;
}

// ---------------------------------------------------------------------------------------
// Results

void TPipeWidget::Win(const Ref<IParamCollection>& params) {
  Ref<IParamCollection> p = params ? params : NewParams();
  // A missing collection is replaced by a new one, so "turns" always reaches the base Win.
  p->SetValue("turns", Variant(TurnsText()));
  TMiniGameWidget::Win(p);
}

void TPipeWidget::Skip() {
  // A way already whole that its data ends through "need_skip" was solved, not skipped.
  bool whole = IsWhole();
  // The owner may forward "turns" to a game through an alias.
  if (auto* owner = InterfaceCast<IWidget>(owner_))
    owner->SetProperty("turns", Variant(kSkipTurns));
  // The turns were handed to the owner first, and a whole way still ends through Win.
  if (whole) return Win();
  TMiniGameWidget::Skip();
}
