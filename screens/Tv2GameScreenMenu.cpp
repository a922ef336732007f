/*
 * The pause menu shown over a game. Showing it sets the level caption from the "text" parameter.
 * Its buttons are dispatched through a table of name-keyed reactions. "Main menu" and "restart"
 * first open a query screen, and the menu closes only when that screen answers "button_yes".
 * Escape, or a click outside any control, closes it with no result.
 */
#include "screens/Tv2GameScreenMenu.h"

#include "platform/InputConstants.h"
#include "shell/ControlReactions.h"

namespace {

constexpr const char* kQueryMainMenu = "GS_QueryMainMenu";
constexpr const char* kQueryRestart = "GS_QueryRestart";

Ref<IParamCollection> ButtonResult(const std::string& button) {
  // The close result: one "Button" parameter holding the given name.
  return SingleParam("Button", Variant(button));
}

}  // namespace

void TTavelor2GameScreenMenu::Show(const Ref<IParamCollection>& params) {
  // The caption is hidden when there is no "text" parameter or it is empty.
  if (Ref<IWidget> caption = FindWidget("current_level_caption")) {
    const std::string text = params ? params->GetValue("text", Variant("")).ToString() : "";
    caption->SetProperty("text_utf8", Variant(text));
    caption->SetVisible(!text.empty());
  }
  TGameScreen::Show(params);
}

void TTavelor2GameScreenMenu::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  IGameScreenOwner* game = GetOwner();
  if (!sender || !game) return;
  using Screen = TTavelor2GameScreenMenu;
  // Static, so the table is built once; ReactToControl matches the sender's name against each
  // row's first field.
  static constexpr ControlReaction<Screen> kButtons[] = {
      {"button_unpause", false,
       [](Screen& screen, IWidget& button) { screen.Close(ButtonResult(button.GetName())); }},
      {"button_main_menu", false,
       [](Screen& screen, IWidget& button) {
         // When the query screen cannot be shown, the menu closes at once as if confirmed, with
         // the button's own name as "Button".
         if (!screen.GetOwner()->ShowScreen(kQueryMainMenu, nullptr))
           screen.Close(ButtonResult(button.GetName()));
       }},
      {"button_options", false,
       [](Screen& screen, IWidget&) { screen.GetOwner()->ShowScreen("GS_Options", nullptr); }},
      {"button_rules", false,
       [](Screen& screen, IWidget&) { screen.GetOwner()->ShowScreen("GS_HowToPlay", nullptr); }},
      {"button_restart", false,
       [](Screen& screen, IWidget& button) {
         if (!screen.GetOwner()->ShowScreen(kQueryRestart, nullptr))
           screen.Close(ButtonResult(button.GetName()));
       }},
  };
  ReactToControl(*this, *sender, sender->GetName(), code, kButtons);
}

void TTavelor2GameScreenMenu::OnChildClosed(const std::string& name,
                                            const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  // Only the two query screens' answers matter here.
  if (name != kQueryMainMenu && name != kQueryRestart) return;
  if (!result || result->GetValue("Button").ToString() != "button_yes") return;
  // The query's result object is reused, with "Button" rewritten to the query screen's name:
  // "button_yes" from "GS_QueryRestart" closes the menu with Button = "GS_QueryRestart".
  result->SetValue("Button", Variant(name));
  Close(result);
}

bool TTavelor2GameScreenMenu::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  if (TGameScreen::HandleKey(message, keyCode, keyData)) return true;
  // Only an Escape key-down closes the menu; the null result reads as resuming the game.
  if (message != input::kKeyDown || keyCode != input::kVkEscape) return false;
  Close(nullptr);
  return true;
}

bool TTavelor2GameScreenMenu::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // Taken before the event: a slider lets go of the capture on the very release.
  bool captured = bool(GetCapture());
  if (TGameScreen::HandleMouse(message, point, keys)) return true;
  // A drag that started on a control ends here without closing the menu.
  if (captured) return false;
  if (!input::IsButtonUp(message)) return false;
  // A click beside the controls resumes the game.
  Close(nullptr);
  return true;
}
