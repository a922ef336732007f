/*
 * Binds the options screen's five controls to game options and gives the quit screen its buttons.
 * SetOwner looks up each control by name once the window is loaded. OnShow copies the option
 * values into the controls while settingControls_ is set, so the widget events this raises are not
 * written back. Widget events then either run button reactions or write a control's new state
 * through SetOption. The quit screen ends the engine on its exit button or whenever a screen above
 * it closes.
 */
#include "shell/GameScreenOptions.h"

#include <optional>
#include <string>

#include "foundation/CheckedMath.h"
#include "foundation/Routines.h"
#include "platform/InputConstants.h"
#include "shell/ControlReactions.h"
#include "shell/PlayerDataInterfaces.h"

namespace {

const char* const kShowHints = "ShowHints";
const char* const kSoundVolume = "SoundVolume";
const char* const kCheckBoxState = "CheckBoxState";
const char* const kPosition = "position";

// Gives the spellings that ShowOption compares against, so a stored value reads back the same way.
const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

// Each entry holds the widget name, the option, the parameter that enables the control (nullptr
// for none) and whether it is a checkbox; controls_ uses the same indices.
const std::array<TGameScreenOptions::OptionControl, 5> TGameScreenOptions::kOptionControls = {{
    {"checkbox_screenmode", "FullScreenMode", "IsAvailableWindowedMode", true},
    {"checkbox_widescreenmode", "WideScreenMode", "IsAvailableWideScreenMode", true},
    {"checkbox_showhints", kShowHints, nullptr, true},
    {"trackbar_soundvolume", kSoundVolume, nullptr, false},
    {"trackbar_musicvolume", "MusicVolume", nullptr, false},
}};

// ---------------------------------------------------------------------------------------
// Options

void TGameScreenOptions::SetOwner(IGameScreenOwner* owner) {
  TGameScreen::SetOwner(owner);
  // A widget missing from the window leaves its slot null, and OnShow skips that slot.
  for (size_t i = 0; i < kOptionControls.size(); ++i)
    controls_[i] = root_ ? root_->FindWidget(kOptionControls[i].widgetName) : nullptr;
}

void TGameScreenOptions::ReleaseOwner() {
  for (Ref<IWidget>& control : controls_) control = nullptr;
  TGameScreen::ReleaseOwner();
}

void TGameScreenOptions::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  // Setting values below raises widget events; OnWidgetEvent ignores them while this flag is set.
  settingControls_ = true;
  for (size_t i = 0; i < kOptionControls.size(); ++i)
    if (Ref<IWidget> control = controls_[i]) ShowOption(kOptionControls[i], control.get());
  settingControls_ = false;
}

void TGameScreenOptions::ShowOption(const OptionControl& control, IWidget* widget) {
  if (!owner_) return;
  Variant value = owner_->GetParamValue(control.option);
  // A clear value leaves the control as it was.
  if (!value.IsClear()) {
    if (control.checkBox) {
      // Checked only for "yes" in any case: "Yes" gives true, while "1" gives false.
      widget->SetProperty(kCheckBoxState, Variant(SameText(value.ToString(), "yes")));
    } else {
      // A value that is no integer puts the slider at 0.
      std::optional<int64_t> position = value.TryInt();
      // "75" gives 75, a value above the int32 range gives the int32 maximum, and "abc" gives 0.
      widget->SetProperty(kPosition, Variant(int(position ? SaturateInt32(*position) : 0)));
    }
  }
  if (!control.availability) return;
  Variant available = owner_->GetParamValue(control.availability);
  // The control is enabled unless the parameter says "no"; a clear parameter leaves it unchanged.
  if (!available.IsClear()) widget->SetEnabled(!SameText(available.ToString(), "no"));
}

void TGameScreenOptions::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  // Without an owner no event is acted on, since the option writes and the high-score screen both
  // need it.
  if (!sender || !owner_) return;
  static constexpr ControlReaction<TGameScreenOptions> kButtons[] = {
      {"button_close", true, [](TGameScreenOptions& screen, IWidget&) { screen.Close(nullptr); }},
      {"button_highscores", true,
       [](TGameScreenOptions& screen, IWidget&) {
         screen.owner_->ShowScreen("GS_HighScores", nullptr);
       }},
  };
  std::string name = sender->GetName();
  // Button clicks are handled even while the controls are being filled.
  if (code == control_event::kButtonClick) {
    ReactToControl(*this, *sender, name, code, kButtons);
    return;
  }
  if (settingControls_) return;
  for (const OptionControl& control : kOptionControls)
    if (name == control.widgetName) ApplyOption(control, sender, code);
}

void TGameScreenOptions::ApplyOption(const OptionControl& control, IWidget* sender, int32_t code) {
  if (control.checkBox && code == control_event::kCheckBoxToggled) {
    bool checked = sender->GetProperty(kCheckBoxState).ToBool(false);
    owner_->SetOption(control.option, YesNo(checked));
    // Only ShowHints is also written to the current user profile's parameters, and only when there
    // is a current profile.
    if (std::string(control.option) != kShowHints) return;
    Ref<IUserProfileCollection> profiles = owner_->GetUserProfiles();
    if (Ref<IUserProfile> current = profiles ? profiles->GetCurrent() : nullptr)
      current->GetParams()->SetValue(kShowHints, Variant(YesNo(checked)));
  } else if (!control.checkBox && code == control_event::kTrackBarMoved) {
    // A position that is no integer is written as 0.
    int32_t position = sender->GetProperty(kPosition).ToInt(0);
    owner_->SetOption(control.option, std::to_string(position));
    // A sample of the new volume.
    if (std::string(control.option) == kSoundVolume) sender->PlaySound("sound_checksoundvolume");
  }
}

bool TGameScreenOptions::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  if (TGameScreen::HandleKey(message, keyCode, keyData)) return true;
  // Escape on key-down closes the screen when no widget used it, and counts as handled even if
  // Close fails.
  if (message != input::kKeyDown || keyCode != input::kVkEscape) return false;
  Close(nullptr);
  return true;
}

// ---------------------------------------------------------------------------------------
// Quit

void TGameScreenQuit::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  // Only button clicks are acted on here.
  if (code != control_event::kButtonClick || !sender) return;
  static constexpr ControlReaction<TGameScreenQuit> kButtons[] = {
      {"button_exit", true,
       [](TGameScreenQuit& screen, IWidget&) {
         if (IEngine* engine = screen.GetEngine()) engine->Terminate();
       }},
      {"button_cancel", true, [](TGameScreenQuit& screen, IWidget&) { screen.Close(nullptr); }},
  };
  ReactToControl(*this, *sender, sender->GetName(), code, kButtons);
}

// The base call restarts the input guard before the engine is told to end.
void TGameScreenQuit::OnChildClosed(const std::string& name, const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  // Whatever was asked above the quit screen, the game ends.
  if (IEngine* engine = GetEngine()) engine->Terminate();
}
