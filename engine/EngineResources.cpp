/*
 * Resources load their data through an owner: TResource keeps the owner and a pending flag, Load
 * runs the kind's LoadData only when an owner is set, and Unload frees the data and marks it
 * pending so the next getter loads it again. Images decode PNG, JPEG, or a JPEG with a greyscale
 * PNG as its alpha into a surface. Fonts add a glyph collection and a 256-entry table, and
 * substitute fonts find their member fonts through the owner when it is set. Sound and music
 * resources hold audio handles from the owner and give them back on unload or destruction. Groups
 * pass loading, owner and detaching to their members and pick a random member on Select, while the
 * collection keys resources by name and unloads or removes them by group.
 */
#include "engine/EngineResources.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/EngineResourcesImages.h"
#include "foundation/CheckedMath.h"
#include "foundation/NameChecks.h"
#include "foundation/Random.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "platform/Utf8.h"

namespace {

// The code of the text's first character; false for an empty text. A first character
// that is not strict UTF-8 stands for its first byte, as a single-byte text would.
bool FirstCharacterCode(std::string_view text, uint32_t& code) {
  // An empty text has no character, so FindSymbol answers nothing for it.
  if (text.empty()) return false;
  // A zero result is taken as nothing decoded; a text whose first byte is 0xE9 followed by plain
  // ASCII then gives code 233.
  if (platform::DecodeUtf8(text.data(), text.data() + text.size(), code, true) == 0)
    code = static_cast<unsigned char>(text[0]);
  return true;
}

// The rectangle moved to Left, Top with its size.
TRect MovedRect(const TRect& rect, int32_t left, int32_t top) {
  // The edges are summed in 64 bits and saturated, so moving a 1000-wide rectangle to left
  // 2147483000 clamps Right to the int32 limit rather than wrapping negative.
  return TRect{left, top, SaturateInt32(int64_t(left) + rect.Width()),
               SaturateInt32(int64_t(top) + rect.Height())};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TResource

void TResource::Init() {
  TPersistObject::Init();
  elementName_ = "resource";
}

void TResource::Load() {
  // The flag clears even without an owner, so a later SetOwner, which loads whatever is not
  // pending, does the real load.
  loadPending_ = false;
  if (owner_) LoadData();
}

void TResource::Unload() {
  UnloadData();
  // The getters of each kind test this flag, so the data comes back on its next use.
  loadPending_ = true;
}

void TResource::SetOwner(IResourceOwner* owner) {
  owner_ = owner;
  // A resource not marked "loadbydemand" loads as soon as it has an owner; an on-demand one waits
  // for a getter.
  if (!loadPending_) Load();
}

void TResource::Detach() {
  // Unloading comes first, while the owner is still set, since sound and music give their handles
  // back through it.
  Unload();
  owner_ = nullptr;
}

namespace {
// The map of the innermost living TResourcePlaces, or null; a single pointer with static storage.
const std::map<std::string, std::string>* resourcePlaces = nullptr;
}  // namespace

TResourcePlaces::TResourcePlaces(const std::map<std::string, std::string>& places)
    : previous_(std::exchange(resourcePlaces, &places)) {}

TResourcePlaces::~TResourcePlaces() {
  resourcePlaces = previous_;
}

std::string TResourcePlaces::Find(const std::string& name) {
  if (!resourcePlaces) return {};
  auto found = resourcePlaces->find(name);
  return found != resourcePlaces->end() ? found->second : std::string();
}

void TResource::LoadFromStorage(const Ref<IHierStorage>& node) {
  // The node's data file names the list in warnings; it is empty for a list made in memory, which
  // the check below relies on.
  listFile_ = StorageDataFile(node);
  TPersistObject::LoadFromStorage(node);
  // A list made in memory has places of its own text, not of the author's file.
  place_ = TResourcePlaces::Find(name_);
  // A file's element position is used only when the scope gives none; name_ must already be read
  // for the look-up above, which is why this follows the base load.
  if (place_.empty() && node && !listFile_.empty()) place_ = ElementPosition(node);
}

void TResource::WarnNotLoaded(const std::string& problem) {
  // For a resource defined in a list file, warnings name that file; otherwise they name the
  // resource's own data file.
  Warn(listFile_.empty() ? fileName_ : listFile_,
       place_ + "resource \"" + name_ + "\": " + problem);
}

// A resource loaded on demand waits for its first use.
const TPropertyTable& TResource::Properties() {
  using R = TResource;
  // Built once, extending the base table. The "loadbydemand" writer also sets loadPending_, so a
  // resource read with it true is not loaded by SetOwner but by its first getter, and one read
  // with false is loaded by SetOwner.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr("file", &R::fileName_).Str().Always(),
          Attr<R>(
              "loadbydemand", [](R& r) { return r.loadByDemand_; },
              [](R& r, bool onDemand) { r.loadByDemand_ = r.loadPending_ = onDemand; })
              .Bool(),
      });
  return table;
}

// ---------------------------------------------------------------------------------------
// TImageResource

int32_t TImageResource::GetWidth() {
  // After a failed decode, width, height and surface stay 0 or null.
  if (loadPending_) Load();
  return width_;
}

int32_t TImageResource::GetHeight() {
  if (loadPending_) Load();
  return height_;
}

Ref<ISurface> TImageResource::GetSurface() {
  if (loadPending_) Load();
  return Ref<ISurface>(surface_.get());
}

const TPropertyTable& TImageResource::Properties() {
  static const TPropertyTable table(
      TResource::Properties(),
      {
          Attr("format", &TImageResource::format_).Enum(kImageFormatNames, ifUnknown),
      });
  return table;
}

void TImageResource::LoadData() {
  // A file that does not decode is not tried again on every use.
  if (loaded_) return;
  // Set before decoding so a failure is not retried until UnloadData clears it.
  loaded_ = true;
  Ref<TSurface> surface = TAbstractObject::Create<TSurface>();
  // Decoding goes into a fresh surface, which replaces surface_ only when Decode reports no
  // problem.
  std::string problem = Decode(*surface);
  if (!problem.empty()) return WarnNotLoaded(problem);
  surface_ = surface;
  width_ = surface->GetWidth();
  height_ = surface->GetHeight();
}

namespace {
const char* const kNotPng = " does not decode as a PNG picture (damaged, or too large)";
const char* const kNotGreyPng = " does not decode as a greyscale PNG picture";
const char* const kNotJpeg = " does not decode as a colour JPEG picture (damaged, or too large)";
}  // namespace

std::string TImageResource::Decode(TSurface& surface) {
  // The file's bytes, or what is wrong with the file.
  std::string problem;
  auto read = [this, &problem](const std::string& path, std::string& bytes) {
    // Without an owner there is no stream, so the problem reads "no such picture"; a file that
    // opens but is empty gives "<path> is empty" instead.
    Ref<IStream> stream = owner_ ? owner_->OpenStream(path) : nullptr;
    bytes = ReadStreamToString(stream.get());
    if (!bytes.empty()) return true;
    problem = stream ? path + " is empty" : "no such picture " + path;
    return false;
  };
  // The PNG's name and why it does not decode, from its header when that tells.
  auto notDecoded = [this](std::string_view png, const char* otherwise) {
    // When PngSizeProblem finds a reason in the header, that reason follows the file name;
    // otherwise the generic text does.
    std::string why = PngSizeProblem(png, kMaxImageSide);
    return fileName_ + (why.empty() ? std::string(otherwise) : " " + why);
  };
  std::string bytes;
  switch (format_) {
    case ifPng:
      if (!read(fileName_, bytes)) return problem;
      if (!DecodePngImage(bytes, surface, kMaxImageSide)) return notDecoded(bytes, kNotPng);
      return {};
    case ifJpeg:
      if (!read(fileName_, bytes)) return problem;
      if (!DecodeJpegImage(bytes, surface, kMaxImageSide)) return fileName_ + kNotJpeg;
      return {};
    case ifJpng: {
      // Colour from the JPEG beside the PNG, alpha from the PNG's grey values.
      if (fileName_.size() < 4) return "no such picture " + fileName_;
      // The last four characters are replaced whatever they are: "ui/panel.png" pairs with
      // "ui/panel.jpg".
      std::string jpegName = fileName_.substr(0, fileName_.size() - 4) + ".jpg";
      std::vector<uint8_t> alpha;
      int32_t w = 0, h = 0;
      if (!read(fileName_, bytes)) return problem;
      // The grey PNG is read first; its decoded width and height are what the JPEG must match.
      if (!DecodeGreyPng(bytes, alpha, w, h, kMaxImageSide)) return notDecoded(bytes, kNotGreyPng);
      if (!read(jpegName, bytes)) return problem;
      if (!DecodeJpegImage(bytes, surface, kMaxImageSide)) return jpegName + kNotJpeg;
      // One alpha byte per pixel is laid over the colour, so differing sizes would misplace or
      // overrun it.
      if (surface.GetWidth() != w || surface.GetHeight() != h)
        return jpegName + " and its alpha picture differ in size";
      uint32_t* pixels = surface.GetScanLine(0);
      for (size_t i = 0; i < alpha.size(); ++i) {
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | (uint32_t(alpha[i]) << 24);
      }
      surface.SetHasAlpha(true);
      return {};
    }
    // Reached by ifUnknown, the format a resource has until "format" names one.
    default:
      return "no picture format (\"format\" is png, jpeg or jpng)";
  }
}

void TImageResource::UnloadData() {
  // Clearing loaded_ lets the next Load decode the file again.
  surface_.reset();
  width_ = height_ = 0;
  loaded_ = false;
}

// ---------------------------------------------------------------------------------------
// Glyphs and fonts

void TSymbol::Init() {
  TPersistObject::Init();
  elementName_ = "symbol";
}

void TSymbol::SetCode(int32_t code) {
  code_ = code;
  // The decimal text is the glyph's key in its collection, and FindCode looks it up by the same
  // text.
  name_ = std::to_string(code);
}

// The glyph's rectangle is written as its left, top, width and height; a width or height
// below 0 reads as 0.
const TPropertyTable& TSymbol::Properties() {
  using S = TSymbol;
  // "left" and "top" move the rectangle keeping its size, while "width" and "height" set Right and
  // Bottom from the current Left and Top. Either order therefore gives the same rectangle: width 8
  // then left 16 gives 16..24, as does left 16 then width 8.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr("scancode", &S::GetCode, &S::SetCode).Int().Always(),
          Attr<S>(
              "left", [](S& s) { return s.rect_.Left; },
              [](S& s, int32_t left) { s.rect_ = MovedRect(s.rect_, left, s.rect_.Top); })
              .Int()
              .Coordinate(),
          Attr<S>(
              "top", [](S& s) { return s.rect_.Top; },
              [](S& s, int32_t top) { s.rect_ = MovedRect(s.rect_, s.rect_.Left, top); })
              .Int()
              .Coordinate(),
          Attr<S>("width", &S::GetWidth,
                  [](S& s, int32_t w) {
                    // A negative width reads as 0: left 10 with width -5 gives Right 10.
                    s.rect_.Right = SaturateInt32(int64_t(s.rect_.Left) + std::max(0, w));
                  })
              .Int()
              .Coordinate()
              .Always(),
          Attr<S>("height", &S::GetHeight,
                  [](S& s, int32_t h) {
                    s.rect_.Bottom = SaturateInt32(int64_t(s.rect_.Top) + std::max(0, h));
                  })
              .Int()
              .Coordinate()
              .Always(),
          Attr("wleft", &S::wLeft_).Int().Coordinate(),
          Attr("wright", &S::wRight_).Int().Coordinate(),
      });
  return table;
}

// The code is the name, so no "name" is written.
void TSymbol::SaveToXml(const Ref<IHierStorage>& node) {
  Properties().Save(*this, node);
}

void TSymbolCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "symbols";
  itemElementName_ = "symbol";
  itemClass_ = ClassOf<TSymbol>();
}

void TSymbolCollection::ItemLoaded(const Ref<IInterface>& item) {
  // Keyed by the glyph's name, its decimal code.
  if (Ref<ISymbol> symbol = Supports<ISymbol>(item)) Items().Add(item, symbol->GetName());
}

Ref<ISymbol> TSymbolCollection::FindCode(uint32_t code) {
  char digits[16];
  // For example, 65 becomes "65". A glyph given a negative scancode has a name with a minus sign,
  // which these digits never match.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, code);
  (void)error;  // 16 characters hold any 32-bit number
  return Supports<ISymbol>(Items().GetByKey(std::string_view(digits, size_t(end - digits))));
}

void TFontResource::Init() {
  TImageResource::Init();
  // The collection exists from Init on, so look-ups work before any load and answer nothing.
  symbols_ = TAbstractObject::Create<TSymbolCollection>();
}

Ref<ISymbol> TFontResource::FindSymbol(std::string_view text) {
  uint32_t code = 0;
  if (!FirstCharacterCode(text, code)) return nullptr;
  return symbols_->FindCode(code);
}

Ref<ISymbol> TFontResource::FindSymbolByCode(int32_t code) {
  // Before LoadFromXml the table is empty and every code goes to the collection; after it, a null
  // entry is the answer and no fallback is made.
  if (code >= 0 && size_t(code) < latin1_.size()) return latin1_[size_t(code)];
  if (code < 0) return nullptr;
  return symbols_->FindCode(uint32_t(code));
}

void TFontResource::LoadFromXml(const Ref<IHierStorage>& node) {
  TImageResource::LoadFromXml(node);
  // Glyphs of an earlier load are dropped before the "symbols" child is read.
  symbols_->Clear();
  LoadObjectFromChild(symbols_, node, "symbols");
  maxHeight_ = 0;
  // Reset to 256 empty entries even when the font has no glyphs.
  latin1_.assign(256, nullptr);
  for (int i = 0; i < symbols_->Count(); ++i) {
    if (Ref<ISymbol> symbol = Supports<ISymbol>(symbols_->Items().GetByIndex(i))) {
      // The tallest glyph rectangle, counting every entry, duplicates included.
      maxHeight_ = std::max(maxHeight_, symbol->GetHeight());
    }
  }
  // The table answers exactly as the keyed look-up does (first entry of a code wins).
  for (uint32_t code = 0; code < latin1_.size(); ++code) latin1_[code] = symbols_->FindCode(code);
}

void TFontResource::SaveToXml(const Ref<IHierStorage>& node) {
  TImageResource::SaveToXml(node);
  SaveObjectToChild(symbols_, node, "symbols");
}

int32_t TFontSubstituteResource::GetWidth() {
  // Before any glyph has been found, the measures are 0 and the surface is null.
  return current_ ? current_->GetWidth() : 0;
}

int32_t TFontSubstituteResource::GetHeight() {
  return current_ ? current_->GetHeight() : 0;
}

Ref<ISurface> TFontSubstituteResource::GetSurface() {
  return current_ ? current_->GetSurface() : nullptr;
}

int32_t TFontSubstituteResource::GetMaxHeight() {
  int32_t result = 0;
  // Without members the height is 0.
  for (const Member& member : members_) result = std::max(result, member.Font->GetMaxHeight());
  return result;
}

Ref<ISymbol> TFontSubstituteResource::FindSymbol(std::string_view text) {
  for (const Member& member : members_) {
    if (Ref<ISymbol> symbol = member.Font->FindSymbol(text)) {
      // Remembered so that the surface and measures asked afterwards belong to the image this
      // glyph's rectangle refers to.
      current_ = member.Font;
      return symbol;
    }
  }
  return nullptr;
}

Ref<ISymbol> TFontSubstituteResource::FindSymbolByCode(int32_t code) {
  for (const Member& member : members_) {
    if (Ref<ISymbol> symbol = member.Font->FindSymbolByCode(code)) {
      current_ = member.Font;
      return symbol;
    }
  }
  return nullptr;
}

void TFontSubstituteResource::SetOwner(IResourceOwner* owner) {
  // The base may Load, which does nothing for this kind; the members are then rebuilt from "fonts"
  // on every owner change.
  TResource::SetOwner(owner);
  members_.clear();
  current_.reset();
  // A null owner leaves the font with no members.
  if (!owner) return;
  // Names are compared without regard to case, so "Main,main,Alt" yields the members Main and Alt.
  for (const std::string& name : SplitString(fontNames_, ',')) {
    bool known = std::any_of(members_.begin(), members_.end(),
                             [&](const Member& m) { return SameText(m.Name, name); });
    if (known) continue;
    // Only a resource that the owner already holds under that name, and that is a font, is taken.
    if (Ref<IFontResource> font = Supports<IFontResource>(owner->GetResource(name))) {
      members_.push_back({name, font});
    } else {
      WarnNotLoaded("\"fonts\" names \"" + name + "\", which is no font loaded before it");
    }
  }
}

void TFontSubstituteResource::Detach() {
  // Member references go before the base detaches and unloads.
  members_.clear();
  current_.reset();
  TResource::Detach();
}

const TPropertyTable& TFontSubstituteResource::Properties() {
  static const TPropertyTable table(TResource::Properties(),
                                    {
                                        Attr("fonts", &TFontSubstituteResource::fontNames_).Str(),
                                    });
  return table;
}

// ---------------------------------------------------------------------------------------
// Sound and music

TSoundResource::~TSoundResource() {
  // A resource may go without being detached (refused by a collection, dropped by its
  // last holder); its sample must not stay in the audio output.
  if (loaded_ && owner_ && sample_ != kNoAudio) owner_->FreeSample(sample_);
}

AudioHandle TSoundResource::GetSampleHandle() {
  // Loads on first use; after a failed load the handle stays kNoAudio.
  if (loadPending_) Load();
  return sample_;
}

void TSoundResource::SetMasterVolume(int32_t volume) {
  // Stored as a byte: 150 becomes 100 and -3 becomes 0.
  masterVolume_ = uint8_t(std::clamp(volume, 0, 100));
}

void TSoundResource::SetOwner(IResourceOwner* owner) {
  // Done before the base may load, so LoadSample is never asked for zero playbacks.
  if (maxPlaybacks_ == 0) maxPlaybacks_ = 1;
  TResource::SetOwner(owner);
}

const TPropertyTable& TSoundResource::Properties() {
  using S = TSoundResource;
  static const TPropertyTable table(
      TResource::Properties(),
      {
          Attr("master_volume", &S::GetMasterVolume, &S::SetMasterVolume).Int(100),
          Attr("maxplaybacks", &S::maxPlaybacks_).Int(),
      });
  return table;
}

void TSoundResource::LoadData() {
  if (loaded_) return;
  loaded_ = true;
  // owner_ is non-null here, as Load calls LoadData only with an owner.
  sample_ = owner_->LoadSample(fileName_, maxPlaybacks_, false);
  if (sample_ == kNoAudio) WarnIfMissing();
}

void TResource::WarnIfMissing() {
  // The stream is opened only to test that the file is there.
  if (owner_ && !owner_->OpenStream(fileName_)) WarnNotLoaded("no such file " + fileName_);
}

void TSoundResource::UnloadData() {
  // Only a handle this resource loaded is given back, and only while an owner is set.
  if (loaded_ && owner_ && sample_ != kNoAudio) owner_->FreeSample(sample_);
  sample_ = kNoAudio;
  loaded_ = false;
}

TMusicResource::~TMusicResource() {
  // Handles are given back even if the resource was never unloaded or detached.
  FreeHandles();
}

AudioHandle TMusicResource::GetMusicHandle() {
  if (loadPending_) Load();
  return music_;
}

const TPropertyTable& TMusicResource::Properties() {
  static const TPropertyTable table(
      TResource::Properties(),
      {
          Attr("format", &TMusicResource::format_).Enum(kMusicFormatNames, mfMo3),
      });
  return table;
}

void TMusicResource::LoadData() {
  if (loaded_) return;
  loaded_ = true;
  // An ogg piece is loaded as a sample behind a channel: music_ holds the channel, and sample_ is
  // passed to the call for that sample.
  if (format_ == mfOgg) {
    music_ = owner_->LoadSampleChannel(fileName_, sample_);
  } else {
    music_ = owner_->LoadMusic(fileName_);
  }
  if (music_ == kNoAudio) WarnIfMissing();
}

void TMusicResource::FreeHandles() {
  // Nothing was taken from the audio output before LoadData ran, or without an owner.
  if (!loaded_ || !owner_) return;
  if (format_ == mfOgg) {
    // For ogg only the sample is freed; the channel handle in music_ is passed to no free call.
    if (sample_ != kNoAudio) owner_->FreeSample(sample_);
  } else if (music_ != kNoAudio) {
    owner_->FreeMusic(music_);
  }
}

void TMusicResource::UnloadData() {
  FreeHandles();
  // Both handles are reset so the next Load asks the owner afresh.
  music_ = sample_ = kNoAudio;
  loaded_ = false;
}

// ---------------------------------------------------------------------------------------
// Groups

void TGroupResource::Init() {
  TResource::Init();
  // Members live in a resource collection, so they are keyed by name like top-level resources.
  members_ = TAbstractObject::Create<TResourceCollection>();
}

void TGroupResource::Load() {
  // Loads every member at once, on-demand ones included, since a member's Load calls its LoadData
  // whatever its own flag says.
  TResource::Load();
  for (int i = 0; i < members_->Count(); ++i) {
    if (Ref<IResource> member = members_->Find(Variant(i))) member->Load();
  }
}

void TGroupResource::Unload() {
  TResource::Unload();
  for (int i = 0; i < members_->Count(); ++i) {
    if (Ref<IResource> member = members_->Find(Variant(i))) member->Unload();
  }
}

void TGroupResource::SetOwner(IResourceOwner* owner) {
  // The base SetOwner is bypassed: the group has no data of its own, and each member loads or
  // waits according to its own "loadbydemand".
  owner_ = owner;
  for (int i = 0; i < members_->Count(); ++i) {
    if (Ref<IResource> member = members_->Find(Variant(i))) member->SetOwner(owner);
  }
}

void TGroupResource::Detach() {
  for (int i = 0; i < members_->Count(); ++i) {
    // Members are detached before the list is emptied, so their data is freed through the owner.
    if (Ref<IResource> member = members_->Find(Variant(i))) member->Detach();
  }
  members_->Clear();
  owner_ = nullptr;
}

// The members have no item element name: every child of "resources" is one, each with
// its own "type".
void TGroupResource::LoadFromXml(const Ref<IHierStorage>& node) {
  TResource::LoadFromXml(node);
  members_->Clear();
  // Members come from any child of "resources", and each child's "type" chooses its class.
  Ref<IHierStorage> list = node ? node->GetChild("resources", 0) : nullptr;
  if (!list) return;
  int count = list->GetChildCount("");
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = list->GetChild("", i);
    if (!child) continue;
    Ref<IResourceSlave> member = CreateResourceOf(child);
    // A child of an unknown type is skipped; CreateResourceOf has already warned about it.
    if (!member) continue;
    if (Ref<IPersistObject> persist = Supports<IPersistObject>(member)) {
      persist->LoadFromStorage(child);
    }
    // Members get no owner here; a later SetOwner on the group hands it to them.
    members_->Add(Ref<IResource>(member.get()));
  }
}

void TGroupResource::SaveToXml(const Ref<IHierStorage>& node) {
  if (!node) return;
  // The member list is written before the group's own attributes.
  if (Ref<IHierStorage> list = node->AddChild("resources")) {
    for (int i = 0; i < members_->Count(); ++i) {
      // Each member is written as a "resource" element whatever its kind.
      SaveObjectToChild(members_->Items().GetByIndex(i), list, "resource");
    }
  }
  TResource::SaveToXml(node);
}

Ref<IResource> TGroupResource::RandomMember() {
  int count = members_->Count();
  if (count <= 0) return nullptr;
  return Supports<IResource>(members_->Items().GetByIndex(Random(count)));
}

AudioHandle TSoundGroupResource::GetSampleHandle() {
  // Until Select picks a member, the group has no sample.
  return current_ ? current_->GetSampleHandle() : kNoAudio;
}

int32_t TSoundGroupResource::GetMasterVolume() {
  // 100 matches a single sound's default master volume.
  return current_ ? current_->GetMasterVolume() : 100;
}

void TSoundGroupResource::SetMasterVolume(int32_t volume) {
  if (current_) current_->SetMasterVolume(volume);
}

void TSoundGroupResource::Select() {
  // A member that is not a sound leaves current_ null, so the handle reads kNoAudio.
  current_ = Supports<ISoundResource>(RandomMember());
}

void TSoundGroupResource::Detach() {
  current_.reset();
  TGroupResource::Detach();
}

AudioHandle TMusicGroupResource::GetMusicHandle() {
  return current_ ? current_->GetMusicHandle() : kNoAudio;
}

uint8_t TMusicGroupResource::GetFormat() {
  // Without a selected piece, the format reads as ogg.
  return current_ ? current_->GetFormat() : uint8_t(mfOgg);
}

void TMusicGroupResource::Select() {
  current_ = Supports<IMusicResource>(RandomMember());
}

void TMusicGroupResource::Detach() {
  current_.reset();
  TGroupResource::Detach();
}

// ---------------------------------------------------------------------------------------
// The collection

void TResourceCollection::ItemLoaded(const Ref<IInterface>& item) {
  // Items that are not resources are not stored.
  if (Ref<IResource> resource = Supports<IResource>(item)) Add(resource);
}

void TResourceCollection::Add(const Ref<IResource>& resource) {
  if (!resource) return;
  // A null resource is ignored.
  Items().Add(resource, resource->GetName());
}

Ref<IResource> TResourceCollection::Find(const Variant& address) {
  return Supports<IResource>(Items().GetItem(address));
}

Ref<IResource> TResourceCollection::FindByName(std::string_view name) {
  return Supports<IResource>(Items().GetByKey(name));
}

void TResourceCollection::RemoveGroup(const std::string& group) {
  // Detaching may reach back into the collection (a group's members), so each item is
  // fetched afresh by position.
  for (int i = Count() - 1; i >= 0; --i) {
    // A Detach in an earlier step may have shrunk the collection, so positions past the end are
    // passed over.
    if (i >= Count()) continue;
    Ref<IResource> resource = Supports<IResource>(Items().GetByIndex(i));
    if (!resource) continue;
    // An empty group name matches every resource.
    if (!group.empty() && resource->GetGroupName() != group) continue;
    resource->Detach();
    // The item is deleted only if it still sits at i; if Detach removed or moved it, deleting by
    // position would take another item.
    if (i < Count() && Items().GetByIndex(i) == Ref<IInterface>(resource.get())) {
      Items().Delete(Variant(i));
    }
  }
}

void TResourceCollection::UnloadGroup(const std::string& group) {
  for (int i = Count() - 1; i >= 0; --i) {
    if (i >= Count()) continue;
    Ref<IResource> resource = Supports<IResource>(Items().GetByIndex(i));
    // Unloaded resources stay stored and load again on their next use.
    if (resource && (group.empty() || resource->GetGroupName() == group)) resource->Unload();
  }
}

// ---------------------------------------------------------------------------------------

Ref<IResourceSlave> CreateResourceByType(std::string_view typeText, const std::string& name) {
  // The type text is a name given to RegisterClassName; an object that is no resource gives null.
  Ref<IResourceSlave> resource = Supports<IResourceSlave>(CreateRegisteredObject(typeText));
  if (resource) resource->SetName(name);
  return resource;
}

Ref<IResourceSlave> CreateResourceOf(const Ref<IHierStorage>& node) {
  std::string type = ReadXmlStr(node, "type");
  Ref<IResourceSlave> resource = CreateResourceByType(type, ReadXmlStr(node, "name"));
  // The node is warned about here, and callers skip the null result.
  if (!resource) WarnAboutNode(node, "\"" + type + "\" is no resource type; skipped");
  return resource;
}

void RegisterResourceClasses() {
  // These names are the values a resource's "type" may take; groups are registered only as their
  // sound and music kinds.
  RegisterClassName<TImageResource>("ImageResource");
  RegisterClassName<TFontResource>("FontResource");
  RegisterClassName<TFontSubstituteResource>("FontSubstituteResource");
  RegisterClassName<TSoundResource>("SoundResource");
  RegisterClassName<TMusicResource>("MusicResource");
  RegisterClassName<TSoundGroupResource>("SoundGroupResource");
  RegisterClassName<TMusicGroupResource>("MusicGroupResource");
}
