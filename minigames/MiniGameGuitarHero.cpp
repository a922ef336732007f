/*
 * Runs a rhythm game made of lanes. Each lane spawns blip widgets at random points of its respawn
 * zone, and a blip is scored when it overlaps the lane's check zone or dead zone. Every frame,
 * Update first removes blips that reach dead zones. While playing, it then either scores overlaps
 * itself (any control_mode other than "by_click") or leaves checks to clicks on a lane's control
 * widget. It spawns by mode: at random intervals, from a lane:time program, or not at all while
 * recording. TakeSums folds each lane's pending sums into its hits, SumHits totals them, and
 * ScoreUpdate announces a changed total through an "update_score" child.
 */
#include "minigames/MiniGameGuitarHero.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// Min + Random(Max - Min), without overflow.
int32_t RandomBetween(int32_t min, int32_t max) {
  // The span is taken in 64 bits and saturated, so min = INT32_MIN and max = INT32_MAX give
  // Random(INT32_MAX) rather than an overflowed negative; the final sum saturates too.
  return SaturatingAdd(min, Random(SaturateInt32(int64_t(max) - min)));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// A lane

Ref<IWidget> TMiniGameGuitarHero::TLayer::Find(const Ref<IHierStorage>& node,
                                               const char* attribute) {
  // Each lane widget is looked up by name on the game widget; a missing attribute asks for
  // "null_widget".
  return game_->FindWidget(ReadXmlStr(node, attribute, "null_widget"));
}

// Resets hits, activity and the kinds list before reading them again from the node.
void TMiniGameGuitarHero::TLayer::Load(const Ref<IHierStorage>& node) {
  respawnWidget_ = Find(node, "respawn_widget");
  checkWidget_ = Find(node, "check_widget");
  deadWidget_ = Find(node, "dead_widget");
  control_ = Find(node, "control_widget");
  // The raw name is kept apart from the widget, because ClickWidget matches clicks against it and
  // success feedback passes it on.
  controlName_ = ReadXmlStr(node, "control_widget", "null_widget");
  scoreWidget_ = Find(node, "score_widget");
  reverseScoreWidget_ = Find(node, "reverse_score_widget");
  // Right and bottom default to left and top, so a rect given only check_left=10 and check_top=20
  // is the single point (10,20,10,20).
  auto readRect = [&](const char* prefix, const TRectI& def) {
    std::string p = prefix;
    TRectI r;
    r.left = ReadXmlInt(node, p + "_left", def.left);
    r.top = ReadXmlInt(node, p + "_top", def.top);
    r.right = ReadXmlInt(node, p + "_right", r.left);
    r.bottom = ReadXmlInt(node, p + "_bottom", r.top);
    return r;
  };
  respawn_ = readRect("respawn", {});
  check_ = readRect("check", {});
  // The dead zone defaults to the respawn zone, corner by corner.
  dead_.left = ReadXmlInt(node, "dead_left", respawn_.left);
  dead_.top = ReadXmlInt(node, "dead_top", respawn_.top);
  dead_.right = ReadXmlInt(node, "dead_right", respawn_.right);
  dead_.bottom = ReadXmlInt(node, "dead_bottom", respawn_.bottom);
  target_ = ReadXmlInt(node, "score", 0);
  stopFull_ = ReadXmlBool(node, "stop_full", false);
  hits_ = 0;
  active_ = true;
  kinds_.clear();
  Ref<IHierStorage> blips = node->GetChild("blips", 0);
  int count = blips ? blips->GetChildCount("blip") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> b = blips->GetChild("blip", i);
    auto kind = std::make_unique<TBlipKind>();
    kind->blip = ReadXmlStr(b, "blip", "blip");
    kind->update = ReadXmlStr(b, "update_blip", "update_blip");
    kind->check = ReadXmlStr(b, "check_blip", "check_blip");
    kind->success = ReadXmlStr(b, "success_blip", "success_blip");
    kind->dead = ReadXmlStr(b, "dead_blip", "dead_blip");
    // A single "cost" sets both min_cost and max_cost, so cost=3 alone makes both ends 3; either
    // end can be overridden.
    int32_t cost = ReadXmlInt(b, "cost", 1);
    kind->maxCost = ReadXmlInt(b, "max_cost", cost);
    kind->minCost = ReadXmlInt(b, "min_cost", cost);
    // Dead costs default to 0, so a blip lost in the dead zone adds nothing unless dead_cost or
    // its bounds are given.
    int32_t deadCost = ReadXmlInt(b, "dead_cost", 0);
    kind->maxDeadCost = ReadXmlInt(b, "max_dead_cost", deadCost);
    kind->minDeadCost = ReadXmlInt(b, "min_dead_cost", deadCost);
    kind->resetLayerByCheck = ReadXmlBool(b, "reset_layer_by_check", false);
    kind->resetByCheck = ReadXmlBool(b, "reset_by_check", false);
    kind->resetLayerByDead = ReadXmlBool(b, "reset_layer_by_dead", false);
    kind->resetByDead = ReadXmlBool(b, "reset_by_dead", false);
    kind->deadOnCheck = ReadXmlBool(b, "dead_on_check", false);
    kinds_.push_back(std::move(kind));
  }
  // Both cases match the early return in Spawn, so the lane is kept and only a warning is given.
  if (!control_)
    WarnAboutNode(node, "control widget \"" + controlName_ + "\" not found: the lane never spawns");
  else if (kinds_.empty())
    WarnAboutNode(node, "no \"blip\" kinds: the lane never spawns");
}

TMiniGameGuitarHero::TRectI TMiniGameGuitarHero::TLayer::Zone(const TRectI& rect,
                                                              const Ref<IWidget>& widget) const {
  // A live zone widget overrides the numeric rect from the data; a missing or dead one falls back
  // to that rect.
  if (!widget || widget->IsDead()) return rect;
  TRect r = widget->GetRect();
  return {r.Left, r.Top, r.Right, r.Bottom};
}

bool TMiniGameGuitarHero::TLayer::IsGone(IWidget* widget) {
  // A widget detached from any owner counts as gone too.
  return !widget || widget->IsDead() || !widget->GetOwner();
}

bool TMiniGameGuitarHero::TLayer::Overlaps(IWidget* widget, const TRectI& zone) {
  if (IsGone(widget)) return false;
  double x = widget->GetAnchorLeft(), y = widget->GetAnchorTop();
  // Edges are inclusive: a widget at x=0 with width 10 touches a zone whose left is 10, and that
  // counts as an overlap.
  return zone.left <= x + widget->GetWidth() && x <= zone.right &&
         zone.top <= y + widget->GetHeight() && y <= zone.bottom;
}

Ref<IWidget> TMiniGameGuitarHero::TLayer::MakeBlipWidget(const std::string& factory,
                                                         const Ref<IParamCollection>& params) {
  // Blips come from the factories around the lane's control widget.
  IWidgetOwner* maker = control_ ? control_->GetOwner() : nullptr;
  // Null when the control widget is missing, has no owner, or the factory makes nothing; Spawn
  // checks for this, and the other callers ignore the result.
  Ref<IWidget> widget = maker ? maker->CreateWidgetFromFactory(factory, params) : nullptr;
  if (!widget) return nullptr;
  // The widget is added to the game's children and unpaused, so it runs at once.
  game_->GetChildren()->Add(widget);
  widget->SetPaused(false);
  return widget;
}

void TMiniGameGuitarHero::TLayer::BlipWidget(const std::string& factory, const TBlip& blip,
                                             bool withControl) {
  // Feedback carries a fresh id, the blip widget's name and the lane index; success feedback also
  // carries the control widget's name.
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(game_->NextId()));
  params->SetValue("name", Variant(blip.widget->GetName()));
  if (withControl) params->SetValue("widget", Variant(controlName_));
  params->SetValue("layer", Variant::Integer(index_));
  MakeBlipWidget(factory, params);
}

bool TMiniGameGuitarHero::TLayer::DeadPass() {
  bool died = false;
  TRectI zone = Zone(dead_, deadWidget_);
  // Walks backwards so Remove(i) never shifts an entry that is still to be visited.
  for (size_t i = blips_.size(); i-- > 0;) {
    TBlip& blip = blips_[i];
    // A blip whose widget went by itself can never reach a zone.
    if (IsGone(blip.widget.get())) {
      Remove(i);
      continue;
    }
    if (!Overlaps(blip.widget.get(), zone)) continue;
    // Dead costs wait in deadSum_ until TakeSums folds them into hits; Update triggers that
    // through ScoreUpdate when something died while playing.
    deadSum_ = SaturatingAdd(deadSum_, blip.deadCost);
    // The feedback reads the blip's name, so it is made before Remove drops the entry.
    BlipWidget(blip.kind->dead, blip, false);
    Remove(i);
    died = true;
  }
  return died;
}

// Sums into checkSum_ rather than hits_. In program mode ClickLane follows a hit with ScoreUpdate;
// in program-play mode Update zeroes the sum.
bool TMiniGameGuitarHero::TLayer::CheckPass() {
  bool hit = false;
  TRectI zone = Zone(check_, checkWidget_);
  for (size_t i = blips_.size(); i-- > 0;) {
    TBlip& blip = blips_[i];
    if (!Overlaps(blip.widget.get(), zone)) continue;
    checkSum_ = SaturatingAdd(checkSum_, blip.cost);
    BlipWidget(blip.kind->success, blip, true);
    Remove(i);
    hit = true;
  }
  return hit;
}

// Scores straight into hits_, and at most one check-zone hit per step: the break ends the walk at
// the first such blip found from the back.
void TMiniGameGuitarHero::TLayer::CollisionStep() {
  int32_t before = hits_;
  TRectI checkZone = Zone(check_, checkWidget_);
  TRectI deadZone = Zone(dead_, deadWidget_);
  for (size_t i = blips_.size(); i-- > 0;) {
    TBlip& blip = blips_[i];
    const TBlipKind& kind = *blip.kind;
    if (Overlaps(blip.widget.get(), checkZone)) {
      hits_ = SaturatingAdd(hits_, blip.cost);
      // Reset flags only accumulate here; Update reads and clears them after every lane has
      // stepped.
      resetLane |= kind.resetLayerByCheck;
      resetAll |= kind.resetByCheck;
      BlipWidget(kind.success, blip, true);
      Remove(i);
      break;
    }
    if (Overlaps(blip.widget.get(), deadZone)) {
      hits_ = SaturatingAdd(hits_, blip.deadCost);
      resetLane |= kind.resetLayerByDead;
      resetAll |= kind.resetByDead;
      BlipWidget(kind.dead, blip, false);
      Remove(i);
    }
  }
  if (hits_ != before) ShowScore();
  // With stop_full, target 5 and hits going from 4 to 5, the lane becomes inactive and SpawnRandom
  // no longer lands on it.
  if (stopFull_) active_ = hits_ < target_;
}

void TMiniGameGuitarHero::TLayer::Spawn() {
  if (!control_ || kinds_.empty()) return;
  int32_t kindIndex = Random(int32_t(kinds_.size()));
  const TBlipKind& kind = *kinds_[size_t(kindIndex)];
  TBlip blip;
  blip.kind = &kind;
  // Cost and dead cost are drawn once per blip from the kind's ranges and stay fixed until the
  // blip is scored.
  blip.cost = RandomBetween(kind.minCost, kind.maxCost);
  blip.deadCost = RandomBetween(kind.minDeadCost, kind.maxDeadCost);
  TRectI zone = Zone(respawn_, respawnWidget_);
  // The spawn point is drawn inside the respawn zone, or inside the respawn widget's rect while
  // that widget lives.
  int32_t x = RandomBetween(zone.left, zone.right), y = RandomBetween(zone.top, zone.bottom);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(game_->NextId()));
  params->SetValue("start_x", Variant::Integer(x));
  params->SetValue("start_y", Variant::Integer(y));
  blip.widget = MakeBlipWidget(kind.blip, params);
  Ref<IParamCollection> update = NewParams();
  update->SetValue("id", Variant::Integer(game_->NextId()));
  update->SetValue("start_x", Variant::Integer(x));
  update->SetValue("start_y", Variant::Integer(y));
  update->SetValue("name", Variant(blip.widget ? blip.widget->GetName() : std::string()));
  update->SetValue("layer", Variant::Integer(kindIndex));
  // The update widget is made even when the blip widget failed, with an empty name; only a blip
  // that was made is tracked in blips_.
  MakeBlipWidget(kind.update, update);
  if (blip.widget) blips_.push_back(std::move(blip));
}

void TMiniGameGuitarHero::TLayer::TakeSums() {
  // Folding and then zeroing both sums makes each dead or check cost count once.
  hits_ = SaturatingAdd(SaturatingAdd(hits_, deadSum_), checkSum_);
  deadSum_ = checkSum_ = 0;
}

void TMiniGameGuitarHero::TLayer::ShowScore() {
  if (scoreWidget_) scoreWidget_->SetProperty("text", Variant(std::to_string(hits_)));
  // The reverse score is target minus hits in 64 bits, floored at 0: target 10 with hits 13 shows
  // 0.
  if (reverseScoreWidget_)
    reverseScoreWidget_->SetProperty(
        "text", Variant(std::to_string(std::max<int64_t>(int64_t(target_) - hits_, 0))));
}

// Every blip is dropped. Those whose widget still lives get their dead feedback, but nothing is
// added to any sum.
void TMiniGameGuitarHero::TLayer::KillAll() {
  for (size_t i = blips_.size(); i-- > 0;) {
    blips_[i].deadCost = 0;
    if (!IsGone(blips_[i].widget.get())) BlipWidget(blips_[i].kind->dead, blips_[i], false);
    Remove(i);
  }
}

// ---------------------------------------------------------------------------------------
// The game

const TPropertyTable& TMiniGameGuitarHero::Properties() {
  using G = TMiniGameGuitarHero;
  // The "programm" property reads and writes the program as lane:time text; LoadFromXml reads each
  // ReadByHand attribute itself.
  static const TPropertyTable table(
      TMiniGameWidget::Properties(),
      {
          Prop<G>(
              "programm", [](G& g) { return g.GetProgramText(); },
              [](G& g, const Variant& v) { g.SetProgramText(v.ToString()); }),
      },
      ReadByHand{"control_mode", "game_mode", "score", "duration", "min_duration", "max_duration"});
  return table;
}

void TMiniGameGuitarHero::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  // Lanes are rebuilt from scratch; each gets this game and its index, which feedback widgets
  // receive as "layer".
  lanes_.clear();
  Ref<IHierStorage> layers = node->GetChild("layers", 0);
  int count = layers ? layers->GetChildCount("layer") : 0;
  for (int i = 0; i < count; ++i) {
    auto lane = std::make_unique<TLayer>(this, i);
    lane->Load(layers->GetChild("layer", i));
    lanes_.push_back(std::move(lane));
  }
  // Shows each lane's starting score: 0 hits, and the full target as the reverse score.
  for (auto& lane : lanes_) lane->ShowScore();
  // Any control_mode other than "by_click" makes Update score overlaps itself through
  // CollisionStep.
  collisionControl_ = ReadXmlStr(node, "control_mode", "by_click") != "by_click";
  // Index 0, random, is the default.
  gameMode_ = TGameMode(ReadXmlEnum(node, "game_mode", "random/program/program_play/record", 0));
  program_.clear();
  playback_ = 0;
  if (Ref<IHierStorage> program = node->GetChild("program", 0)) {
    std::string track = ReadXmlStr(program, "track");
    if (!SetProgramText(track))
      WarnAboutNode(program, "track \"" + track +
                                 "\" has an entry that is not lane:time; the "
                                 "program stops before it");
    // A program child forces program mode whatever game_mode said, even when its track failed to
    // parse.
    gameMode_ = kProgram;
  }
  targetTotal_ = ReadXmlInt(node, "score", 0);
  total_ = 0;
  elapsed_ = 0;
  // Durations default down a chain, so only duration=500 sets min_duration and max_duration to 500
  // as well.
  int32_t duration = ReadXmlInt(node, "duration", 1000);
  minDuration_ = ReadXmlInt(node, "min_duration", duration);
  maxDuration_ = ReadXmlInt(node, "max_duration", minDuration_);
  interval_ = minDuration_;
  playing_ = true;
}

void TMiniGameGuitarHero::ReleaseOwner() {
  TMiniGameWidget::ReleaseOwner();
  // Lanes hold references to widgets, so they are dropped along with the owner.
  lanes_.clear();
}

std::string TMiniGameGuitarHero::GetProgramText() const {
  std::string text;
  // Writes each entry as lane:time;, so lane 2 at time 500 reads "2:500;", which SetProgramText
  // accepts back.
  for (const TProgramEntry& entry : program_)
    text += std::to_string(entry.lane) + ":" + std::to_string(entry.time) + ";";
  return text;
}

// Returns false at the first entry that is not two integers joined by ':'; the entries before it
// are kept.
bool TMiniGameGuitarHero::SetProgramText(const std::string& text) {
  std::string_view body = text;
  // Every entry read back ends in ";": the last one makes no empty entry.
  if (!body.empty() && body.back() == ';') body.remove_suffix(1);
  program_.clear();
  playback_ = 0;
  // Empty text makes an empty program.
  if (body.empty() && text.empty()) return true;
  std::vector<std::string> entries = Split(body, ';');
  program_.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<std::string> parts = Split(entries[i], ':');
    TProgramEntry entry;
    if (parts.size() != 2 || !TryTextToInt(parts[0], entry.lane) ||
        !TryTextToInt(parts[1], entry.time))
      return false;  // the entries after it stay zero
    program_[i] = entry;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Frames

void TMiniGameGuitarHero::ScoreUpdate() {
  int32_t before = total_;
  for (auto& lane : lanes_) lane->TakeSums();
  SumHits();
  // The update_score child is made only when the total actually changed.
  if (total_ == before) return;
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("score", Variant::Integer(total_));
  params->SetValue("reverse_score",
                   Variant::Integer(std::max(SaturateInt32(int64_t(targetTotal_) - total_), 0)));
  if (Ref<IWidget> widget = MakeChild("update_score", params)) widget->SetPaused(false);
}

void TMiniGameGuitarHero::SumHits() {
  int64_t total = 0;
  // Summed in 64 bits and saturated, so lanes whose hits add past INT32_MAX give INT32_MAX rather
  // than wrapping.
  for (auto& lane : lanes_) total += lane->Hits();
  total_ = SaturateInt32(total);
}

void TMiniGameGuitarHero::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  elapsed_ += dt;
  bool died = false;
  // Dead passes run even when not playing, so blips keep being cleared; only while playing does
  // ScoreUpdate fold their costs in.
  for (auto& lane : lanes_) died |= lane->DeadPass();
  if (died && playing_) ScoreUpdate();
  if (!playing_) return;

  if (collisionControl_) {
    for (auto& lane : lanes_) {
      lane->CollisionStep();
      if (lane->resetAll) {
        // A resetAll from any lane marks every lane, earlier ones included, because the resets run
        // only after all lanes have stepped.
        for (auto& other : lanes_) other->resetLane = true;
        lane->resetAll = false;
      }
    }
    for (auto& lane : lanes_)
      if (lane->resetLane) {
        lane->resetLane = false;
        // A reset lane loses its hits, and SumHits rebuilds the total from what remains.
        lane->SetHits(0);
      }
    SumHits();
  }

  switch (gameMode_) {
    case kProgram:
      PlaybackStep();
      break;
    case kProgramPlay: {
      PlaybackStep();
      bool hit = false;
      for (auto& lane : lanes_) hit |= lane->CheckPass();
      // The program plays itself: its hits do not score.
      if (hit)
        for (auto& lane : lanes_) lane->CheckSum() = 0;
      break;
    }
    case kRecord:
      break;
    case kRandom:
      SpawnRandom();
      break;
  }

  // A win needs every lane at its own target and the total at the game target; a lane with target
  // 0 never blocks it.
  for (auto& lane : lanes_)
    if (lane->Hits() < lane->Target()) return;
  if (total_ >= targetTotal_) Win();
}

void TMiniGameGuitarHero::SpawnRandom() {
  // Nothing spawns until the drawn interval has passed on elapsed_.
  if (elapsed_ < interval_ || lanes_.empty()) return;
  int32_t count = int32_t(lanes_.size());
  // Walks Random(count) steps forward, skipping inactive lanes, and stops when it wraps to lane 0,
  // which is never skipped. With 3 lanes, lane 1 inactive and 2 steps, the first step skips 1 and
  // lands on 2, and the second wraps to 0 and ends the walk.
  int32_t steps = Random(count);
  int32_t at = 0;
  for (int32_t s = 0; s < steps; ++s) {
    int32_t next = (at + 1) % count;
    while (next != 0 && !lanes_[size_t(next)]->IsActive()) next = (next + 1) % count;
    at = next;
    if (at == 0) break;  // the walk came back to its start
  }
  // The walk can end on an inactive lane only at lane 0; then nothing spawns, but the interval
  // still restarts.
  if (lanes_[size_t(at)]->IsActive()) lanes_[size_t(at)]->Spawn();
  elapsed_ = 0;
  interval_ = RandomBetween(minDuration_, maxDuration_);
}

void TMiniGameGuitarHero::PlaybackStep() {
  // Each entry's time counts from when the previous entry played, because elapsed_ is reset on
  // every play.
  if (program_.empty() || elapsed_ < program_[playback_].time) return;
  elapsed_ = 0;
  int32_t lane = program_[playback_].lane;
  // Entries of lane 0 are never played.
  if (lane >= 1 && size_t(lane) < lanes_.size()) lanes_[size_t(lane)]->Spawn();
  // After the last entry the program loops back to the first.
  playback_ = (playback_ + 1) % program_.size();
}

// ---------------------------------------------------------------------------------------
// Clicks

bool TMiniGameGuitarHero::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // Only a left press over a hovered child counts, after the base class has handled the message.
  if (message == input::kLeftButtonDown && hovered_) ClickWidget(GetHoveredWidgetName());
  return result;
}

void TMiniGameGuitarHero::ClickWidget(const std::string& name) {
  bool lane = false;
  // Every lane sharing the clicked control name gets the click; the mode buttons are checked only
  // when no lane matched.
  for (auto& l : lanes_)
    if (l->Control() && l->ControlName() == name) {
      ClickLane(*l);
      lane = true;
    }
  if (lane) return;
  if (name == "record") {
    gameMode_ = kRecord;
    // Recording starts a fresh program and times its first entry from this click.
    program_.clear();
    playback_ = 0;
    elapsed_ = 0;
  } else if (name == "game") {
    gameMode_ = kProgram;
    elapsed_ = 0;
  } else if (name == "play") {
    gameMode_ = kProgramPlay;
    elapsed_ = 0;
  }
}

void TMiniGameGuitarHero::MakeCheckBlip(const TLayer& lane, bool withName) {
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("layer", Variant::Integer(lane.Index()));
  if (withName) params->SetValue("name", Variant(lane.ControlName()));
  if (Ref<IWidget> widget = MakeChild("check_blip", params)) widget->SetPaused(false);
}

void TMiniGameGuitarHero::ClickLane(TLayer& lane) {
  // In program mode a hit is scored at once, and a click with nothing in the check zone makes a
  // check_blip named after the control. Clicks in random and program-play modes do nothing here.
  if (gameMode_ == kProgram) {
    if (lane.CheckPass())
      ScoreUpdate();
    else
      MakeCheckBlip(lane, true);
  } else if (gameMode_ == kRecord) {
    program_.push_back(
        {int32_t(std::clamp<int64_t>(elapsed_, INT32_MIN, INT32_MAX)), lane.Index()});
    MakeCheckBlip(lane, false);
    elapsed_ = 0;
  }
}

void TMiniGameGuitarHero::Win(const Ref<IParamCollection>& params) {
  // All lanes' blips are cleared before the base class handles the win.
  for (auto& lane : lanes_) lane->KillAll();
  TMiniGameWidget::Win(params);
}
