/*
 * Computes and shows the statistics of a finished level. OnShow runs in a fixed order: it empties
 * the category frames, LoadContext resets every field and reads the owner's progress, categories
 * and scene definitions, ShowStatistics reads the parameters, fills the rows, adds the bonuses to
 * the total and stores it, then adds the part for the level kind, and AddHighScore writes the
 * table row and level record. ShowParticipant fills categoryNames_, which ShowFoundObjects then
 * reads to sort objects into frames. When the required parameters are unreadable, Show closes the
 * screen after the showing has finished.
 */
#include "screens/Tv2GameScreenLevelStat.h"

#include <algorithm>
#include <string_view>

#include "engine/EngineRoutines.h"
#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/Routines.h"
#include "screens/Tv2ProgressRecords.h"
#include "shell/PlayerProgress.h"
#include "shell/WidgetClasses.h"
#include "shell/WidgetFactories.h"

namespace {

// Indexed by play mode: 0 for timed play, 1 for every other mode.
constexpr const char* kTableNames[] = {"0", "1"};
// Where the level-score row sits: lower without the time row above it.
constexpr double kLevelScoreTopUntimed = 245;
constexpr double kLevelScoreTopTimed = 210;

// The frame layout of the found objects.
constexpr int kNoCategoryFrame = 2;
// The step between objects in a frame holding one object each; also the start when no recount
// changes it.
constexpr int32_t kDefaultColumnStep = 36;
constexpr int32_t kObjectLeftInFrame = 80;

// Integers pass as they are; reals are rounded half to even (2.5 gives 2, 3.5 gives 4); anything
// else gives nothing.
std::optional<int64_t> NumberOf(const Variant& value) {
  if (auto whole = value.TryInt()) return whole;
  if (auto real = value.TryDouble()) return RoundHalfEven64(*real);
  return std::nullopt;
}

// Falls back to def when the parameter is absent or not a number; values beyond the int32 range
// saturate. Params must not be null.
int32_t ReadInt(const Ref<IParamCollection>& params, const std::string& name, int32_t def) {
  Ref<IParam> param = params->FindParam(Variant(name));
  if (!param) return def;
  auto number = NumberOf(param->GetValue());
  return number ? SaturateInt32(*number) : def;
}

std::string ReadText(const Ref<IParamCollection>& params, const std::string& name,
                     const std::string& def) {
  Ref<IParam> param = params->FindParam(Variant(name));
  return param ? param->GetValue().ToString() : def;
}

// A flag as the play screen writes it, or as data writes flags.
std::optional<bool> ReadFlag(const Variant& value) {
  // A boolean variant is taken first, then "yes" or "no" in any case; any other text gives
  // nothing, which makes ShowStatistics close the screen.
  if (auto flag = value.TryBool()) return flag;
  std::string text = value.ToString();
  if (SameText(text, "yes")) return true;
  if (SameText(text, "no")) return false;
  return std::nullopt;
}

// Widget templates read flags as "yes" and "no".
const char* XmlFlag(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Rules

int32_t TTavelor2GameScreenLevelStat::TimeBonus(int32_t seconds) {
  // The limits are strict: 59 s gives 2000, 60 s gives 1000, 479 s gives 250, 480 s gives 0.
  // Negative seconds fall in the first band.
  if (seconds < 60) return 2000;
  if (seconds < 120) return 1000;
  if (seconds < 240) return 500;
  if (seconds < 480) return 250;
  return 0;
}

int32_t TTavelor2GameScreenLevelStat::CountBonus(int32_t count) {
  static constexpr int32_t kBonus[] = {2000, 1000, 500, 250};
  // Negative counts and counts of four or more give 0.
  return count >= 0 && count < 4 ? kBonus[count] : 0;
}

// For deepest d above 1 the step is 70 + round((400 - 70d) / (d - 1)), capped at 55. E.g. d = 3
// gives 70 + 95, capped to 55; d = 8 gives 70 - 23 = 47; d = 12 gives 70 - 40 = 30. The cap holds
// up to d = 7.
int32_t TTavelor2GameScreenLevelStat::ColumnStep(int32_t deepest) {
  if (deepest == 1) return kDefaultColumnStep;
  double spread = (400.0 - 70.0 * deepest) / (double(deepest) - 1);
  return std::min<int32_t>(55, SaturateInt32(int64_t(70) + RoundHalfEven(spread)));
}

// Fits the longer side into 38 for near-square objects (ratio below 1.4) or 48 otherwise, never
// enlarging: 100 by 50 gives 48 / 100 = 0.48, 30 by 25 gives 1.
double TTavelor2GameScreenLevelStat::FrameZoom(int32_t width, int32_t height) {
  double longer = std::max(width, height), shorter = std::min(width, height);
  // An object without an area has nothing to scale.
  if (shorter <= 0) return 1;
  double side = longer / shorter < 1.4 ? 38 : 48;
  return std::min(side / longer, 1.0);
}

// ---------------------------------------------------------------------------------------
// Life

void TTavelor2GameScreenLevelStat::SetOwner(IGameScreenOwner* owner) {
  // The part group is taken from root_ as it stands before the inherited call; without the group
  // no specific part is ever shown.
  Ref<IWidget> group = root_ ? root_->FindWidget("specific_part_group") : nullptr;
  specificParts_ = group ? group->GetChildren() : nullptr;
  TGameScreen::SetOwner(owner);
}

void TTavelor2GameScreenLevelStat::ReleaseOwner() {
  // The frames are found through the window, which the inherited release lets go.
  ClearFrames();
  TGameScreen::ReleaseOwner();
  // The created parts are removed from the group before the references are dropped.
  RemoveAllChildren(specificParts_.get());
  specificParts_ = nullptr;
  progress_ = nullptr;
  currentCase_ = nullptr;
  categories_ = nullptr;
  sceneDefs_ = nullptr;
}

void TTavelor2GameScreenLevelStat::Show(const Ref<IParamCollection>& params) {
  // Reset at every showing, so a failed earlier showing does not close this one.
  closeWhenShown_ = false;
  TGameScreen::Show(params);
  // Closed once the showing has set the screen up: a close from inside it would be undone.
  if (closeWhenShown_) Close(nullptr);
}

void TTavelor2GameScreenLevelStat::OnShow(const Ref<IParamCollection>& params) {
  TGameScreen::OnShow(params);
  // Object widgets of an earlier showing must go before new ones are placed, since placing skips
  // names already in a frame.
  ClearFrames();
  LoadContext();
  ShowStatistics(params);
  AddHighScore();
}

// Every field returns to its default first, so a showing that reads nothing keeps no value of an
// earlier one.
void TTavelor2GameScreenLevelStat::LoadContext() {
  progress_ = nullptr;
  currentCase_ = nullptr;
  playMode_ = 0;
  level_ = 0;
  levelScore_ = 0;
  total_ = 0;
  levelTime_ = 0;
  hintsUsed_ = 0;
  mistakes_ = 0;
  levelScoresKept_ = 0;
  complete_ = false;
  statisticKind_.clear();
  levelKind_ = TLevelKind::HiddenShapes;
  categoryNames_.fill({});
  categoryCounts_.fill(0);
  IGameScreenOwner* game = GetOwner();
  if (!game) return;
  progress_ = PublishedProgress(game);
  // Mode, level and current case come only from progress that has cases; otherwise they stay 0 and
  // null.
  if (progress_ && progress_->GetCases()) {
    currentCase_ = progress_->CurrentCase();
    playMode_ = progress_->GetPlayMode();
    level_ = progress_->GetLevel();
  }
  // Either may be null: then participant categories or found objects are skipped.
  categories_ = Supports<ICategoryCollection>(game->GetParamValue("categories").RawInterface());
  sceneDefs_ = Supports<ISceneDefRefCollection>(game->GetParamValue("scene_defs").RawInterface());
}

// ---------------------------------------------------------------------------------------
// The rows

void TTavelor2GameScreenLevelStat::ShowStatistics(const Ref<IParamCollection>& params) {
  // Without parameters the screen stays open with the reset values and no rows changed.
  if (!params) return;
  Ref<IParam> kind = params->FindParam(Variant("tasktype"));
  Ref<IParam> complete = params->FindParam(Variant("complete"));
  Ref<IParam> statistic = params->FindParam(Variant("level_statistic"));
  std::optional<int64_t> kindValue = kind ? NumberOf(kind->GetValue()) : std::nullopt;
  std::optional<bool> completeValue = complete ? ReadFlag(complete->GetValue()) : std::nullopt;
  if (!kindValue || !completeValue || !statistic) {
    closeWhenShown_ = true;
    return;
  }
  levelKind_ = LevelKindOfType(*kindValue);
  complete_ = *completeValue;
  statisticKind_ = statistic->GetValue().ToString();
  // The running total holds the player's stored total; without one the level adds nothing.
  total_ = ReadInt(params, "scores", progress_ ? progress_->GetScores() : 0);
  levelTime_ = ReadInt(params, "time", 0);
  hintsUsed_ = ReadInt(params, "hints_used", 0);
  mistakes_ = ReadInt(params, "wrong_clicks", 0);
  levelScoresKept_ = ReadInt(params, "level_scores_kept", 0);

  ClearSpecificPart();
  // Only a lost timed level shows the consolation here; a lost untimed level fills the rows with
  // zero bonuses and gets its loose part from ShowLevelPart.
  if (!complete_ && playMode_ == 0) {
    // Rows of an earlier showing must not stand beside the consolation.
    for (const char* row :
         {"label_total_scores", "total_scores", "label_level_time", "level_time",
          "level_time_scores", "label_level_scores", "level_scores", "all_scores"})
      ShowWidget(row, false);
    // The hints and mistakes rows show as the window has them: emptied, not hidden.
    for (const char* row :
         {"level_hints", "level_hints_scores", "level_mistakes", "level_mistakes_scores"})
      SetWidgetText(row, "");
    AddSpecificPart("loose_specific_part", nullptr);
    return;
  }

  // FillRows reads the stored total for the level score, so the new total must be stored only
  // after it. E.g. stored 5000, "scores" 5800, 70 s, one hint, no mistakes: level score 800,
  // bonuses 1000 + 1000 + 2000, total 9800 stored.
  int32_t bonuses = FillRows();
  total_ = SaturatingAdd(total_, bonuses);
  if (progress_) progress_->SetScores(total_);
  SetWidgetText("all_scores", std::to_string(total_));
  ShowWidget("all_scores", complete_);

  // Without a current case the part group stays empty.
  if (currentCase_) ShowLevelPart(params);
}

int32_t TTavelor2GameScreenLevelStat::FillRows() {
  bool timed = playMode_ == 0;
  ShowWidget("label_total_scores", complete_);
  ShowWidget("total_scores", complete_);

  int32_t timeBonus = complete_ && timed ? TimeBonus(levelTime_) : 0;
  ShowWidget("label_level_time", timed);
  SetWidgetText("level_time", FormatMinSec(levelTime_));
  ShowWidget("level_time", timed);
  SetWidgetText("level_time_scores", std::to_string(timeBonus));
  ShowWidget("level_time_scores", timed);

  // The running total minus the stored total is the level's new points; the kept points of an
  // earlier sitting are added back. E.g. stored 5000 including 300 kept, "scores" 5500: level
  // score 800. Without progress it stays 0.
  if (progress_)
    levelScore_ =
        SaturateInt32(int64_t(total_) - progress_->GetScores() + int64_t(levelScoresKept_));
  // Untimed play hides the time row, so the level-score row moves down.
  double top = timed ? kLevelScoreTopTimed : kLevelScoreTopUntimed;
  SetRowAnchorTop("label_level_scores", top);
  ShowWidget("label_level_scores", complete_);
  SetWidgetText("level_scores", std::to_string(levelScore_));
  SetRowAnchorTop("level_scores", top);
  ShowWidget("level_scores", complete_);

  int32_t hintsBonus = complete_ ? CountBonus(hintsUsed_) : 0;
  SetWidgetText("level_hints", std::to_string(hintsUsed_));
  SetWidgetText("level_hints_scores", std::to_string(hintsBonus));
  int32_t mistakesBonus = complete_ ? CountBonus(mistakes_) : 0;
  SetWidgetText("level_mistakes", std::to_string(mistakes_));
  SetWidgetText("level_mistakes_scores", std::to_string(mistakesBonus));

  // At most 6000, so the plain sum cannot overflow.
  int32_t bonuses = timeBonus + hintsBonus + mistakesBonus;
  // This row shows the level's points with its bonuses; "all_scores" shows the player's whole
  // total.
  SetWidgetText("total_scores", std::to_string(SaturatingAdd(levelScore_, bonuses)));
  return bonuses;
}

void TTavelor2GameScreenLevelStat::SetRowAnchorTop(const char* name, double top) {
  if (Ref<IWidget> row = FindWidget(name)) row->SetAnchorTop(top);
}

// ---------------------------------------------------------------------------------------
// The part of the level kind

void TTavelor2GameScreenLevelStat::ShowLevelPart(const Ref<IParamCollection>& params) {
  if (!complete_) {
    AddSpecificPart("loose_specific_part", nullptr);
    return;
  }
  // The statistic kind "empty" shows only the default part, whatever the level kind.
  if (statisticKind_ == "empty") {
    AddSpecificPart("default_specific_part", nullptr);
    return;
  }
  switch (levelKind_) {
    case TLevelKind::HiddenShapes:
    case TLevelKind::HiddenNames: {
      std::string participant = ReadText(params, "participant", "");
      if (participant.empty()) {
        AddSpecificPart("default_specific_part", nullptr);
        return;
      }
      // The card is added to the group here, and its own category frames then take the found
      // objects.
      Ref<IWidget> part = ShowParticipant(participant);
      if (part && specificParts_) specificParts_->Add(part);
      // The default ";" for the object names splits into no entries, so nothing is placed.
      ShowFoundObjects(ReadText(params, "scenename", ";"), ReadText(params, "object_names", ";"),
                       part);
      return;
    }
    case TLevelKind::FindIdentical:
    case TLevelKind::HiddenParts:
      AddSpecificPart("default_specific_part", nullptr);
      return;
    case TLevelKind::FindPlaces: {
      // The search is case-sensitive: only a task text containing "gift" gets the gift part, with
      // the scene name as its resource.
      if (ReadText(params, "task", "").find("gift") == std::string::npos) {
        AddSpecificPart("default_specific_part", nullptr);
        return;
      }
      Ref<IParamCollection> gift = NewParamCollection();
      gift->SetValue("resourcename", Variant(ReadText(params, "scenename", ";")));
      AddSpecificPart("gift_specific_part", gift);
      return;
    }
    // Other kinds add no part.
    default:
      return;
  }
}

Ref<IWidget> TTavelor2GameScreenLevelStat::AddSpecificPart(const std::string& factory,
                                                           const Ref<IParamCollection>& params) {
  // A null collection is replaced by an empty one; the part is returned even when there is no
  // group to add it to.
  Ref<IWidget> part = CreateWidget(factory, params ? params : NewParamCollection());
  if (part && specificParts_) specificParts_->Add(part);
  return part;
}

void TTavelor2GameScreenLevelStat::ClearSpecificPart() {
  RemoveAllChildren(specificParts_.get());
}

Ref<IWidget> TTavelor2GameScreenLevelStat::ShowParticipant(const std::string& name) {
  IGameScreenOwner* game = GetOwner();
  Ref<IParticipantCollection> participants =
      game ? Supports<IParticipantCollection>(game->GetParamValue("participants").RawInterface())
           : nullptr;
  Ref<IParticipant> participant = participants ? participants->GetItem(Variant(name)) : nullptr;
  Ref<IParamCollection> params = NewParamCollection();
  // An unknown participant gets an empty avatar, caption and description and counts as not a
  // client.
  bool client = participant && participant->IsClient();
  params->SetValue("avatar", Variant(participant ? participant->GetAvatar() : ""));
  params->SetValue("frame_num", Variant(Random(5)));
  params->SetValue("frame_angle", Variant(Random(12) - 5));
  params->SetValue("caption", Variant(participant ? participant->GetCaption() : ""));
  params->SetValue("description", Variant(participant ? participant->GetDescription() : ""));
  params->SetValue("is_client", Variant(XmlFlag(client)));
  params->SetValue("is_not_client", Variant(XmlFlag(!client)));
  // Every row the card may name gets a text: a row left unnamed would reach the language
  // as its own "%categoryN%" and be looked up there.
  for (int n = 0; n < kFrameCount; ++n)
    params->SetValue("category" + std::to_string(n), Variant(""));
  if (participant && categories_) {
    std::string list = participant->GetCategories();
    size_t start = 0;
    // The list is split on ';' and piece n goes to frame n, so "a;;b" fills frames 0 and 2 and
    // leaves frame 1 unnamed. Empty or unknown pieces leave their frame's name empty; pieces past
    // kFrameCount are ignored.
    for (int n = 0; n < kFrameCount && start <= list.size(); ++n) {
      size_t end = std::min(list.find(';', start), list.size());
      std::string categoryName = list.substr(start, end - start);
      start = end + 1;
      Ref<ICategory> category =
          categoryName.empty() ? nullptr : categories_->GetItem(Variant(categoryName));
      if (!category) continue;
      params->SetValue("category" + std::to_string(n), Variant(category->GetCaption()));
      // The category's name, not its caption, is kept for matching objects in ShowFoundObjects.
      categoryNames_[n] = category->GetName();
    }
  }
  return CreateWidget("ho_specific_part", params);
}

// ---------------------------------------------------------------------------------------
// The found objects in their frames

Ref<IWidget> TTavelor2GameScreenLevelStat::Frame(int index, const Ref<IWidget>& group) {
  // The participant card's frame is preferred; the window's own frame is the fallback.
  std::string path = "window/category_" + std::to_string(index);
  if (group)
    if (Ref<IWidget> frame = group->FindWidget(path)) return frame;
  return FindWidget(path);
}

// Only the window's frames are emptied here; frames inside a card go with the card when the
// specific parts are removed.
void TTavelor2GameScreenLevelStat::ClearFrames() {
  if (!root_) return;
  for (int i = 0; i < kFrameCount; ++i)
    if (Ref<IWidget> frame = root_->FindWidget("window/category_" + std::to_string(i)))
      RemoveAllChildren(frame->GetChildren().get());
}

void TTavelor2GameScreenLevelStat::ShowFoundObjects(const std::string& sceneName,
                                                    const std::string& objectNames,
                                                    const Ref<IWidget>& group) {
  std::vector<std::string> entries;
  // Empty pieces are skipped, so "a;;b;" gives "a" and "b".
  for (size_t start = 0; start < objectNames.size();) {
    size_t end = std::min(objectNames.find(';', start), objectNames.size());
    if (end > start) entries.push_back(objectNames.substr(start, end - start));
    start = end + 1;
  }
  // Without a participant card there are no frames to fill.
  if (entries.empty() || !group) return;

  bool byCategory = std::any_of(categoryNames_.begin(), categoryNames_.end(),
                                [](const std::string& name) { return !name.empty(); });
  int32_t count = int32_t(entries.size());
  std::array<int32_t, kFrameCount> column{};
  int32_t step = kDefaultColumnStep;
  if (!byCategory) {
    // Without categories everything goes into frame 2, starting further left the more objects
    // there are: 5 objects start at 170 - 90 = 80; 12 or more start at -28.
    column[kNoCategoryFrame] = count < 12 ? 170 - 18 * count : -28;
    if (count >= 12) step = 396 / count;
  }

  Ref<ISceneDefRef> ref = sceneDefs_ ? sceneDefs_->GetItem(Variant(sceneName)) : nullptr;
  Ref<ISceneDef> scene = ref ? ref->LoadSceneDef() : nullptr;
  Ref<ISceneObjectDefCollection> defs = scene ? scene->GetObjectDefs() : nullptr;
  struct Placed {
    Ref<ISceneObjectDef> def;
    std::string location;
    int frame;
  };
  std::vector<Placed> placed;
  for (const std::string& entry : entries) {
    std::string_view head, rest;
    // Head names the object in the scene; the rest is its location, passed to the widget
    // parameters.
    SplitWidgetPath(entry, head, rest);
    Ref<ISceneObjectDef> def = defs ? defs->GetItem(Variant(std::string(head))) : nullptr;
    // Names not in the scene and objects that are not hidden objects are skipped.
    if (!def || def->GetObjectType() != otHiddenObject) continue;
    int frame = kNoCategoryFrame;
    if (byCategory) {
      // A frame without a category holds nothing, not the objects without one.
      std::string category = def->GetCategory();
      auto it = std::find_if(
          categoryNames_.begin(), categoryNames_.end(),
          [&](const std::string& name) { return !name.empty() && SameText(name, category); });
      if (it == categoryNames_.end()) continue;
      // The frame index is the category's position in the participant's list.
      frame = int(it - categoryNames_.begin());
    }
    placed.push_back({def, std::string(rest), frame});
  }

  // Without categories the count includes entries skipped above; with categories it is the fullest
  // frame's count of placed objects.
  int32_t deepest = count;
  if (byCategory) {
    categoryCounts_.fill(0);
    for (const Placed& object : placed) ++categoryCounts_[object.frame];
    deepest = *std::max_element(categoryCounts_.begin(), categoryCounts_.end());
  }
  // One object per frame keeps the default step of 36.
  if (deepest != 1) step = ColumnStep(deepest);

  // The last widget placed in each frame gets the "image_normal" mask after the loop.
  std::array<Ref<IWidget>, kFrameCount> last;
  for (const Placed& object : placed) {
    Ref<IWidget> frame = Frame(object.frame, group);
    Ref<IParamCollection> params = NewParamCollection();
    object.def->FillWidgetParams(object.location, params);
    params->SetValue("caption", Variant(object.def->GetCaptionText()));
    double zoom = FrameZoom(object.def->GetWidth(), object.def->GetHeight());
    params->SetValue("zoom", Variant(zoom));
    // Left is the frame's column plus 80, then the column advances by the step. E.g. 5 objects
    // without categories: step 55, lefts 160, 215, 270, 325, 380.
    int32_t left = SaturatingAdd(column[object.frame], kObjectLeftInFrame);
    column[object.frame] = SaturatingAdd(column[object.frame], step);
    int32_t top = frame ? RoundHalfEven(frame->GetAnchorTop()) : 0;
    params->SetValue("anchor_left", Variant(left));
    params->SetValue("anchor_top", Variant(top));
    // The second zoom is 4.3 times the first, capped at 1; the shifts come from the position, e.g.
    // left 160 and top 100 give -515 and 180.
    params->SetValue("zoom2", Variant(std::min(zoom * 4.3, 1.0)));
    params->SetValue("shiftleft", Variant(SaturateInt32(-int64_t(left) - 355)));
    params->SetValue("shifttop", Variant(SaturateInt32(280 - int64_t(top))));
    Ref<IWidget> widget = CreateWidget("obj_in_frame", params);
    if (!widget || !frame) continue;
    Ref<IWidgetCollection> children = frame->GetChildren();
    // An object listed twice is shown once, though its column has already advanced by a step.
    if (!children || children->GetByName(widget->GetName())) continue;
    children->Add(widget);
    last[object.frame] = widget;
  }
  for (const Ref<IWidget>& widget : last)
    if (widget) widget->SetProperty("maskwidget", Variant("image_normal"));
}

// ---------------------------------------------------------------------------------------
// High score and level record

void TTavelor2GameScreenLevelStat::AddHighScore() {
  IGameScreenOwner* game = GetOwner();
  // Only completed levels enter the tables and records.
  if (!complete_ || !game) return;
  Ref<IUserProfileCollection> profiles = game->GetUserProfiles();
  Ref<ILevelRecords> records = game->GetLevelRecords();
  Ref<IUserProfile> profile = profiles ? profiles->GetCurrent() : nullptr;
  if (!profile || !records) return;
  const std::string player = profile->GetName();
  const std::string table = kTableNames[playMode_ == 0 ? 0 : 1];
  if (Ref<IHighScores> scores = game->GetHighScores()) {
    Ref<IParamCollection> row = NewParamCollection();
    row->SetValue("Player", Variant(player));
    row->SetValue("Score", Variant(total_));
    row->SetValue("Level", Variant(level_));
    row->SetValue("Const", Variant("no"));
    // The profile is flagged only when the row made it into the table.
    if (scores->AddRecordMatched(row, table))
      profile->GetParams()->SetValue("ShowHighScores", Variant("yes"));
  }

  if (Ref<ILevelRecord> record = records->GetRecord(nullptr, table, level_)) {
    // An absent score reads as -1, so any level score of 0 or more is written; a tie keeps the
    // earlier holder.
    if (record->GetIntValue("Score", -1, false) < levelScore_) {
      record->SetIntValue("Score", levelScore_);
      record->SetValue("Scorename", player);
    }
    int32_t bestTime = record->GetIntValue("time", -1, false);
    // An absent time reads as -1 and is always replaced; an equal time keeps the earlier holder.
    if (bestTime < 0 || bestTime > levelTime_) {
      record->SetIntValue("time", levelTime_);
      record->SetValue("timename", player);
    }
  }
  // High scores, level records and profiles are saved together, covering the profile flag set
  // above.
  SavePlayerProgress(game, pdHighScores | pdLevelRecords | pdProfiles);
}
