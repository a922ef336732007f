/*
 * Sound and music descriptions are property objects whose fields map to XML attributes through
 * static property tables. The start and cycle delay ranges go through custom load and save hooks:
 * one attribute when the two ends are equal, otherwise a _min and a _max attribute. The two
 * collections index each loaded item by its own name. LoadFromXml runs the table load and then
 * hands the node to nameCheck_, so that a later ResourceWanted call can report a resource name
 * that matched nothing. PlaySoundWithValues sets a volume and pan for a single play and restores
 * the sound's own values afterwards.
 */
#include "engine/EngineSounds.h"

#include <cstdint>

namespace {

// A pair of delays under Base ("startdelaytime"): one attribute when both are equal, else
// Base_min and Base_max.
void WriteDelayPair(const Ref<IHierStorage>& node, const std::string& base, int32_t min,
                    int32_t max) {
  // Equal ends write one attribute, so 500 and 500 gives startdelaytime="500", while 200 and 800
  // gives startdelaytime_min="200" and startdelaytime_max="800".
  if (min == max) {
    WriteXmlInt(node, base, min, true);
    return;
  }
  WriteXmlInt(node, base + "_min", min, true);
  WriteXmlInt(node, base + "_max", max, true);
}

// The plain attribute sets both ends of the range; _min and _max then refine it.
void ReadDelayPair(const Ref<IHierStorage>& node, const std::string& base, int32_t& min,
                   int32_t& max) {
  // With only startdelaytime="300" the result is 300 to 300; adding startdelaytime_max="900" makes
  // it 300 to 900; with no attribute at all the result is 0 to 0.
  min = max = ReadXmlInt(node, base, 0);
  min = ReadXmlInt(node, base + "_min", min);
  max = ReadXmlInt(node, base + "_max", max);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Music

void TMusic::Init() {
  TPropertyObject::Init();
  elementName_ = "music";
}

const TPropertyTable& TMusic::Properties() {
  // The table is a function-local static, built on the first call and shared by every TMusic
  // afterwards; the parent's properties are chained in front of it.
  static const TPropertyTable table(TPropertyObject::Properties(),
                                    {
                                        Prop("resourcename", &TMusic::resourceName_).Str().Always(),
                                    });
  return table;
}

// ---------------------------------------------------------------------------------------
// Sound

void TSound::Init() {
  TPropertyObject::Init();
  elementName_ = "sound";
}

// "startdelaytime" and "cycledelaytime" read the least delay and set both ends.
const TPropertyTable& TSound::Properties() {
  using S = TSound;
  // Setting the plain delay property through its setter writes both ends at once, while the _min
  // and _max entries each address one end.
  static const TPropertyTable table(
      TPropertyObject::Properties(),
      {
          Prop("resourcename", &S::resourceName_).Str().Always(),
          Prop("volume", &S::volume_).Int(-1),
          Prop("pan", &S::pan_).Int(-101),
          Prop("mutemusic", &S::muteMusic_).Bool(),
          Prop("loop", &S::loop_).Bool(),
          Prop("playfadingtime", &S::playFadingTime_).Int(),
          Prop("stopfadingtime", &S::stopFadingTime_).Int(),
          Prop<S>("startdelaytime", &S::startDelayMin_,
                  [](S& s, int32_t ms) { s.startDelayMin_ = s.startDelayMax_ = ms; })
              .Xml(&S::LoadStartDelay, &S::SaveStartDelay),
          Prop("startdelaytime_min", &S::startDelayMin_),
          Prop("startdelaytime_max", &S::startDelayMax_),
          Prop<S>("cycledelaytime", &S::cycleDelayMin_,
                  [](S& s, int32_t ms) { s.cycleDelayMin_ = s.cycleDelayMax_ = ms; })
              .Xml(&S::LoadCycleDelay, &S::SaveCycleDelay),
          Prop("cycledelaytime_min", &S::cycleDelayMin_),
          Prop("cycledelaytime_max", &S::cycleDelayMax_),
          // Read back it defaults to the loop flag; only a different value needs writing.
          Attr("stoppable_by_group", &S::stoppableByGroup_).Bool(&S::loop_),
      });
  return table;
}

void TSound::LoadStartDelay(const Ref<IHierStorage>& node) {
  ReadDelayPair(node, "startdelaytime", startDelayMin_, startDelayMax_);
}

// Every sound waits for its start delay, so it is kept whether or not the sound loops.
void TSound::SaveStartDelay(const Ref<IHierStorage>& node) {
  // A 0 to 0 range is left out, because reading a node without the attribute already yields 0 to
  // 0.
  if (startDelayMin_ != 0 || startDelayMax_ != 0)
    WriteDelayPair(node, "startdelaytime", startDelayMin_, startDelayMax_);
}

void TSound::LoadCycleDelay(const Ref<IHierStorage>& node) {
  ReadDelayPair(node, "cycledelaytime", cycleDelayMin_, cycleDelayMax_);
}

// The repeat pause means something only to a looping sound.
void TSound::SaveCycleDelay(const Ref<IHierStorage>& node) {
  // For a sound that does not loop, the cycle delay is dropped on save and reads back as 0 to 0.
  if (loop_ && (cycleDelayMin_ != 0 || cycleDelayMax_ != 0))
    WriteDelayPair(node, "cycledelaytime", cycleDelayMin_, cycleDelayMax_);
}

// ---------------------------------------------------------------------------------------
// Collections

void TSoundCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  itemClass_ = ClassOf<TSound>();
  elementName_ = "sounds";
  itemElementName_ = "sound";
}

Ref<ISound> TSoundCollection::FindSound(const Variant& address) {
  return items_->GetAs<ISound>(address);
}

void TSoundCollection::ItemLoaded(const Ref<IInterface>& item) {
  // An item that does not support ISound is left out of the index; the others are stored under
  // their GetName.
  if (Ref<ISound> sound = Supports<ISound>(item)) items_->Add(item, sound->GetName());
}

void TMusicCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  itemClass_ = ClassOf<TMusic>();
  elementName_ = "musics";
  itemElementName_ = "music";
}

Ref<IMusic> TMusicCollection::FindMusic(const Variant& address) {
  return items_->GetAs<IMusic>(address);
}

void TMusicCollection::ItemLoaded(const Ref<IInterface>& item) {
  if (Ref<IMusic> music = Supports<IMusic>(item)) items_->Add(item, music->GetName());
}

void RegisterEngineSoundClasses() {
  // A second call does nothing. Only "Sound" is checked, since both names are registered together
  // here.
  if (ClassesRegistry().FindClass("Sound")) return;
  RegisterClassName<TSound>("Sound");
  RegisterClassName<TMusic>("Music");
}

AudioHandle PlaySoundWithValues(IEngine& engine, const Ref<ISound>& sound, int32_t volume,
                                int32_t pan) {
  // Volume and pan are captured when keep is built, because sound is declared first and so is set
  // before the initializers read it. The destructor restores them when PlaySound returns or
  // throws, so the given values last only for that call.
  struct KeepValues {
    ISound& sound;
    const int32_t volume = sound.GetVolume();
    const int32_t pan = sound.GetPan();
    ~KeepValues() {
      sound.SetVolume(volume);
      sound.SetPan(pan);
    }
  } keep{*sound};
  sound->SetVolume(volume);
  sound->SetPan(pan);
  return engine.PlaySound(sound);
}

// ---------------------------------------------------------------------------------------
// Names of resources nothing gives

void TMusic::LoadFromXml(const Ref<IHierStorage>& node) {
  TPropertyObject::LoadFromXml(node);
  // The node is kept only after the base load has filled resourceName_, so that ResourceWanted can
  // point back at this element.
  nameCheck_.Remember(node);
}

void TMusic::ResourceWanted(bool found, IResourceCollection* resources) {
  // The attribute name and the consequence text are passed on for the report.
  nameCheck_.Wanted(found, "resourcename", resourceName_, "the music does not play", resources);
}

void TSound::LoadFromXml(const Ref<IHierStorage>& node) {
  TPropertyObject::LoadFromXml(node);
  nameCheck_.Remember(node);
}

void TSound::ResourceWanted(bool found, IResourceCollection* resources) {
  nameCheck_.Wanted(found, "resourcename", resourceName_, "the sound does not play", resources);
}
