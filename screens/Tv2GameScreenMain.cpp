/*
 * The main menu screen. Once it has an owner it loads the scene list, categories and participants
 * into the owner's parameters. On release it takes the categories' engine back and clears
 * "categories" and "scene_defs". Showing it greets the current player, or opens "GS_NewUser" when
 * there is none. Closed screens form a chain: a new-user screen leads to "GS_Dificult", whose
 * result names the player and the play mode to write. The start button swaps menu music for game
 * music and opens the play screen, and the music is swapped back when that screen closes without a
 * task or diary request.
 */
#include "screens/Tv2GameScreenMain.h"

#include "foundation/MultiLanguages.h"
#include "foundation/Routines.h"
#include "gameplay/Tv2Interfaces.h"
#include "gameplay/Tv2Participants.h"
#include "gameplay/Tv2SceneDefs.h"
#include "gameplay/Tv2UserGameData.h"
#include "screens/Tv2DiaryPages.h"
#include "screens/Tv2GameScreenUsers.h"

namespace {

constexpr const char* kMenuMusic = "music_background";
constexpr const char* kGameMusic = "sub";

}  // namespace

// ---------------------------------------------------------------------------------------
// The shared documents

void TTavelor2GameScreenMain::SetOwner(IGameScreenOwner* owner) {
  // The base call comes first: LoadSharedDocuments writes through owner_, and a null owner loads
  // nothing.
  TGameScreen::SetOwner(owner);
  if (owner) LoadSharedDocuments();
}

// Each document that cannot be read is said on the warning channel and leaves its game
// parameter unset; the others still load.
void TTavelor2GameScreenMain::LoadSharedDocuments() {
  if (Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(kSceneDefsFile))
    owner_->SetParamValue("scene_defs", Variant(Ref<IInterface>(scenes.get())));
  if (Ref<ICategoryCollection> categories = LoadCategories(kCategoriesFile)) {
    // The categories hold the engine from here until ReleaseOwner hands it back through
    // ReleaseEngine.
    categories->SetEngine(GetEngine());
    owner_->SetParamValue("categories", Variant(Ref<IInterface>(categories.get())));
  }
  if (Ref<IParticipantCollection> participants = LoadParticipants(kParticipantsFile))
    owner_->SetParamValue("participants", Variant(Ref<IInterface>(participants.get())));
}

void TTavelor2GameScreenMain::ReleaseOwner() {
  if (owner_) {
    // The categories are found again through the owner's parameter, not a member, so whatever
    // collection is published there gets its engine released.
    Ref<ICategoryCollection> categories =
        Supports<ICategoryCollection>(owner_->GetParamValue("categories").RawInterface());
    if (categories) categories->ReleaseEngine();
    owner_->SetParamValue("categories", Variant::Null());
    owner_->SetParamValue("scene_defs", Variant::Null());
  }
  // The base runs last, so owner_ is still usable for the clean-up above.
  TGameScreen::ReleaseOwner();
}

// ---------------------------------------------------------------------------------------
// The player

void TTavelor2GameScreenMain::Show(const Ref<IParamCollection>& params) {
  TGameScreen::Show(params);
  // True lets a menu shown with no current player open the new-user screen at once.
  ShowWelcome(true);
}

void TTavelor2GameScreenMain::ShowWelcome(bool openNewUser) {
  if (!owner_) return;
  Ref<IUserProfileCollection> profiles = owner_->GetUserProfiles();
  // A missing profile collection counts as no current player and takes the new-user path below.
  if (Ref<IUserProfile> current = profiles ? profiles->GetCurrent() : nullptr) {
    if (Ref<IWidget> welcome = FindWidget("welcome_message")) {
      SetLanguageVariable("username", current->GetName());
      // The greeting is expanded here, the player's name in it; the widget expands what
      // it is given once more, and a name is text, not keys.
      welcome->SetProperty("text_utf8", Variant(LiteralText(TranslateText("%welcome%"))));
    }
    return;
  }
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("Necessary", Variant(true));
  // OnChildClosed passes false, so closing the new-user screen without a player does not open it
  // again from here.
  if (!openNewUser) return;
  RestartWidget("hide_desktop_screen");
  owner_->ShowScreen("GS_NewUser", params);
}

void TTavelor2GameScreenMain::WriteProfilePlayMode(IGameScreenOwner* game,
                                                   const Ref<IParamCollection>& result) {
  if (!game || !result) return;
  Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
  Ref<IParam> userName = result->FindParam(Variant("user_name"));
  // The mode is read before the name is checked; a missing "play_mode" gives 0, and the int is cut
  // to eight bits (258 becomes 2).
  const auto playMode = uint8_t(result->GetValue("play_mode", Variant(0)).ToInt(0));
  if (!userName || !profiles) return;
  const std::string name = userName->GetValue().ToString();
  // GetOrCreate lets a name typed on the new-user screen get a profile the first time it is seen;
  // that profile then becomes the current one.
  Ref<IUserProfile> profile = profiles->GetOrCreate(name);
  if (!profile) return;
  profiles->SetCurrent(name);
  ::WriteProfilePlayMode(game, profiles->GetItem(Variant(name)), playMode);
}

// ---------------------------------------------------------------------------------------
// The game

void TTavelor2GameScreenMain::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  TGameScreen::OnWidgetEvent(sender, code, param);
  // Only a click on "button_start" goes on, and only while the screen has an owner.
  if (!sender || code != control_event::kButtonClick || sender->GetName() != "button_start" ||
      !owner_)
    return;
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("show_diary", Variant(1));
  params->SetValue("tab", Variant(-1));
  params->SetValue("debug_mode", Variant(0));
  // Menu music stops before the play screen opens; OnChildClosed swaps it back.
  SwitchMusic(kMenuMusic, kGameMusic);
  owner_->ShowScreen("gs_game", params);
}

void TTavelor2GameScreenMain::OnChildClosed(const std::string& name,
                                            const Ref<IParamCollection>& result) {
  TGameScreen::OnChildClosed(name, result);
  if (!owner_) return;
  // The new-user result is handed on unchanged as the difficulty screen's parameters.
  if ((SameText(name, "GS_NewUser") || SameText(name, "GS_NewUser_FirstRun")) && result)
    owner_->ShowScreen("GS_Dificult", result);
  // The difficulty screen's result carries "user_name" and "play_mode" for the profile.
  if (SameText(name, "GS_Dificult") && result) WriteProfilePlayMode(owner_, result);
  // The start request names "gs_game": the play screen comes back under any case.
  if (SameText(name, "GS_Game")) {
    // A result asking for a task or the diary reopens the play screen with that request, and the
    // game music keeps playing.
    if (result && (result->FindParam(Variant("task")) || result->FindParam(Variant("show_diary"))))
      owner_->ShowScreen("GS_Game", result);
    else
      SwitchMusic(kGameMusic, kMenuMusic);
  }
  // Runs after every child, so a player created by the chain above is greeted at once.
  ShowWelcome(false);
}

void TTavelor2GameScreenMain::SwitchMusic(const std::string& stop, const std::string& play) {
  IEngine* engine = GetEngine();
  // With no music collection or engine nothing changes; a name that finds no music is skipped, so
  // either half may happen alone.
  if (!musics_ || !engine) return;
  if (Ref<IMusic> music = musics_->FindMusic(Variant(stop))) engine->StopMusic(music);
  if (Ref<IMusic> music = musics_->FindMusic(Variant(play))) engine->PlayMusic(music);
}
