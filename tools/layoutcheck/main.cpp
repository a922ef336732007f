// layoutcheck GAMEFOLDER: runs the game of a built program folder headless, shows each of
// its screens and plays each task's scenes, and reports what a player would see wrong in
// the layout; then judges from the files what a player meets only later (factories,
// pressed controls, elements nothing reads). It is the strict check of a program folder:
// every warning on the way fails it as its reports do. Exit 0 when nothing is reported or
// warned, 1 when something is, 2 when the game does not run.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/EngineDeclarations.h"
#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2SceneDefs.h"
#include "shell/GameScreen.h"
#include "tools/layoutcheck/DataChecks.h"
#include "tools/layoutcheck/GameRun.h"
#include "tools/layoutcheck/InternalNames.h"
#include "tools/layoutcheck/ScreenFiles.h"
#include "tools/layoutcheck/WidgetChecks.h"

namespace {

// Screens that are not shown on request: the start-up ones have run already, the border
// is drawn above every screen; their windows are judged as they stand.
const std::set<std::string> kJudgedAsLoaded = {"GS_SplashLogos", "GS_Splash", "GS_Border"};
// What a screen is shown with where the game shows it so: the diary reads the player's
// story when the play screen asks it to.
const std::map<std::string, std::string> kShowParams = {{"GS_Diary", "\\show_diary=1"}};
const char* const kPlayScreen = "GS_Game";
const char* const kCasePicker = "GS_SelectCase";
const char* const kScenePicker = "GS_SelectScene";
const char* const kTabButtons = "tab_buttons";
constexpr uint32_t kPageSettleMs = 1500;

std::vector<std::string> SplitOffer(const std::string& offer) {
  std::vector<std::string> names;
  for (const std::string& name : SplitString(offer, ';'))
    if (!name.empty()) names.push_back(name);
  return names;
}

// The widgets the play screen shows the objects of the task's scenes as ("lantern_l1": an
// object and one of its locations), each with the object's place in its scene's file.
std::map<std::string, WidgetSource> SceneObjects(const TaskToPlay& task) {
  std::map<std::string, WidgetSource> objects;
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  for (const std::string& name : task.scenes) {
    Ref<ISceneDefRef> scene = scenes ? scenes->GetItem(Variant(name)) : nullptr;
    Ref<ISceneDef> def = scene ? scene->LoadSceneDef() : nullptr;
    Ref<ISceneObjectDefCollection> defs = def ? def->GetObjectDefs() : nullptr;
    for (int i = 0; defs && i < defs->Count(); ++i) {
      Ref<ISceneObjectDef> object = defs->GetItem(Variant(i));
      auto* record = object ? dynamic_cast<TSceneObjectDef*>(object.get()) : nullptr;
      Ref<ISceneObjectLocationCollection> locations = object ? object->GetLocations() : nullptr;
      for (int k = 0; record && locations && k < locations->Count(); ++k)
        if (Ref<ISceneObjectLocation> location = locations->GetItem(Variant(k)))
          objects[object->GetName() + "_" + location->GetName()] =
              WidgetSource{scene->GetFileName(), record->SourcePosition() + "object_def \"" +
                                                     object->GetName() + "\", shown as "};
    }
  }
  return objects;
}

struct Check {
  GameRun& run;
  const StoryNames& story;
  std::map<std::string, std::string> files;
  CheckContext context;

  // The screen's widget tree as it stands now, reported under its window's file.
  void Judge(const std::string& screenName) {
    auto found = files.find(screenName);
    context.file = found != files.end() ? found->second : GameFileName;
    Ref<IGameScreenSlave> screen = run.Game().GetScreens()->GetScreen(Variant(screenName));
    if (screen) CheckWidgetTree(screen->GetRootWidget(), context);
  }

  void EveryScreen() {
    run.StartStory();
    Ref<IGSCollection> screens = run.Game().GetScreens();
    for (int i = 0; i < screens->Count(); ++i) {
      Ref<IGameScreenSlave> screen = screens->GetScreen(Variant(i));
      if (!screen || screen->GetName() == kPlayScreen) continue;
      const std::string name = screen->GetName();
      if (!kJudgedAsLoaded.count(name)) {
        auto params = kShowParams.find(name);
        run.ShowAndSettle(name,
                          params != kShowParams.end() ? ParamsFromString(params->second) : nullptr);
        run.CloseScreensAbove(name);
      }
      Judge(name);
      EveryTab(*screen);
      run.CloseShownScreens();
    }
  }

  // A screen with pages behind tab buttons (the diary): each page the buttons show, as a
  // click on its button opens it.
  void EveryTab(IGameScreenSlave& screen) {
    IWindow* window = screen.GetWindow();
    auto* handler = dynamic_cast<IEventHandler*>(&screen);
    Ref<IWidget> tabs = window ? window->FindWidget(kTabButtons) : nullptr;
    Ref<IWidgetCollection> buttons = tabs ? tabs->GetChildren() : nullptr;
    if (!handler || !buttons) return;
    std::vector<Ref<IWidget>> shown;
    for (int i = 0; i < buttons->Count(); ++i)
      if (IWidget* button = buttons->ItemAt(i); button && button->IsVisible())
        shown.emplace_back(button);
    for (const Ref<IWidget>& button : shown) {
      handler->OnWidgetEvent(button.get(), control_event::kButtonClick, 0);
      run.Wait(kPageSettleMs);
      Judge(screen.GetName());
    }
  }

  // The pickers list what the story offers: each offer once, as the player meets it.
  void EveryOffer() {
    for (const std::string& offer : story.caseOffers) {
      run.StartStory();
      run.OfferCases(offer);
      run.ShowAndSettle(kCasePicker);
      Judge(kCasePicker);
      run.CloseShownScreens();
    }
    for (const TaskToPlay& task : story.tasks) {
      if (task.sceneOffer.empty()) continue;
      run.StartStory();
      run.AddScenes(task, SplitOffer(task.sceneOffer));
      run.ShowAndSettle(kScenePicker, ParamsFromString("\\select_scene_names=" + task.sceneOffer));
      Judge(kScenePicker);
      run.CloseShownScreens();
    }
  }

  void EveryTask() {
    for (const TaskToPlay& task : story.tasks) {
      if (run.PlayTask(task)) {
        const std::map<std::string, WidgetSource> objects = SceneObjects(task);
        context.sceneObjects = &objects;
        Judge(kPlayScreen);
        context.sceneObjects = nullptr;
      } else {
        context.reports->Add(DefaultScenarioFileName,
                             task.caseName + "\\" + task.stageName + "\\" + task.taskName,
                             "the play screen never handed the task to the player");
      }
      run.CloseShownScreens();
    }
  }
};

// Every scene of the scene list read, those no task plays too.
void ReadEveryScene() {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  for (int i = 0; scenes && i < scenes->Count(); ++i)
    if (Ref<ISceneDefRef> scene = scenes->GetItem(Variant(i))) scene->LoadSceneDef();
}

const char* const kHelp =
    "usage: layoutcheck GAMEFOLDER\n"
    "\n"
    "Runs the game of a built program folder headless (its own preference folder, a player\n"
    "of its own, a virtual clock), shows each screen of the game file, each page of the\n"
    "diary, the pickers with every offer of the story, and plays every task's scenes; judges\n"
    "each widget tree as it stands (texts cut by their box, widgets off the frame, pictures\n"
    "cut or transparent, internal names shown); then reads the program folder's documents\n"
    "for what is met only later: the widgets of every factory (types, pictures), the sounds\n"
    "and the click sounds of controls, scene objects' categories and elements no reader\n"
    "takes. Reports go to standard output, the game's warnings to standard error; every one\n"
    "of them fails the check.\n"
    "\n"
    "Exit status: 0 nothing reported or warned, 1 something was, 2 the game did not start.\n"
    "\n"
    "Environment: GAME_SOURCE_DIR=FOLDER names, in every line, the source in FOLDER (the\n"
    "data/ the build made the program folder from) instead of the file the build made.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: layoutcheck GAMEFOLDER (layoutcheck --help says more)\n");
    return 2;
  }
  // The element names the game's readers ask for while it runs: any other is read by
  // nobody.
  static std::set<std::string> asked;
  SetAskedElementNames(&asked);
  // The engine's warnings still go to stderr as the game writes them, and each counts.
  static size_t warnings = 0;
  SetWarningHook([](const std::string& line) {
    ++warnings;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  });
  GameRun run(argv[1]);
  if (!run.Ready()) {
    std::fprintf(stderr, "layoutcheck: %s: %s\n", argv[1], run.Failure().c_str());
    return 2;
  }
  const StoryNames story = ReadStoryNames();
  LayoutReports reports;
  Check check{run, story, ReadScreenFiles(),
              CheckContext{"", &story.names, TRect{0, 0, DesignWidth, DesignHeight}, &reports}};
  check.EveryScreen();
  check.EveryOffer();
  check.EveryTask();
  ReadEveryScene();
  SetAskedElementNames(nullptr);
  CheckDataFiles(asked, *run.Game().GetEngine());

  for (const std::string& line : reports.Lines()) std::printf("%s\n", line.c_str());
  if (warnings > 0)
    std::fprintf(stderr, "layoutcheck: %s: the engine warned %zu time%s (above)\n", argv[1],
                 warnings, warnings == 1 ? "" : "s");
  return reports.Empty() && warnings == 0 ? 0 : 1;
}
