// Fonts, sounds, music, groups and the resource collection; the engine's resource lists.
#include <gtest/gtest.h>

#include <set>

#include "engine/EngineRegistration.h"
#include "engine/EngineResources.h"
#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XMLStorage.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/FakeResourceOwner.h"
#include "tests/support/WarningCapture.h"

namespace {

// Fixture for single resources: SetUp registers the class lists so that CreateResourceByType can
// find types by name, and gives each test a new FakeResourceOwner that serves files and records
// the load and free calls made through it.
struct Resources : ::testing::Test {
  void SetUp() override {
    // Both registrations come before any CreateResourceByType call; a type name that is not found
    // gives nullptr, as UnknownTypesMakeNothing shows.
    RegisterFoundationClasses();
    RegisterEngineClasses();
    owner = Ref<FakeResourceOwner>(new FakeResourceOwner());
  }
  // Builds a resource from XML text: the root's "type" and "name" pick and name the class, then
  // the same storage loads the rest of its settings, and only after that is the owner set; an
  // unknown type returns nullptr before anything is loaded.
  Ref<IResourceSlave> Make(const std::string& xml, bool giveOwner = true) {
    Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(xml);
    Ref<IResourceSlave> resource =
        CreateResourceByType(ReadXmlStr(storage, "type"), ReadXmlStr(storage, "name"));
    if (!resource) return nullptr;
    Supports<IPersistObject>(resource)->LoadFromStorage(storage);
    if (giveOwner) resource->SetOwner(owner.get());
    return resource;
  }
  // Builds a font whose glyphs sit side by side, one per character of codes, each 2 wide with
  // heights 3, 5, 7 and so on; for "AB", A is at left 0 with height 3 and B at left 2 with height
  // 5.
  Ref<IFontResource> Font(const std::string& name, const std::string& codes) {
    std::string xml = "<resource type=\"FontResource\" name=\"" + name + "\" file=\"" + name +
                      ".png\" format=\"png\"><symbols>";
    int left = 0;
    for (char code : codes) {
      xml += "<symbol scancode=\"" + std::to_string(int(code)) + "\" left=\"" +
             std::to_string(left) + "\" width=\"2\" height=\"" + std::to_string(3 + left) +
             "\" wleft=\"1\"/>";
      left += 2;
    }
    xml += "</symbols></resource>";
    // The fake picture is 2n+1 pixels wide and 1 high, so "AB" gives width 5, the GetWidth answer
    // checked in FontFindsGlyphsByCharacterCode.
    owner->files[name + ".png"] = fixtures::Png(int(codes.size()) * 2 + 1, 1, PNG_COLOR_TYPE_GRAY,
                                                std::vector<uint8_t>(codes.size() * 2 + 1, 5));
    Ref<IFontResource> font = Supports<IFontResource>(Make(xml));
    // Registering the font with the owner under its name lets a FontSubstituteResource find it by
    // name in its "fonts" list.
    owner->resources[name] = Ref<IResource>(font.get());
    return font;
  }
  Ref<FakeResourceOwner> owner;
};

}  // namespace

// Type names match regardless of case: "imageresource" still finds the image type.
TEST_F(Resources, UnknownTypesMakeNothing) {
  EXPECT_EQ(CreateResourceByType("NoSuchResource", "x"), nullptr);
  EXPECT_EQ(CreateResourceByType("", "x"), nullptr);
  Ref<IResourceSlave> image = CreateResourceByType("imageresource", "pic");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetName(), "pic");
}

TEST_F(Resources, FontFindsGlyphsByCharacterCode) {
  Ref<IFontResource> font = Font("f", "AB");
  Ref<ISymbol> a = font->FindSymbol("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetName(), "65");
  EXPECT_EQ(a->GetCode(), 65);
  // TRect holds left, top, right and bottom: A's left 0, width 2 and height 3 give {0, 0, 2, 3}.
  EXPECT_EQ(a->GetRect(), (TRect{0, 0, 2, 3}));
  EXPECT_EQ(a->GetWLeft(), 1);
  // Only the first character of the text is looked up, so "Bcd" answers with B and an empty text
  // finds nothing.
  EXPECT_EQ(font->FindSymbol("Bcd")->GetName(), "66");
  EXPECT_EQ(font->FindSymbol("C"), nullptr);
  EXPECT_EQ(font->FindSymbol(""), nullptr);
  // The maximum height is B's 5, the taller of the two glyphs.
  EXPECT_EQ(font->GetMaxHeight(), 5);
  EXPECT_EQ(font->GetWidth(), 5);

  // A character beyond ASCII is looked up by its Unicode code.
  Ref<IFontResource> accents = Supports<IFontResource>(
      Make("<resource type=\"FontResource\" name=\"u\"><symbols><symbol scancode=\"233\" "
           "width=\"1\" height=\"1\"/><symbol scancode=\"8364\" width=\"1\" height=\"1\"/>"
           "</symbols></resource>"));
  // The first character is read whole even when it takes several bytes, so its code, not the code
  // of its first byte, is looked up.
  EXPECT_EQ(accents->FindSymbol("\xC3\xA9t\xC3\xA9")->GetCode(), 233);
  EXPECT_EQ(accents->FindSymbol("\xE2\x82\xAC")->GetCode(), 8364);

  // The per-character path answers as the text look-up does, inside and outside Latin-1.
  for (int32_t code : {65, 66, 67, 0, -1, 233, 8364, 1 << 30}) {
    std::string text;
    // Only codes below 128 get a one-byte text to compare with; the other codes are checked only
    // against the accents font.
    if (code > 0 && code < 128) text = std::string(1, char(code));
    if (!text.empty()) {
      EXPECT_EQ(font->FindSymbolByCode(code), font->FindSymbol(text)) << code;
    }
    EXPECT_EQ(accents->FindSymbolByCode(code) != nullptr, code == 233 || code == 8364) << code;
  }
  EXPECT_EQ(font->FindSymbolByCode(67), nullptr);
}

// A glyph table at the limits of 32 bits reads as glyphs at the limit of data
// coordinates: the text widget's sums of them then stay far inside 32 bits.
TEST_F(Resources, GlyphMetricsAreKeptWithinTheLimitWhenLoaded) {
  const int32_t limit = kDataCoordinateLimit;
  Ref<IFontResource> font = Supports<IFontResource>(
      Make("<resource type=\"FontResource\" name=\"l\"><symbols><symbol scancode=\"77\" "
           "left=\"-2147483648\" top=\"2147483647\" width=\"2147483647\" height=\"2147483647\" "
           "wleft=\"-2147483648\" wright=\"2147483647\"/></symbols></resource>"));
  ASSERT_TRUE(font);
  Ref<ISymbol> m = font->FindSymbolByCode(77);
  ASSERT_TRUE(m);
  // Every loaded value is first kept within ±limit and only then summed: left −limit plus width
  // limit gives right 0, and top limit plus height limit gives bottom 2 × limit.
  EXPECT_EQ(m->GetRect(), (TRect{-limit, limit, 0, 2 * limit}));
  EXPECT_EQ(m->GetWLeft(), -limit);
  EXPECT_EQ(m->GetWRight(), limit);
}

// The list "f1,missing,f2" names a font that does not exist; it is passed over and the remaining
// fonts are asked in list order.
TEST_F(Resources, SubstituteFontAsksItsMembersInOrder) {
  Ref<IFontResource> first = Font("f1", "A");
  Ref<IFontResource> second = Font("f2", "AB");
  Ref<IFontResource> both = Supports<IFontResource>(
      Make("<resource type=\"FontSubstituteResource\" name=\"s\" fonts=\"f1,missing,f2\"/>"));
  ASSERT_TRUE(both);
  // Width and surface follow whichever member answered the last look-up, so before any look-up
  // they are 0 and null.
  EXPECT_EQ(both->GetWidth(), 0);  // nothing answered yet
  EXPECT_EQ(both->GetSurface(), nullptr);
  // The maximum height is the largest among the members: 3 from f1 and 5 from f2 give 5.
  EXPECT_EQ(both->GetMaxHeight(), 5);

  Ref<ISymbol> b = both->FindSymbol("B");
  ASSERT_TRUE(b);
  // B exists only in f2, so its glyph comes from there, at left 2 with height 5.
  EXPECT_EQ(b->GetRect(), (TRect{2, 0, 4, 5}));
  EXPECT_EQ(both->GetSurface(), second->GetSurface());
  EXPECT_EQ(both->GetWidth(), second->GetWidth());

  // A exists in both fonts; f1 is asked first and its glyph wins.
  EXPECT_EQ(both->FindSymbol("A"), first->FindSymbol("A"));
  EXPECT_EQ(both->FindSymbolByCode('B'), b);
  EXPECT_EQ(both->FindSymbolByCode('A'), first->FindSymbol("A"));
  // Answering A from f1 switches the reported surface back to f1's.
  EXPECT_EQ(both->GetSurface(), first->GetSurface());
  EXPECT_EQ(both->FindSymbol("Z"), nullptr);

  // Detach drops the members, so later look-ups find nothing and no surface is reported.
  both->Detach();
  EXPECT_EQ(both->FindSymbol("A"), nullptr);
  EXPECT_EQ(both->GetSurface(), nullptr);
}

TEST_F(Resources, SoundsLoadThroughTheOwnerAndFreeTheirSamples) {
  owner->files["s.wav"] = "RIFF";
  Ref<ISoundResource> sound = Supports<ISoundResource>(
      Make("<resource type=\"SoundResource\" name=\"s\" file=\"s.wav\" master_volume=\"80\"/>"));
  // Creating the sound loads its sample once through the owner; in the recorded call the first
  // number follows maxplaybacks, which is 1 by default and 4 in the second sound below.
  EXPECT_EQ(owner->calls, std::vector<std::string>{"LoadSample s.wav 1 0"});
  EXPECT_NE(sound->GetSampleHandle(), kNoAudio);
  EXPECT_EQ(sound->GetMasterVolume(), 80);
  // Unload frees the sample but leaves the resource usable: asking for the handle loads it again.
  sound->Unload();
  EXPECT_EQ(owner->LiveHandles(), 0);
  EXPECT_NE(sound->GetSampleHandle(), kNoAudio);  // loads again on use
  EXPECT_EQ(owner->LiveHandles(), 1);
  // Going without being detached still frees the sample.
  sound.reset();
  EXPECT_EQ(owner->LiveHandles(), 0);

  // This sound is detached at once; it frees sample 3, the third one handed out after the first
  // load and the reload, right after its own LoadSample.
  Make("<resource type=\"SoundResource\" name=\"m\" file=\"s.wav\" maxplaybacks=\"4\"/>")->Detach();
  EXPECT_EQ(owner->calls.back(), "FreeSample 3");
  EXPECT_EQ(owner->calls[owner->calls.size() - 2], "LoadSample s.wav 4 0");
}

// Without a format attribute the music is read as mo3 and loaded with LoadMusic; with format "ogg"
// it is loaded as a sample, with 1 as the last number of the recorded call.
TEST_F(Resources, MusicOfBothFormats) {
  owner->files["m.mo3"] = "module";
  owner->files["m.ogg"] = "OggS";
  Ref<IMusicResource> module = Supports<IMusicResource>(
      Make("<resource type=\"MusicResource\" name=\"a\" file=\"m.mo3\"/>"));
  Ref<IMusicResource> ogg = Supports<IMusicResource>(
      Make("<resource type=\"MusicResource\" name=\"b\" file=\"m.ogg\" format=\"ogg\"/>"));
  EXPECT_EQ(module->GetFormat(), mfMo3);
  EXPECT_EQ(ogg->GetFormat(), mfOgg);
  EXPECT_EQ(module->GetMusicHandle(), 1u);
  EXPECT_EQ(ogg->GetMusicHandle(), 1002u);  // the channel of sample 2
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"LoadMusic m.mo3", "LoadSample m.ogg 1 1"}));
  module.reset();
  ogg.reset();
  EXPECT_EQ(owner->LiveHandles(), 0);
}

// Members are taken from every child of <resources> whatever its element name; the child of an
// unknown type is skipped, so exactly two samples are live.
TEST_F(Resources, GroupsSelectAMemberAndEmptyGroupsSelectNone) {
  owner->files["a.wav"] = "a";
  owner->files["b.wav"] = "b";
  Ref<ISoundResource> group = Supports<ISoundResource>(
      Make("<resource type=\"SoundGroupResource\" name=\"g\"><resources>"
           "<resource type=\"SoundResource\" name=\"a\" file=\"a.wav\"/>"
           "<item type=\"SoundResource\" name=\"b\" file=\"b.wav\" master_volume=\"40\"/>"
           "<x type=\"Unknown\" name=\"c\"/></resources></resource>"));
  ASSERT_TRUE(group);
  EXPECT_EQ(owner->LiveHandles(), 2);
  EXPECT_EQ(group->GetSampleHandle(), kNoAudio);  // none chosen yet
  // The group reports its own volume of 100, not the 40 of member b.
  EXPECT_EQ(group->GetMasterVolume(), 100);
  // A fixed seed makes the 40 selections repeatable; across them both members' handles must be
  // chosen.
  SetRandomSeed(7);
  std::set<AudioHandle> seen;
  for (int i = 0; i < 40; ++i) {
    group->Select();
    seen.insert(group->GetSampleHandle());
  }
  EXPECT_EQ(seen, (std::set<AudioHandle>{1, 2}));
  // Detaching the group frees both member samples and clears the current selection.
  group->Detach();
  EXPECT_EQ(owner->LiveHandles(), 0);
  EXPECT_EQ(group->GetSampleHandle(), kNoAudio);

  // A music group with no members selects nothing: its handle stays kNoAudio and its format reads
  // as mfOgg.
  Ref<IMusicResource> empty =
      Supports<IMusicResource>(Make("<resource type=\"MusicGroupResource\" name=\"e\"/>"));
  empty->Select();
  EXPECT_EQ(empty->GetMusicHandle(), kNoAudio);
  EXPECT_EQ(empty->GetFormat(), mfOgg);
}

TEST_F(Resources, CollectionRemovesAndUnloadsByGroup) {
  owner->files["a.wav"] = "a";
  Ref<TResourceCollection> collection = TAbstractObject::Create<TResourceCollection>();
  // Each spec is "name:group"; "four:" gives an empty group name.
  for (const char* spec : {"one:level1", "two:level1", "three:level2", "four:"}) {
    std::string text = spec;
    std::string name = text.substr(0, text.find(':'));
    Ref<IResourceSlave> sound =
        Make("<resource type=\"SoundResource\" name=\"" + name + "\" file=\"a.wav\"/>");
    sound->SetGroupName(text.substr(text.find(':') + 1));
    collection->Add(Ref<IResource>(sound.get()));
  }
  // Find ignores case, so "ONE" finds "one", and adding a name already stored leaves the count at
  // 4.
  collection->Add(collection->Find(Variant("ONE")));  // the same name is not stored twice
  EXPECT_EQ(collection->Count(), 4);
  EXPECT_EQ(owner->LiveHandles(), 4);

  // UnloadGroup frees the samples of the matching entries but keeps the entries, marking them as
  // waiting to load.
  collection->UnloadGroup("level1");
  EXPECT_EQ(collection->Count(), 4);
  EXPECT_EQ(owner->LiveHandles(), 2);
  EXPECT_TRUE(collection->Find(Variant("one"))->IsLoadPending());

  // RemoveGroup takes the matching entries out of the collection and frees their samples.
  collection->RemoveGroup("level2");
  EXPECT_EQ(collection->Count(), 3);
  EXPECT_EQ(collection->Find(Variant("three")), nullptr);
  EXPECT_EQ(owner->LiveHandles(), 1);

  // An empty group name matches every group: "one" and "two" in level1 go along with "four", and
  // the count drops from 3 to 0.
  collection->RemoveGroup("");
  EXPECT_EQ(collection->Count(), 0);
  EXPECT_EQ(owner->LiveHandles(), 0);
}

// ---------------------------------------------------------------------------------------
// Resource lists through the engine

namespace {

// Harness with a 3×2 and a 5×1 picture on disk, so a resource's width tells which file it was
// loaded from; the engine is started in the constructor.
struct EngineLists : EngineHarness {
  EngineLists() {
    folder.Write("a.png", fixtures::Png(3, 2, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4, 5, 6}));
    folder.Write("b.png", fixtures::Png(5, 1, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4, 5}));
    EXPECT_TRUE(Start());
  }
  // Wraps resource elements in the <resources><content> layout that LoadResources reads.
  Ref<IHierStorage> List(const std::string& resources) {
    return LoadXmlStorageFromText("<resources><content>" + resources + "</content></resources>");
  }
  // An image resource element with the picture's full path inside the harness folder; extra holds
  // further attributes, written as they are.
  std::string Image(const std::string& name, const std::string& file,
                    const std::string& extra = {}) {
    return "<resource type=\"ImageResource\" name=\"" + name + "\" file=\"" + (folder / file) +
           "\" format=\"png\" " + extra + "/>";
  }
};

}  // namespace

// Names match regardless of case, so "LOGO" is dropped in favour of the earlier "logo", and the
// unknown type is skipped; this leaves logo and other.
TEST(EngineResourceLists, SkipUnknownTypesAndKeepTheFirstOfAName) {
  EngineLists h;
  h.engine->LoadResources(
      h.List(h.Image("logo", "a.png") + "<resource type=\"Nothing\" name=\"n\"/>" +
             h.Image("LOGO", "b.png") + h.Image("other", "b.png")),
      "first", false);
  EXPECT_EQ(h.engine->Resources().Count(), 2);
  Ref<IImageResource> logo = Supports<IImageResource>(h.engine->GetResource("Logo"));
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->GetWidth(), 3);
  EXPECT_EQ(logo->GetGroupName(), "first");
  EXPECT_EQ(h.engine->GetResource("n"), nullptr);

  // Another list naming it again in another group neither reloads nor moves it.
  h.engine->LoadResources(h.List(h.Image("logo", "b.png")), "second", false);
  EXPECT_EQ(logo->GetWidth(), 3);
  EXPECT_EQ(logo->GetGroupName(), "first");
  h.engine->DeleteResource("OTHER");
  EXPECT_EQ(h.engine->Resources().Count(), 1);
}

// With pumping on, one engine step runs before each resource is loaded, so Update sees counts 1, 2
// and 3: the earlier "early", then a, then a and b.
TEST(EngineResourceLists, PumpRunsOneStepBeforeEachResource) {
  EngineLists h;
  // Before the loop runs (a game loading during its own start) nothing is pumped.
  h.engine->LoadResources(h.List(h.Image("early", "a.png")), "g", true);
  EXPECT_EQ(h.game->Count("Update"), 0);
  EXPECT_TRUE(h.engine->GetResource("early"));
  h.engine->StartRunning();
  ASSERT_TRUE(h.StepFrame());
  std::vector<int> countsAtUpdate;
  h.game->onUpdate = [&] { countsAtUpdate.push_back(h.engine->Resources().Count()); };
  h.engine->LoadResources(
      h.List(h.Image("a", "a.png") + h.Image("b", "b.png") + h.Image("c", "a.png")), "g", true);
  EXPECT_EQ(countsAtUpdate, (std::vector<int>{1, 2, 3}));
  countsAtUpdate.clear();
  // With pumping off, no step runs during loading.
  h.engine->LoadResources(h.List(h.Image("d", "a.png")), "g", false);
  EXPECT_TRUE(countsAtUpdate.empty());
}

// A resource marked loadbydemand stays waiting until it is first used; UnloadResources sets loaded
// ones back to waiting; RemoveResources detaches them.
TEST(EngineResourceLists, LoadByDemandAndGroupsThroughTheEngine) {
  EngineLists h;
  h.engine->LoadResources(
      h.List(h.Image("lazy", "a.png", "loadbydemand=\"yes\"") + h.Image("eager", "b.png")),
      "level1", false);
  Ref<IImageResource> lazy = Supports<IImageResource>(h.engine->GetResource("lazy"));
  Ref<IImageResource> eager = Supports<IImageResource>(h.engine->GetResource("eager"));
  EXPECT_TRUE(lazy->IsLoadPending());
  EXPECT_FALSE(eager->IsLoadPending());
  EXPECT_EQ(lazy->GetWidth(), 3);
  h.engine->UnloadResources("level1");
  EXPECT_TRUE(eager->IsLoadPending());
  EXPECT_EQ(eager->GetWidth(), 5);  // decoded again on use
  h.engine->RemoveResources("level1");
  EXPECT_EQ(h.engine->Resources().Count(), 0);
  EXPECT_EQ(eager->GetWidth(), 0);  // detached: no owner to load through
}

// A list written enciphered is read and loaded by LoadResourcesFromFile like a plain list.
TEST(EngineResourceLists, EncipheredListFiles) {
  EngineLists h;
  std::string list = h.WriteEnciphered(
      "list.res", "<resources><content>" + h.Image("a", "a.png") + "</content></resources>");
  h.engine->LoadResourcesFromFile(list, "g", false);
  EXPECT_TRUE(h.engine->GetResource("a"));
  EXPECT_EQ(h.engine->ReadTextFile(list, ""), h.folder.Read("list.res") + "\r\n");
}

// A list that cannot be used, or a resource in it, is said once on the warning channel,
// naming the list as its author wrote it; the rest loads as before.
TEST(EngineResourceLists, WhatIsDroppedFromAListIsSaidOnceNamingTheList) {
  // Three failures are covered: a list that does not parse, a list that does not exist, and
  // entries that are dropped, each reported with its position.
  EngineLists h;
  WarningCapture warnings;
  std::string damaged = h.WriteEnciphered("bad.res", "<resources><content><resource");
  h.engine->LoadResourcesFromFile(damaged, "g", false);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].rfind("warning: " + damaged + ": does not parse (", 0), 0u)
      << warnings.Lines()[0];

  warnings.Clear();
  h.engine->LoadResourcesFromFile(h.folder / "missing.res", "g", false);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].rfind(
                "warning: " + (h.folder / "missing.res") + ": no such resource list", 0),
            0u)
      << warnings.Lines()[0];
  EXPECT_EQ(h.engine->Resources().Count(), 0);

  warnings.Clear();
  std::string list =
      h.WriteEnciphered("list.res", "<resources><content>" + h.Image("a", "a.png") +
                                        "<resource type=\"Nothing\" name=\"n\"/>" +
                                        h.Image("ghost", "ghost.png") + "</content></resources>");
  h.engine->LoadResourcesFromFile(list, "g", false);
  // Loading the same list again adds no warnings; the expected lines below are the ones from the
  // first load only.
  h.engine->LoadResourcesFromFile(list, "g", false);  // said once only
  EXPECT_EQ(
      warnings.Lines(),
      (std::vector<std::string>{
          "warning: " + list +
              ": line 1, column 115: resource \"n\": \"Nothing\" is no resource type; skipped",
          "warning: " + list + ": line 1, column 150: resource \"ghost\": no such picture " +
              (h.folder / "ghost.png")}));
  // The count is a and ghost: ghost stays in the collection although its picture is missing, and
  // only "n" is skipped.
  EXPECT_EQ(h.engine->Resources().Count(), 2);
}

// A null surface is not stored; surfaces are found by name regardless of case, or by index.
TEST(SurfaceCollection, KeepsSurfacesByNameAndCountsTheirPixels) {
  Ref<TSurfaceCollection> surfaces = TAbstractObject::Create<TSurfaceCollection>();
  Ref<TSurface> surface = TAbstractObject::Create<TSurface>();
  surface->SetSize(3, 2);
  surface->SetHasAlpha(true);
  surface->SetPixel(0, 0, 0xFF000000);
  surface->SetPixel(1, 0, 0x81000000);
  surface->SetPixel(2, 0, 0x80000000);
  surfaces->AddSurface(Ref<ISurface>(surface.get()), "frame");
  surfaces->AddSurface(nullptr, "none");
  EXPECT_EQ(surfaces->Count(), 1);
  EXPECT_EQ(surfaces->FindSurface(Variant("FRAME")).get(), static_cast<ISurface*>(surface.get()));
  EXPECT_EQ(surfaces->FindSurface(Variant(0)).get(), static_cast<ISurface*>(surface.get()));
  EXPECT_EQ(surfaces->FindSurface(Variant("other")), nullptr);

  Ref<TParamCollection> params = TAbstractObject::Create<TParamCollection>();
  // Without a parameter collection to fill, GetStatistics fails.
  EXPECT_FALSE(surface->GetStatistics(nullptr, 128));
  ASSERT_TRUE(surface->GetStatistics(params.get(), 128));
  EXPECT_EQ(params->GetValue("PixelsCount").ToInt(), 6);
  // With threshold 128, alphas 255 and 129 count as opaque; 128 and the three pixels never set
  // count as transparent, giving 2 and 4 out of 6.
  EXPECT_EQ(params->GetValue("OpaqueCount").ToInt(), 2);
  EXPECT_EQ(params->GetValue("TransparentCount").ToInt(), 4);
}
