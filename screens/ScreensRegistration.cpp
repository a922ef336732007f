/*
 * Binds the class names the game file writes in its screens' and widgets' "type" attributes to the
 * classes that make them, and hands the task opener to the script layer. RegisterScreensClasses
 * does its work on the first call only; every later call returns at once, so nothing is registered
 * twice.
 */
#include "screens/ScreensRegistration.h"

#include "engine/EngineRoutines.h"
#include "foundation/GeneralClasses.h"
#include "screens/Tv2DiaryPageVoodoo.h"
#include "screens/Tv2GameScreenDiary.h"
#include "screens/Tv2GameScreenDiaryParticipant.h"
#include "screens/Tv2GameScreenDificult.h"
#include "screens/Tv2GameScreenGame.h"
#include "screens/Tv2GameScreenHighScores.h"
#include "screens/Tv2GameScreenLevelStat.h"
#include "screens/Tv2GameScreenMain.h"
#include "screens/Tv2GameScreenMenu.h"
#include "screens/Tv2GameScreenOptions.h"
#include "screens/Tv2GameScreenSelectCase.h"
#include "screens/Tv2GameScreenSelectScene.h"
#include "screens/Tv2GameScreenSelectTask.h"
#include "screens/Tv2GameScreenUsers.h"
#include "screens/Tv2Journal.h"
#include "screens/Tv2TaskOpener.h"

// The game file names these classes in its screens' "type" attributes.
void RegisterScreensClasses() {
  // The flag is set before any registration below, so a call made while these registrations run
  // also returns at once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // A script's "play-task" opens a level through the play screen's own start.
  SetTaskOpener(OpenTaskLevel);
  // Each string must match the game file's "type" value exactly; renaming a class here is
  // harmless, but changing a string breaks the screens that name it.
  RegisterClassName<TTavelor2GameScreenGame>("Tavelor2GameScreenGame");
  RegisterClassName<TTavelor2GameScreenDiary>("Tavelor2GameScreenDiary");
  // The diary's pages.
  RegisterClassName<TDiaryPageParticipant>("diary_participant_page");
  RegisterClassName<TDiaryJournal>("diary_journal");
  RegisterClassName<TDiaryDiaryPageVoodoo>("diary_page_voodoo");
  RegisterClassName<TTavelor2GameScreenMain>("Tavelor2GameScreenMain");
  RegisterClassName<TTavelor2GameScreenSelectCase>("Tavelor2GameScreenSelectCase");
  RegisterClassName<TTavelor2GameScreenSelectScene>("Tavelor2GameScreenSelectScene");
  RegisterClassName<TTavelor2GameScreenSelectTask>("Tavelor2GameScreenSelectTask");
  RegisterClassName<TTavelor2GameScreenLevelStat>("Tavelor2GameScreenLevelStat");
  RegisterClassName<TTavelor2GameScreenMenu>("Tavelor2GameScreenMenu");
  // These spellings and prefixes differ from the others ("TV2", "Tv2GameScreenDificult"); they are
  // matched as written, so they must stay as they are.
  RegisterClassName<TTV2GameScreenOptions>("TV2GameScreenOptions");
  RegisterClassName<TTV2GameScreenUsers>("TV2GameScreenUsers");
  RegisterClassName<TTv2GameScreenDificult>("Tv2GameScreenDificult");
  RegisterClassName<TTavelor2GameScreenHighScores>("Tavelor2GameScreenHighScores");
}
