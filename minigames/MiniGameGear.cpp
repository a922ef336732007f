/*
 * Runs a gear puzzle: gears are read with their widgets and radii, pins with positions, and each
 * pinned gear's widget is moved onto its pin. Whenever a pin gains or loses a gear, the meshing
 * between pins is rebuilt and the rates recomputed by walking out from every driving pin
 * (lock_impulse with a nonzero impulse), each reached gear taking its driver's rate scaled by
 * their radii with the sign flipped. Each gear widget's time_rate follows its pin's rate, and the
 * game is won once no need_impulse_not_null pin is left at zero. Dragging frees a gear's pin; a
 * drop offers it to a close free pin and, with return_idle, sends a still gear home, and a win
 * reached during a drop waits for the drop's feedback.
 */
#include "minigames/MiniGameGear.h"

#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

double Distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

// push_gear is an action: setting it calls PushGear with whatever gear_name, gear_name_x and
// gear_name_y hold at that moment; its value is ignored.
const TPropertyTable& TMiniGameGear::Properties() {
  using G = TMiniGameGear;
  static const TPropertyTable table(
      TMiniGameWidget::Properties(),
      {
          Prop("gear_name", &G::gearName_),
          Prop("gear_name_x", &G::gearX_),
          Prop("gear_name_y", &G::gearY_),
          Prop<G>("push_gear", nullptr, [](G& g, const Variant&) { g.PushGear(); }),
          Attr("return_idle", &G::returnIdle_).Bool(),
      },
      ReadByHand{"infelicity"});
  return table;
}

void TMiniGameGear::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  infelicity_ = ReadXmlInt(node, "infelicity", 0);
  // Gears come before pins, which are checked against the gear count.
  ReadGears(node);
  ReadPins(node);
  // PlaceGearsOnPins rebuilds meshing and rates, and can already call Win.
  gearName_ = "null_widget";
  gearX_ = gearY_ = 0;
  dragged_ = -1;
  dragging_ = false;
  PlaceGearsOnPins();
  // A layout that turns every pin that must turn is won already.
  playing_ = !won_;
}

void TMiniGameGear::ReadGears(const Ref<IHierStorage>& node) {
  gears_.clear();
  Ref<IHierStorage> section = node->GetChild("gears", 0);
  int count = section ? section->GetChildCount("gear") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> gearNode = section->GetChild("gear", i);
    TGear gear;
    gear.name = ReadXmlStr(gearNode, "widget", "null_widget");
    gear.widget = FindWidget(gear.name);
    if (gear.widget) {
      gear.homeX = gear.widget->GetAnchorLeft();
      gear.homeY = gear.widget->GetAnchorTop();
      // The gear stands still at angle 0 until the rates give it a time_rate.
      gear.widget->SetProperty("time_rate", Variant(0.0));
      gear.widget->SetProperty("startangle", Variant(0.0));
      gear.widget->SetProperty("angle", gear.widget->GetProperty("startangle"));
    } else {
      // It still meshes on its pin, but nothing shows it and nobody can pick it up.
      WarnAboutNode(gearNode, "widget \"" + gear.name + "\" not found");
    }
    std::string radius = ReadXmlStr(gearNode, "radius");
    // Commas become points before parsing; a missing, unparseable or infinite radius falls back to
    // half the width of the gear's inner_widget, else to a random value.
    if (!TryTextToFloat(CommaToPoint(radius), gear.radius) || !std::isfinite(gear.radius)) {
      if (!radius.empty()) WarnAboutNode(gearNode, "radius \"" + radius + "\" is no number");
      Ref<IWidget> inner = FindWidget(gear.name + "/inner_widget");
      gear.radius = inner ? inner->GetWidth() / 2.0 : Random(50) + 20;
    }
    int32_t tooth = ReadXmlInt(gearNode, "tooth", 1);
    // Example: 12 teeth give 30 degrees; 0 teeth give 0 instead of a division by zero.
    gear.toothAngle = tooth != 0 ? 360.0 / tooth : 0;
    gear.group = ReadXmlInt(gearNode, "group", 0);
    gears_.push_back(std::move(gear));
  }
}

void TMiniGameGear::ReadPins(const Ref<IHierStorage>& node) {
  pins_.clear();
  Ref<IHierStorage> section = node->GetChild("pins", 0);
  int count = section ? section->GetChildCount("pin") : 0;
  // With no gears no pin is read, so pins_ stays empty.
  if (gears_.empty()) {
    if (count) WarnAboutNode(node, "pins without gears are not read");
    return;
  }
  std::vector<bool> pinned(gears_.size(), false);
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> pinNode = section->GetChild("pin", i);
    TPin pin;
    pin.gear = ReadXmlInt(pinNode, "gear", -1);
    // -1 marks an empty pin; an index past the gears, or a gear already on an earlier pin, also
    // leaves the pin empty, so each gear lies on at most one pin, as PinOf assumes.
    if (pin.gear != -1 && (pin.gear < 0 || size_t(pin.gear) >= gears_.size())) {
      WarnAboutNode(pinNode, "gear " + std::to_string(pin.gear) + " is past the " +
                                 std::to_string(gears_.size()) + " gears; the pin holds none");
      pin.gear = -1;
    } else if (pin.gear >= 0 && pinned[size_t(pin.gear)]) {
      WarnAboutNode(pinNode, "gear " + std::to_string(pin.gear) +
                                 " is on an earlier pin already; this pin holds none");
      pin.gear = -1;
    }
    if (pin.gear >= 0) pinned[size_t(pin.gear)] = true;
    pin.x = ReadXmlInt(pinNode, "x", 0);
    pin.y = ReadXmlInt(pinNode, "y", 0);
    pin.lockImpulse = ReadXmlBool(pinNode, "lock_impulse", false);
    pin.lockGears = ReadXmlBool(pinNode, "lock_gears", false);
    // Only a lock_impulse pin keeps this value; RecomputeImpulses zeroes every other pin's
    // impulse.
    pin.impulse = ReadXmlFloat(pinNode, "impulse", 1);
    if (!std::isfinite(pin.impulse)) pin.impulse = 0;
    pin.needImpulseNotNull = ReadXmlBool(pinNode, "need_impulse_not_null", false);
    pins_.push_back(std::move(pin));
  }
}

int32_t TMiniGameGear::PinOf(int32_t gear) const {
  if (gear < 0) return -1;
  for (size_t p = 0; p < pins_.size(); ++p)
    if (pins_[p].gear == gear) return int32_t(p);
  return -1;
}

// ---------------------------------------------------------------------------------------
// Meshing and impulses

void TMiniGameGear::PlaceGearsOnPins() {
  for (const TPin& pin : pins_) {
    if (pin.gear < 0) continue;
    // Each pinned gear's widget anchor is set to its pin's x and y.
    if (const Ref<IWidget>& widget = gears_[size_t(pin.gear)].widget) {
      widget->SetAnchorLeft(pin.x);
      widget->SetAnchorTop(pin.y);
    }
  }
  RebuildMeshing();
}

bool TMiniGameGear::Mesh(int32_t a, int32_t b) const {
  // Both must lie on pins.
  int32_t pa = PinOf(a), pb = PinOf(b);
  if (pa < 0 || pb < 0) return false;
  double d =
      Distance(pins_[size_t(pa)].x, pins_[size_t(pa)].y, pins_[size_t(pb)].x, pins_[size_t(pb)].y);
  // m is how far the rims overlap; they mesh when it lies between 0 and infelicity. With radii 30
  // and 20 and infelicity 5: pins 48 apart give m=2, a mesh; 52 apart give -2, no contact; 40
  // apart give 10, too deep.
  double m = gears_[size_t(a)].radius + gears_[size_t(b)].radius - d;
  return m >= 0 && m <= infelicity_;
}

void TMiniGameGear::RebuildMeshing() {
  for (TPin& pin : pins_) pin.meshing.clear();
  // Each pair of pinned gears is tried once and, when it meshes, links their pins both ways; an
  // unpinned gear never meshes.
  for (int32_t a = 0; a < int32_t(gears_.size()); ++a)
    for (int32_t b = a + 1; b < int32_t(gears_.size()); ++b) {
      if (!Mesh(a, b)) continue;
      int32_t pa = PinOf(a), pb = PinOf(b);
      pins_[size_t(pa)].meshing.push_back(pb);
      pins_[size_t(pb)].meshing.push_back(pa);
    }
  RecomputeImpulses();
}

void TMiniGameGear::RecomputeImpulses() {
  // Non-driving pins lose their rate first, so the walks below start from the drivers alone.
  for (TPin& pin : pins_)
    if (!pin.lockImpulse) pin.impulse = 0;
  // Only the driving pins start a walk: the pins they reach are not walked again.
  for (int32_t p = 0; p < int32_t(pins_.size()); ++p)
    if (pins_[size_t(p)].lockImpulse && pins_[size_t(p)].impulse != 0) Propagate(p);
  for (int32_t g = 0; g < int32_t(gears_.size()); ++g) {
    int32_t pin = PinOf(g);
    // A gear off any pin stands still.
    if (const Ref<IWidget>& widget = gears_[size_t(g)].widget)
      widget->SetProperty("time_rate", Variant(pin < 0 ? 0.0 : pins_[size_t(pin)].impulse));
  }
  // The first need_impulse_not_null pin at zero ends the check without a win.
  for (const TPin& pin : pins_)
    if (pin.needImpulseNotNull && pin.impulse == 0) return;
  // During a drop the win is only noted, for EndDrag to call afterwards.
  if (holdWin_) {
    winHeld_ = true;
    return;
  }
  Win();
}

bool TMiniGameGear::DriveFrom(int32_t p) {
  TPin& pin = pins_[size_t(p)];
  // A driver keeps its own rate.
  if (pin.gear < 0 || pin.lockImpulse) return false;
  // The first meshing neighbour that turns decides; a zero divisor leaves the pin at zero without
  // trying the others, though the walk may reach it again from another turning neighbour.
  for (int32_t c : pin.meshing) {
    const TPin& driver = pins_[size_t(c)];
    if (driver.impulse == 0) continue;
    double d = Distance(pin.x, pin.y, driver.x, driver.y);
    double rp = gears_[size_t(pin.gear)].radius, rc = gears_[size_t(driver.gear)].radius;
    double e = std::fabs(std::fabs(d - rc) - rp);  // the overlap of the rims
    // The driven gear turns the other way at the ratio of the radii less the overlap e. Touching
    // rims give e=0: rc 30, rp 20 and a driver rate 1 yield -1.5; pins 48 apart give e=2 and
    // -28/18, about -1.56.
    double impulse = -(rc - e) * driver.impulse / (rp - e);
    // A gear with no rim left to turn (a zero divisor) takes no rate.
    if (rp - e == 0 || !std::isfinite(impulse)) return false;
    pin.impulse = impulse;
    PushImpulseWidget(p);
    return true;
  }
  return false;
}

void TMiniGameGear::Propagate(int32_t start) {
  // A depth-first walk kept on walk_ as pairs of a pin and the index of its next neighbour, so
  // long chains of gears need no recursion.
  walk_.clear();
  walk_.emplace_back(start, 0);
  while (!walk_.empty()) {
    auto& [p, next] = walk_.back();
    const std::vector<int32_t>& meshing = pins_[size_t(p)].meshing;
    if (next >= meshing.size() || pins_[size_t(p)].impulse == 0) {
      walk_.pop_back();
      continue;
    }
    // next is advanced before emplace_back, which can reallocate walk_ and leave the p and next
    // bindings dangling.
    int32_t q = meshing[next++];
    // A turning pin is never driven again, which ends the walk even when the meshing has cycles;
    // the first path to reach a pin sets its rate.
    if (pins_[size_t(q)].impulse != 0) continue;
    DriveFrom(q);
    if (pins_[size_t(q)].impulse != 0) walk_.emplace_back(q, 0);
  }
}

// The pin must hold a gear, as DriveFrom checks before calling.
void TMiniGameGear::PushImpulseWidget(int32_t p) {
  const TPin& pin = pins_[size_t(p)];
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("pin_id", Variant::Integer(p));
  params->SetValue("gear_id", Variant::Integer(pin.gear));
  params->SetValue("gear_name", Variant(gears_[size_t(pin.gear)].name));
  params->SetValue("impulse", Variant(pin.impulse));
  Ref<IWidget> widget = CreateWidgetFromFactory("push_impulse", params);
  if (!widget) return;
  // Any child already named as the new widget is passed to KillChild before the new one is added
  // and started.
  KillChild(widget->GetName());
  children_->Add(widget);
  widget->SetPaused(false);
}

// ---------------------------------------------------------------------------------------
// Drags

bool TMiniGameGear::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // The base handler always runs; nothing more happens while the game is not being played.
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (!playing_) return result;
  if (dragging_ && (IsDragRelease(message) || message == input::kLeftButtonDown)) {
    // A hand that carried the gear lets go where it is; a press while one is carried
    // (after a click picked it up) puts it down too, rather than leaving it loose wherever
    // the pointer took it while another is picked up.
    FollowPointer();
    EndDrag();
    return result;
  }
  if (message == input::kLeftButtonDown && hovered_) PressWidget(GetHoveredWidgetName());
  return result;
}

void TMiniGameGear::FollowPointer() {
  IWidget* widget = gears_[size_t(dragged_)].widget.get();
  // The gear stays put while the pointer is outside the block.
  if (!widget || IsOutsideBlock(mouse_)) return;
  // The offset keeps the grab point under the pointer: a gear at (100,80) pressed at (120,95) has
  // offset (-20,-15), so a pointer at (200,150) puts its anchor at (180,135).
  widget->SetAnchorLeft(double(mouse_.X) + dragOffset_.X);
  widget->SetAnchorTop(double(mouse_.Y) + dragOffset_.Y);
}

void TMiniGameGear::PressWidget(const std::string& name) {
  int32_t gear = -1;
  // With several gears of that name, the last one with a widget is taken.
  for (int32_t g = 0; g < int32_t(gears_.size()); ++g)
    if (gears_[size_t(g)].widget && gears_[size_t(g)].name == name) gear = g;
  // A press on anything but a gear neither starts nor ends a drag.
  if (gear < 0) return;
  if (dragging_ && gear == dragged_) {
    EndDrag();
    return;
  }
  int32_t pin = PinOf(gear);
  // A gear on a lock_gears pin cannot be picked up.
  if (pin >= 0 && pins_[size_t(pin)].lockGears) {
    dragged_ = -1;
    dragging_ = false;
    return;
  }
  IWidget* widget = gears_[size_t(gear)].widget.get();
  // The anchor is rounded and the difference saturated to int32, so a far-off anchor cannot
  // overflow the offset.
  dragOffset_ = {SaturateInt32(int64_t(RoundHalfEven(widget->GetAnchorLeft())) - mouse_.X),
                 SaturateInt32(int64_t(RoundHalfEven(widget->GetAnchorTop())) - mouse_.Y)};
  BeginDrag(gear);
}

void TMiniGameGear::GearFeedback(const char* factory, int32_t gear) {
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant(gears_[size_t(gear)].name));
  MakeFeedback(factory, params);
}

void TMiniGameGear::BeginDrag(int32_t gear) {
  dragged_ = gear;
  dragging_ = true;
  // The gear stops turning, and its pin is freed before the rebuild so nothing is driven through
  // it any more.
  gears_[size_t(gear)].widget->SetProperty("time_rate", Variant(0.0));
  int32_t pin = PinOf(gear);
  if (pin >= 0) pins_[size_t(pin)].gear = -1;
  RebuildMeshing();
  GearFeedback("pick_gear", gear);
}

void TMiniGameGear::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  if (!dragging_) return;
  // Leaving the block ends the drag where the gear last followed the pointer.
  if (IsOutsideBlock(mouse_)) {
    EndDrag();
    return;
  }
  FollowPointer();
}

void TMiniGameGear::EndDrag() {
  // dragged_ stays set until the end, since the steps below index the gear with it.
  dragging_ = false;
  int32_t gear = dragged_;
  // The drop's own answer (the gear put down, no longer lit in hand) plays before the win,
  // whose feedback would otherwise hold it back till the game is gone.
  holdWin_ = true;
  // The drop first tries a free pin, then, with return_idle, sends a pinned gear that does not
  // turn back home; either step may rebuild the rates.
  OfferToPins(gear);
  SendHomeIfIdle(gear);
  holdWin_ = false;
  // The clamp into the block comes after the pin and home steps.
  KeepInsideBlock(gears_[size_t(gear)].widget.get());
  GearFeedback("unpick", gear);
  dragged_ = -1;
  if (winHeld_) {
    winHeld_ = false;
    Win();
  }
}

void TMiniGameGear::OfferToPins(int32_t gear) {
  IWidget* widget = gears_[size_t(gear)].widget.get();
  // A gear that holds a pin keeps it.
  if (!widget || PinOf(gear) >= 0) return;
  double x = widget->GetAnchorLeft(), y = widget->GetAnchorTop();
  for (TPin& pin : pins_) {
    // The first free pin whose distance from the anchor is strictly below infelicity takes the
    // gear, and PlaceGearsOnPins snaps it on; the negated test also skips a NaN distance. Example:
    // pin (200,150), drop at (204,147), distance 5, infelicity 6: the gear lands at (200,150).
    if (pin.gear >= 0 || !(Distance(x, y, pin.x, pin.y) < infelicity_)) continue;
    pin.gear = gear;
    PlaceGearsOnPins();
    return;
  }
}

void TMiniGameGear::SendHomeIfIdle(int32_t gear) {
  int32_t pin = PinOf(gear);
  if (!returnIdle_ || pin < 0) return;
  const TPin& held = pins_[size_t(pin)];
  // A driving pin, or one that turns, keeps its gear.
  if (held.lockImpulse || held.impulse != 0) return;
  pins_[size_t(pin)].gear = -1;
  TGear& g = gears_[size_t(gear)];
  if (g.widget) {
    g.widget->SetAnchorLeft(g.homeX);
    g.widget->SetAnchorTop(g.homeY);
  }
  RebuildMeshing();
}

void TMiniGameGear::KeepInsideBlock(IWidget* widget) {
  double left = widget->GetAnchorLeft(), top = widget->GetAnchorTop();
  double right = double(blockLeft_) + blockWidth_, bottom = double(blockTop_) + blockHeight_;
  // Right and bottom are clamped before left and top, so a widget larger than the block ends
  // against the left or top edge. Example: block left 0, width 300, a widget 80 wide at 260 moves
  // to 220.
  if (left + widget->GetWidth() > right) left = right - widget->GetWidth();
  if (left < blockLeft_) left = blockLeft_;
  if (top + widget->GetHeight() > bottom) top = bottom - widget->GetHeight();
  if (top < blockTop_) top = blockTop_;
  widget->SetAnchorLeft(left);
  widget->SetAnchorTop(top);
}

void TMiniGameGear::PushGear() {
  int32_t gear = -1;
  // The last gear with that name is used; an unknown name or a gear without a widget does nothing.
  for (int32_t g = 0; g < int32_t(gears_.size()); ++g)
    if (gears_[size_t(g)].name == gearName_) gear = g;
  if (gear < 0 || !gears_[size_t(gear)].widget) return;
  IWidget* widget = gears_[size_t(gear)].widget.get();
  // The gear goes to gear_name_x plus 178 and gear_name_y, then is offered to the pins; a gear
  // already on a pin is moved but keeps its pin.
  widget->SetAnchorLeft(gearX_ + 178);
  widget->SetAnchorTop(gearY_);
  OfferToPins(gear);
}
