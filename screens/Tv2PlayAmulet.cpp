#include "screens/Tv2PlayAmulet.h"

#include <algorithm>
#include <cmath>

#include "foundation/CheckedMath.h"

namespace {

void ShowAndRestart(const Ref<IWidget>& widget, const char* child, bool visible) {
  if (!widget) return;
  widget->SetVisible(visible);
  if (Ref<IWidget> step = ChildNamed(widget, child)) step->Restart();
}

bool HasMiniGame(const Ref<IWidget>& group) {
  Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
  if (!children) return false;
  for (int i = 0; i < children->Count(); ++i)
    if (Ref<IWidget> child = children->GetByIndex(i))
      if (child->GetName().find("minigame") != std::string::npos) return true;
  return false;
}

}  // namespace

void TPlayAmulet::Reset() {
  // Amulet mode ends while its target is still known: the darkness, the crystal's sound
  // and the hint charge would otherwise stay as they are into the next level.
  Stop();
  mode_ = false;
  queued_ = false;
  target_ = nullptr;
  dolls_.clear();
}

bool TPlayAmulet::QueuePress(const TPoint& point) {
  Ref<IWidget> button = widgets_.Ui("button_amulet");
  if (!button || !button->IsVisible() || button->IsEnabled() || mode_ || !enabled_ ||
      !HasWaitingDoll() || !widgets_.ui)
    return false;
  // A hand lands a few pixels off a button this small.
  constexpr int32_t kSlack = 4;
  const double left = widgets_.ui->GetAnchorLeft() + button->GetAnchorLeft();
  const double top = widgets_.ui->GetAnchorTop() + button->GetAnchorTop();
  if (point.X < left - kSlack || point.X >= left + button->GetWidth() + kSlack ||
      point.Y < top - kSlack || point.Y >= top + button->GetHeight() + kSlack)
    return false;
  queued_ = true;
  return true;
}

bool TPlayAmulet::TakeQueuedPress() {
  const bool queued = queued_;
  queued_ = false;
  return queued;
}

void TPlayAmulet::Enable(const Ref<IWidget>& target) {
  if (!target) return;
  enabled_ = true;
  target_ = target;
  if (std::find(dolls_.begin(), dolls_.end(), target) == dolls_.end()) dolls_.push_back(target);
  if (Ref<IWidget> button = widgets_.Ui("button_amulet")) {
    button->SetEnabled(true);
    button->SetMouseStop(true);
  }
}

void TPlayAmulet::Disable() {
  if (Ref<IWidget> button = widgets_.Ui("button_amulet")) {
    button->SetEnabled(false);
    button->SetMouseStop(false);
  }
}

void TPlayAmulet::ShowControls(bool active) {
  if (Ref<IWidget> button = widgets_.Ui("button_amulet")) button->SetVisible(!active);
  if (Ref<IWidget> back = widgets_.Ui("button_amulet_return")) back->SetVisible(active);
  screen_.ShowWidget("amulet_darkness", active);
  ShowAndRestart(widgets_.Ui("voodoo_help_text"), active ? "start" : "stop", active);
}

bool TPlayAmulet::Start() {
  if (!target_) return false;
  ShowControls(true);
  mode_ = true;
  // The amulet's cursor is the current one while the mode lasts: the one before it comes
  // back at the end, or the crystal would stay on the pointer.
  if (Ref<ICursor> current = cursor_.Current(); current && current->GetName() != "amulet")
    cursorBefore_ = current->GetName();
  cursor_.Select("amulet");
  screen_.PlaySound("sound_voodoo_crystal");
  return true;
}

void TPlayAmulet::Stop() {
  if (!target_) return;
  ShowControls(false);
  // Only a mode that ran gives its cursor back: out of it the current one stands (a thing
  // taken from the panel is the pointer, and must not get the arrow over it).
  if (mode_ && !cursorBefore_.empty()) cursor_.Select(cursorBefore_);
  cursorBefore_.clear();
  mode_ = false;
  cursor_.Reselect();
  target_->SetTransparentLevel(0);
  for (const Ref<IWidget>& doll : dolls_)
    if (Waiting(doll)) doll->SetTransparentLevel(0);
  screen_.StopSound("sound_voodoo_crystal");
}

bool TPlayAmulet::HasWaitingDoll() const {
  return std::any_of(dolls_.begin(), dolls_.end(), Waiting);
}

bool TPlayAmulet::Waiting(const Ref<IWidget>& doll) {
  return doll && !doll->IsDead() && doll->GetOwner();
}

double TPlayAmulet::DistanceTo(const Ref<IWidget>& doll, const TPoint& point) const {
  Ref<IWidget> open = screen_.GetOpenApproach();
  IWidgetOwner* owner = doll->GetOwner();
  const bool inView = open ? owner == InterfaceCast<IWidgetOwner>(open.get())
                           : owner == InterfaceCast<IWidgetOwner>(widgets_.objects.get());
  if (!inView) return kFar;
  return std::hypot(point.X - doll->GetAnchorLeft(), point.Y - doll->GetAnchorTop());
}

void TPlayAmulet::UpdateDarkness(const TPoint& point) {
  Ref<ICursor> cursor = cursor_.Current();
  Ref<IWidget> cursorWidget = cursor ? cursor->GetWidget() : nullptr;
  if (!target_ || !target_->GetOwner() || !cursorWidget) {
    Stop();
    return;
  }
  Ref<IWidget> open = screen_.GetOpenApproach();
  if (HasMiniGame(open)) {
    Stop();
    return;
  }
  // The crystal glows for the nearest doll still hidden, and each doll shows as near as
  // the mouse comes to it.
  double d = kFar;
  auto reveal = [&](const Ref<IWidget>& doll) {
    const double distance = DistanceTo(doll, point);
    d = std::min(d, distance);
    const double level = distance < kNear ? (kNear - distance) * 255 / kNear : 0;
    doll->SetProperty("transparentlevel", Variant(level));
  };
  reveal(target_);
  for (const Ref<IWidget>& doll : dolls_)
    if (doll != target_ && Waiting(doll)) reveal(doll);
  Ref<IWidget> mask = widgets_.Ui("color_mask");
  Ref<IWidget> shine = cursorWidget->FindWidget("shine");
  if (mask && shine) {
    if (Ref<ISurface> image = mask->GetImage(); image && image->GetWidth() > 0) {
      // The distance reaches 1310: a narrower mask is read at its last column.
      int32_t x = std::clamp(RoundHalfEven(d), 0, image->GetWidth() - 1);
      shine->SetProperty("fillcolor", Variant(int(image->GetPixel(x, 0))));
    }
  }
  Ref<IWidget> darkness = screen_.FindWidget("amulet_darkness");
  IEngine* engine = screen_.GetEngine();
  if (!darkness || !engine) return;
  TPoint mouse = point;
  if (open) {
    mouse.X += RoundHalfEven(open->GetAnchorLeft());
    mouse.Y += RoundHalfEven(open->GetAnchorTop());
  }
  const int32_t width = engine->GetOption("ScreenWidth").ToInt(1024);
  const int32_t height = engine->GetOption("ScreenHeight").ToInt(768);
  const int32_t x = std::min(std::max(-421, mouse.X), width + 79);
  const int32_t y = std::min(std::max(-282, mouse.Y), height + 282);
  darkness->SetAnchorLeft(x - darkness->GetWidth() / 2.0);
  darkness->SetAnchorTop(y - darkness->GetHeight() / 2.0);
}
