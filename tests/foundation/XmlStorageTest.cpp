/*
 * Exercises the XML hierarchical storage: parsing text and files into storages, the overlay chain
 * named by the _outstorage attribute, path lookup, attribute and child access, and the registry
 * that OpenXmlStorage and SaveXmlStorage share. The fixture clears that registry around each test
 * and reports a temporary folder as the preference folder, so specs built by Spec point into a
 * fresh place. Warnings are collected with WarningCapture and thrown errors with ErrorOf. Most
 * checks compare exact texts, so any change to a message or to serialization shows up here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/Cipher.h"
#include "foundation/GlobalOptions.h"
#include "foundation/ResourceReader.h"
#include "foundation/SafeFile.h"
#include "foundation/XMLStorage.h"
#include "foundation/XmlAttributes.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"

namespace {

// Flattens a Variant to its string form, so results of any kind compare as text.
std::string Text(const Variant& value) {
  return value.ToString();
}

// A null result records a non-fatal failure and is still returned, so the calling test goes on
// with it.
Ref<IHierStorageRoot> Parse(std::string_view xml) {
  Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(xml);
  EXPECT_TRUE(storage);
  return storage;
}

// Builds the storage spec that OpenXmlStorage and SaveXmlStorage take: Spec("a.xml") gives
// file={a.xml}, and Spec("a.xml", "k") gives file={a.xml}\cryptkey=k, since the key part is added
// only when a key is given.
std::string Spec(const std::string& file, const std::string& key = {}) {
  return "file={" + file + "}" + (key.empty() ? "" : "\\cryptkey=" + key);
}

// Every test starts and ends with no storage file open; the test's folder stands for
// the preference folder, where saves may go.
class XmlStorage : public ::testing::Test {
 protected:
  // Clearing first means each test opens its files afresh instead of getting a storage that an
  // earlier test left registered.
  void SetUp() override {
    ClearXmlStorageRegistry();
    SetPreferenceFolderProvider([this] { return folder.Path().string(); });
  }
  void TearDown() override {
    // The provider lambda refers to this fixture's folder, so it is removed before that folder is
    // destroyed.
    SetPreferenceFolderProvider(nullptr);
    ClearXmlStorageRegistry();
  }
  // The provider reports this folder as the preference folder; folder / name gives a path string.
  TempFolder folder;
};

// Text loaded with no file name produces no warnings. With a name, each reader note becomes one
// warning line: the name, then any context prefix, then the line and column. z.xml is read twice,
// through LoadFromFile and OpenXmlStorage, yet only one line is expected for it.
TEST_F(XmlStorage, TheReadersNotesAreWarningsNamingTheFile) {
  WarningCapture warnings;
  const char* text = "<a x='1'\n x='2'/>\n<b/>";
  LoadXmlStorageFromText(text);
  EXPECT_TRUE(warnings.Lines().empty());
  LoadXmlStorageFromText(text, "data\\x.xml");
  LoadXmlStorageFromText("<a/><b/>", "data\\y.xml", "widget factory \"w\": its widget string, ");
  folder.Write("z.xml", "<a/>\n\n</b>");
  Ref<TXMLStorage> storage = NewXmlStorage();
  ASSERT_TRUE(storage->LoadFromFile(folder / "z.xml"));
  OpenXmlStorage(Spec(folder / "z.xml"));
  EXPECT_EQ(
      warnings.Lines(),
      (std::vector<std::string>{
          "warning: data\\x.xml: line 2, column 2: attribute \"x\" of <a> is given twice; the "
          "later "
          "value is kept",
          "warning: data\\x.xml: line 3, column 1: a second top-level element <b>; only the first, "
          "<a>, is the document",
          "warning: data\\y.xml: widget factory \"w\": its widget string, line 1, column 5: a "
          "second "
          "top-level element <b>; only the first, <a>, is the document",
          "warning: " + (folder / "z.xml") +
              ": line 3, column 1: end tag </b> closes no element; the rest of the text is not "
              "read"}));
}

// An element with _outstorage leans on the root of the named file: it reads from there the
// attributes and children it lacks, and its own attributes and children shadow the overlay's.
TEST_F(XmlStorage, OverlaySuppliesWhatTheElementLacks) {
  folder.Write("base.xml",
               R"(<base x="overlay" only="o"><item n="1"/><item n="2"/><extra/></base>)");
  Ref<IHierStorageRoot> storage =
      Parse("<root _outstorage=\"" + Spec(folder / "base.xml") + "\" x=\"own\"><extra/></root>");

  EXPECT_EQ(Text(storage->GetAttr("x", "d")), "own") << "the element wins";
  EXPECT_EQ(Text(storage->GetAttr("only", "d")), "o");
  EXPECT_EQ(Text(storage->GetAttr("none", "d")), "d");
  // A missing attribute gives back the default as passed, which is a byte string.
  EXPECT_EQ(storage->GetAttr("none", "d").GetKind(), Variant::Kind::ByteString);

  // root has no item children of its own, so both items come from base.xml; index 2 is past those
  // two.
  EXPECT_EQ(storage->GetChildCount("item"), 2) << "counted in the overlay";
  EXPECT_EQ(Text(storage->GetChild("item", 1)->GetAttr("n")), "2");
  EXPECT_FALSE(storage->GetChild("item", 2));
  // Counts do not combine: each side has one <extra>, and the count is 1, not 2.
  EXPECT_EQ(storage->GetChildCount("extra"), 1) << "the element's own children hide the overlay's";

  // Writes go to the element; only children the element lacks are written in the overlay.
  storage->SetAttr("only", "mine");
  EXPECT_EQ(Text(storage->GetAttr("only")), "mine");
  storage->SetChildText("item", "t");
  // The text lands in the overlay's item, and it shows through OpenXmlStorage of base.xml without
  // any save.
  EXPECT_EQ(Text(OpenXmlStorage(Spec(folder / "base.xml"))->GetChild("item", 0)->GetText()), "t");
}

// FindAttr answers Found or Absent and writes the text only when the attribute is found. An empty
// attribute is Found with empty text, an absent one leaves the out value untouched, and attributes
// from the overlay count as Found.
TEST_F(XmlStorage, FindAttrTellsFoundFromLeftOut) {
  folder.Write("base.xml", R"(<base only="o" x="overlay"/>)");
  Ref<IHierStorageRoot> storage =
      Parse("<root _outstorage=\"" + Spec(folder / "base.xml") + "\" x=\"own\" empty=\"\"/>");
  struct Case {
    std::string_view name;
    TAttrLookup lookup;
    std::string_view text;
  };
  for (const Case& c :
       {Case{"x", TAttrLookup::Found, "own"}, Case{"only", TAttrLookup::Found, "o"},
        Case{"empty", TAttrLookup::Found, ""}, Case{"none", TAttrLookup::Absent, "untouched"}}) {
    std::string text = "untouched";
    EXPECT_EQ(storage->FindAttr(c.name, text), c.lookup) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    if (c.lookup == TAttrLookup::Found) EXPECT_EQ(Text(storage->GetAttr(c.name, "d")), c.text);
  }
  // The readers take an empty attribute as written and a left-out one as their default.
  EXPECT_EQ(ReadXmlInt(storage, "none", 42), 42);
  EXPECT_EQ(ReadXmlStr(storage, "empty", "d"), "");
  EXPECT_EQ(ReadXmlStr(storage, "none", "d"), "d");
  // An absent enum attribute gives the default as passed, even 7, which lies outside the three
  // choices a/b/c.
  EXPECT_EQ(ReadXmlEnum(storage, "none", "a/b/c", 2), 2);
  EXPECT_EQ(ReadXmlEnum(storage, "none", "a/b/c", 7), 7);
}

// An overlay whose text does not parse stops the read of the element leaning on it, and
// the error names that file with its place in it, through a chain too.
TEST_F(XmlStorage, AnOverlayThatDoesNotParseIsNamedWithItsPlace) {
  folder.Write("broken.xml", "<b>\n  <c></b>");
  folder.Write("middle.xml", "<m _outstorage=\"" + Spec(folder / "broken.xml") + "\"/>");
  // The load starts at text, goes through middle.xml and fails inside broken.xml. The expected
  // message is only broken.xml's path and the place in it.
  const std::string said = ErrorOf(
      [&] { LoadXmlStorageFromText("<r _outstorage=\"" + Spec(folder / "middle.xml") + "\"/>"); });
  EXPECT_EQ(said, folder / "broken.xml" +
                      ": line 2, column 8: \"c\" expected; <c> opened at line 2, column 3 is "
                      "not closed");
}

TEST_F(XmlStorage, OverlayCyclesAreCutInsteadOfRecursing) {
  folder.Write("self.xml", "<s _outstorage=\"" + Spec(folder / "self.xml") + "\" a=\"1\"/>");
  folder.Write("a.xml", "<a _outstorage=\"" + Spec(folder / "b.xml") + "\" fromA=\"A\"/>");
  folder.Write("b.xml", "<b _outstorage=\"" + Spec(folder / "a.xml") + "\" fromB=\"B\"/>");

  // self.xml names itself as its overlay. The open still succeeds: its own attribute reads, and
  // misses end at the default instead of recursing.
  Ref<IHierStorageRoot> self = OpenXmlStorage(Spec(folder / "self.xml"));
  ASSERT_TRUE(self);
  EXPECT_EQ(Text(self->GetAttr("a")), "1");
  EXPECT_EQ(Text(self->GetAttr("missing", "d")), "d");
  EXPECT_EQ(self->GetChildCount("x"), 0);

  Ref<IHierStorageRoot> a = OpenXmlStorage(Spec(folder / "a.xml"));
  // a.xml leans on b.xml and b.xml on a.xml. Reading through a reaches b's attribute, while a miss
  // ends at the default instead of going round again.
  EXPECT_EQ(Text(a->GetAttr("fromB")), "B") << "one step of the chain stays";
  EXPECT_EQ(Text(a->GetAttr("missing", "d")), "d");
  Ref<IHierStorageRoot> b = OpenXmlStorage(Spec(folder / "b.xml"));
  EXPECT_EQ(Text(b->GetAttr("missing", "d")), "d");

  // A child naming its own, already open file leans on that file without a loop.
  Ref<IHierStorage> child = self->AddChild("c");
  // The overlay is set after the child exists, and the child read back through GetChild then reads
  // a from self.xml.
  child->SetAttr("_outstorage", Spec(folder / "self.xml"));
  Ref<IHierStorage> reread = self->GetChild("c", 0);
  EXPECT_EQ(Text(reread->GetAttr("a")), "1");

  // A storage re-loaded so that its overlay would be itself drops the overlay.
  Ref<IHierStorageRoot> saved = CreateXmlStorage("loop");
  // The save registers loop.xml as this very storage, so the reloaded text's _outstorage would
  // name the storage being loaded.
  ASSERT_TRUE(SaveXmlStorage(saved, Spec(folder / "loop.xml")));
  ASSERT_TRUE(saved->LoadFromText("<loop _outstorage=\"" + Spec(folder / "loop.xml") + "\"/>"));
  EXPECT_EQ(Text(saved->GetAttr("missing", "d")), "d");
}

TEST_F(XmlStorage, ContentIsTextOrTheChildrensXml) {
  Ref<IHierStorageRoot> storage = Parse("<r><plain>hello</plain><two><a x=\"1\"/><b/></two></r>");
  // Content is the text of a text-only element and the serialized XML of the children otherwise;
  // an absent child gives an empty Variant.
  EXPECT_EQ(Text(storage->GetChildContent("plain")), "hello");
  EXPECT_EQ(Text(storage->GetChildContent("two")), "<a x=\"1\"/><b/>");
  EXPECT_TRUE(storage->GetChildContent("absent").IsEmpty());

  struct Case {
    std::string value;
    std::string xml;
  } cases[] = {
      {"<a x=\"1\"/><b/>", "<t><a x=\"1\"/></t>"},  // only the first element is appended
      {"plain words", "<t>plain words</t>"},
      {"a < b", "<t>a &lt; b</t>"},
      {"", "<t/>"},
  };
  // SetContent parses a value holding elements and keeps only its first element. Other text is
  // escaped ('<' becomes &lt;), and an empty value leaves the element self-closed as <t/>.
  for (const Case& c : cases) {
    Ref<IHierStorageRoot> target = CreateXmlStorage("t");
    target->SetContent(c.value);
    EXPECT_EQ(target->GetXmlText(), c.xml) << c.value;
  }
}

// Path segments are split on '/', and each segment matches a child's element name or its name
// attribute, ignoring case; so screens/MAIN/button and SCREENS/main/OK reach the same Button. With
// container widgets the search finds that x, v 2. With an empty or unknown container it finds the
// top-level x, v 3.
TEST_F(XmlStorage, PathsMatchElementNamesOrNameAttributesWithoutCase) {
  Ref<IHierStorageRoot> storage = Parse(
      "<r><Screens><screen name=\"Main\"><Button name=\"ok\" v=\"1\"/></screen></Screens>"
      "<widgets><w name=\"x\" v=\"2\"/></widgets><w name=\"x\" v=\"3\"/></r>");
  // An empty path gives the storage itself. The cast compares both as the same object through the
  // base interface.
  EXPECT_EQ(storage->FindPath("").get(), static_cast<IHierStorage*>(storage.get()));

  struct Case {
    const char* path;
    const char* container;
    const char* v;  // nullptr: not found
  } cases[] = {
      {"screens/MAIN/button", "", "1"},
      {"SCREENS/main/OK", "", "1"},
      {"x", "widgets", "2"},
      {"x", "", "3"},
      {"x", "nothing", "3"},
      {"screens/other", "", nullptr},
      {"screens/main/ok/deeper", "", nullptr},
  };
  for (const Case& c : cases) {
    Ref<IHierStorage> found = storage->FindPath(c.path, c.container);
    if (!c.v) {
      EXPECT_FALSE(found) << c.path;
      continue;
    }
    ASSERT_TRUE(found) << c.path;
    EXPECT_EQ(Text(found->GetAttr("v")), c.v) << c.path;
  }
  // GetChildByName walks element names the same way.
  EXPECT_EQ(Text(storage->GetChildByName("Screens/screen")->GetAttr("name")), "Main");
}

TEST_F(XmlStorage, ValuesAreUtf8AndNamesAreInTheCodePage) {
  Ref<IHierStorageRoot> storage = CreateXmlStorage("r");
  storage->SetAttr("v", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");  // "Grüße €"
  EXPECT_EQ(Text(storage->GetAttr("v")), "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
  storage->SetAttr("bad", "\xFF\xFE");  // not UTF-8: dropped rather than written
  EXPECT_EQ(Text(storage->GetAttr("bad", "d")), "");

  Ref<IHierStorage> child = storage->AddChild("\xE9t\xE9");  // "été" in the code page
  ASSERT_TRUE(child);
  EXPECT_EQ(child->GetName(), "\xE9t\xE9");
  EXPECT_EQ(storage->GetChildCount("\xE9t\xE9"), 1);
  // Names are stored in the code page but serialized as UTF-8, so the XML text holds the UTF-8
  // form of the name, not the code-page bytes.
  EXPECT_NE(storage->GetXmlText().find("\xC3\xA9t\xC3\xA9"), std::string::npos);

  // Names that are no XML names would make a file that never reads back.
  EXPECT_FALSE(storage->AddChild("a b"));
  storage->SetAttr("1x", "v");
  EXPECT_EQ(storage->GetAttrCount(), 2);
}

// Indices below zero, or at or past the count, give an empty name and the default value. Writes to
// them change nothing, as the unchanged serialization below shows.
TEST_F(XmlStorage, AttributesByIndexAreBoundsChecked) {
  Ref<IHierStorageRoot> storage = Parse("<r a=\"1\" b=\"2\"/>");
  EXPECT_EQ(storage->GetAttrName(1), "b");
  EXPECT_EQ(Text(storage->GetAttrByIndex(0, "d")), "1");
  for (int index : {-1, 2, 1000}) {
    EXPECT_EQ(storage->GetAttrName(index), "");
    EXPECT_EQ(Text(storage->GetAttrByIndex(index, "d")), "d");
    storage->SetAttrByIndex(index, "x");
  }
  storage->SetAttrByIndex(1, "3");
  EXPECT_EQ(storage->GetXmlText(), "<r a=\"1\" b=\"3\"/>");

  // A storage from NewXmlStorage has no element yet: reads give defaults, counts are 0, and
  // AddChild refuses.
  Ref<TXMLStorage> empty = NewXmlStorage();
  EXPECT_EQ(empty->GetAttrName(0), "");
  EXPECT_EQ(Text(empty->GetAttrByIndex(0, "d")), "d");
  EXPECT_EQ(Text(empty->GetAttr("x", "d")), "d");
  EXPECT_EQ(empty->GetChildCount(""), 0);
  EXPECT_FALSE(empty->AddChild("x"));
}

TEST_F(XmlStorage, ChildCountsFollowChangesToTheChildren) {
  Ref<IHierStorageRoot> storage = Parse("<r><a/><a/></r>");
  EXPECT_EQ(storage->GetChildCount("a"), 2);
  // Counts are recomputed after RemoveChild and AppendStorage. The appended element follows the
  // remaining <a> at index 1, a null storage is refused, and the empty name counts both children.
  storage->RemoveChild(storage->GetChild("a", 0));
  EXPECT_EQ(storage->GetChildCount("a"), 1);
  EXPECT_TRUE(storage->AppendStorage(Parse("<a n=\"new\"/>")));
  EXPECT_EQ(storage->GetChildCount("a"), 2);
  EXPECT_EQ(Text(storage->GetChild("a", 1)->GetAttr("n")), "new");
  EXPECT_FALSE(storage->AppendStorage(nullptr));
  EXPECT_EQ(storage->GetChildCount(""), 2);
}

TEST_F(XmlStorage, ANewStorageIsOneEmptyElementWithoutDeclaration) {
  // A new storage serializes as its single element with no XML declaration; an empty name yields
  // no storage.
  EXPECT_EQ(CreateXmlStorage("options")->GetXmlText(), "<options/>");
  EXPECT_FALSE(CreateXmlStorage(""));
}

TEST_F(XmlStorage, RegistrySharesOneStoragePerFileWhateverTheSpelling) {
  folder.Write("data/x.xml", "<x v=\"1\"/>");
  std::string native = folder / "data/x.xml";
  std::string backslashed = native;
  // The same path, spelled with backslashes in place of slashes.
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');

  Ref<IHierStorageRoot> first = OpenXmlStorage(Spec(native));
  ASSERT_TRUE(first);
  EXPECT_EQ(OpenXmlStorage(Spec(backslashed)).get(), first.get());
  // A doubled slash and an upper-case file name still reach the registered storage, while a spec
  // without file= opens nothing.
  EXPECT_EQ(OpenXmlStorage("file=" + folder.Path().string() + "//data/X.XML").get(), first.get());
  EXPECT_FALSE(OpenXmlStorage("cryptkey=k"));

  // Clearing forgets the file; holders keep theirs.
  folder.Write("data/x.xml", "<x v=\"2\"/>");
  ClearXmlStorageRegistry();
  EXPECT_EQ(Text(first->GetAttr("v")), "1");
  Ref<IHierStorageRoot> second = OpenXmlStorage(Spec(native));
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(Text(second->GetAttr("v")), "2");

  // A missing file opens as a storage without an element.
  Ref<IHierStorageRoot> missing = OpenXmlStorage(Spec(folder / "none.xml"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->GetName(), "");
}

TEST_F(XmlStorage, ASavedFileIsWhatTheRegistryGivesFromThenOn) {
  folder.Write("s.xml", "<s v=\"old\"/>");
  Ref<IHierStorageRoot> old = OpenXmlStorage(Spec(folder / "s.xml"));
  Ref<IHierStorageRoot> fresh = CreateXmlStorage("s");
  fresh->SetAttr("v", "new");
  // Once saved, an open of that spec gives the saved document, not the one registered before it.
  ASSERT_TRUE(SaveXmlStorage(fresh, Spec(folder / "s.xml")));
  EXPECT_EQ(Text(OpenXmlStorage(Spec(folder / "s.xml"))->GetAttr("v")), "new");
  EXPECT_EQ(Text(old->GetAttr("v")), "old") << "holders keep the storage they have";

  // Saving a storage over a child element registers the file's root.
  Ref<IHierStorageRoot> doc = Parse("<top a=\"1\"><inner/></top>");
  // Passing the inner child writes the whole document from <top>, and the registry then answers
  // with that root.
  ASSERT_TRUE(SaveXmlStorage(doc->GetChild("inner", 0), Spec(folder / "t.xml")));
  EXPECT_EQ(folder.Read("t.xml"), "<top a=\"1\"><inner/></top>");
  EXPECT_EQ(OpenXmlStorage(Spec(folder / "t.xml"))->GetName(), "top");
}

TEST_F(XmlStorage, DetachLeavesTheSharedOverlayToItsOtherHolders) {
  folder.Write("shared.xml", "<shared v=\"1\"><kid/></shared>");
  std::string xml = "<r _outstorage=\"" + Spec(folder / "shared.xml") + "\"/>";
  Ref<IHierStorageRoot> one = Parse(xml);
  // The raw pointer is wrapped in a second Ref, so two outlives the temporary. The static_cast
  // relies on Parse returning a TXMLStorage.
  Ref<TXMLStorage> two(static_cast<TXMLStorage*>(Parse(xml).get()));
  // Detach empties two only. one still reads v and kid through the shared overlay, and the
  // registry still gives shared.xml's root.
  two->Detach();
  EXPECT_EQ(two->GetName(), "");
  EXPECT_EQ(Text(one->GetAttr("v")), "1");
  EXPECT_EQ(one->GetChildCount("kid"), 1);
  EXPECT_EQ(OpenXmlStorage(Spec(folder / "shared.xml"))->GetName(), "shared");
}

TEST_F(XmlStorage, SavingMakesTheFilesOwnFolder) {
  Ref<IHierStorageRoot> storage = CreateXmlStorage("deep");
  // SaveXmlStorage makes missing folders along the path, whether or not the spec puts the path in
  // braces. A null storage and a spec without a file are refused, and ForceDirectoryPath throws on
  // an empty path.
  ASSERT_TRUE(SaveXmlStorage(storage, Spec(folder / "one/two/three.xml")));
  EXPECT_EQ(folder.Read("one/two/three.xml"), "<deep/>");
  ASSERT_TRUE(SaveXmlStorage(storage, "file=" + folder.Path().string() + "/four/five.xml"));
  EXPECT_EQ(folder.Read("four/five.xml"), "<deep/>");
  EXPECT_FALSE(SaveXmlStorage(nullptr, Spec(folder / "x.xml")));
  EXPECT_FALSE(SaveXmlStorage(storage, "cryptkey=k"));
  EXPECT_THROW(ForceDirectoryPath(""), Exception);
}

// A storage path in data may name any file: saves go only under the program and the
// preference folders, and everything else is refused with a warning.
TEST_F(XmlStorage, SavesGoOnlyUnderTheProgramAndPreferenceFolders) {
  TempFolder elsewhere;
  // The process id keeps runs under the program folder from sharing a file name, and each saved
  // case removes its file.
  std::string probe = "storage-probe-" + std::to_string(getpid()) + ".xml";
  struct Case {
    std::string file;
    std::string written;  // the native file it reaches ('' when refused)
    const char* problem;
  } cases[] = {
      {folder / "prefs.xml", folder / "prefs.xml", ""},
      {"%apppath%" + probe, (std::filesystem::path(ProgramFolder()) / probe).string(), ""},
      {elsewhere / "outside.xml", "", "outside the program and preference folders"},
      {elsewhere / "new/deeper/outside.xml", "", "outside the program and preference folders"},
      {folder / "sub/../../outside.xml", "", "the path climbs out with \"..\""},
      {"%apppath%..\\" + probe, "", "the path climbs out with \"..\""},
      {"data\\..\\..\\" + probe, "", "the path climbs out with \"..\""},
  };
  Ref<IHierStorageRoot> storage = CreateXmlStorage("kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WarningCapture warnings;
    bool saved = SaveXmlStorage(storage, Spec(c.file));
    // A case succeeds exactly when it lists a written file.
    EXPECT_EQ(saved, c.written != "");
    if (saved) {
      EXPECT_TRUE(warnings.Lines().empty());
      EXPECT_TRUE(std::filesystem::remove(c.written));
    } else {
      // A refusal gives exactly one warning: the file as written in the spec, then the reason.
      EXPECT_EQ(warnings.Lines(), std::vector<std::string>{"warning: " + c.file +
                                                           ": storage not saved: " + c.problem});
    }
  }
  // elsewhere stays empty, so refused saves made no folders either. The climb from sub/../.. left
  // no file beside the preference folder.
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << "nothing written, no folder made";
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "outside.xml"));
}

TEST_F(XmlStorage, EncipheredSaveAndOpenGiveTheSameDocument) {
  const std::string key = "p2xg9c0rw5ly7ke3q1nbzu";
  Ref<IHierStorageRoot> storage = Parse(
      "<profile name=\"Ann\"><level n=\"1\" score=\"12.5\"/><note>caf\xC3\xA9 &amp; tea</note>"
      "</profile>");
  ASSERT_TRUE(SaveXmlStorage(storage, Spec(folder / "users.dat", key)));
  std::string stored = folder.Read("users.dat");
  ASSERT_FALSE(stored.empty());
  // The stored file is upper-case hex, two digits per byte of the serialized XML, so its size is
  // twice the XML's.
  EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(stored.size(), storage->GetXmlText().size() * 2);

  ClearXmlStorageRegistry();
  Ref<IHierStorageRoot> opened = OpenXmlStorage(Spec(folder / "users.dat", key));
  ASSERT_TRUE(opened);
  // After the clear, the open must read and decipher the file, and the result is a separate
  // storage with the same text.
  EXPECT_NE(opened.get(), storage.get());
  EXPECT_EQ(opened->GetXmlText(), storage->GetXmlText());

  ClearXmlStorageRegistry();
  Ref<IHierStorageRoot> wrongKey = OpenXmlStorage(Spec(folder / "users.dat", "other"));
  // A wrong key may fail to open or give other text; either way the original document must not
  // come back.
  if (wrongKey) {
    EXPECT_NE(wrongKey->GetXmlText(), storage->GetXmlText());
  }
}

TEST_F(XmlStorage, SaveToFileTellsWhetherItWrote) {
  Ref<IHierStorageRoot> storage = Parse("<r a=\"1\"><c>t</c></r>");
  EXPECT_TRUE(storage->SaveToFile(folder / "plain.xml", false));
  EXPECT_EQ(folder.Read("plain.xml"), "<r a=\"1\"><c>t</c></r>");

  // With the second argument true, the file is still one that LoadFromFile reads back to the same
  // XML.
  EXPECT_TRUE(storage->SaveToFile(folder / "binary.xml", true));
  Ref<TXMLStorage> reread = NewXmlStorage();
  ASSERT_TRUE(reread->LoadFromFile(folder / "binary.xml"));
  EXPECT_EQ(reread->GetXmlText(), storage->GetXmlText());

  folder.Write("file", "a regular file");
  // Refused: a path below a regular file, a folder that does not exist (SaveToFile makes none,
  // unlike SaveXmlStorage), a res: resource path, and a storage without an element.
  EXPECT_FALSE(storage->SaveToFile(folder / "file/below.xml", false));
  EXPECT_FALSE(storage->SaveToFile(folder / "missing/x.xml", false));
  EXPECT_FALSE(storage->SaveToFile("res:TESTPACK\\x.xml", false));
  EXPECT_FALSE(NewXmlStorage()->SaveToFile(folder / "none.xml", false));

  // The hook fails the Rename step of the safe write, so the save reports false. The hook is reset
  // so later writes go through.
  SetSafeFileFaultHook([](TSafeFileStep step, int64_t) { return step == TSafeFileStep::Rename; });
  EXPECT_FALSE(storage->SaveToFile(folder / "plain.xml", false));
  SetSafeFileFaultHook(nullptr);
}

TEST_F(XmlStorage, RootLoadsAnswerFalseAndKeepWhatTheyHad) {
  // Member loads return false and keep the earlier document. The free LoadXmlStorageFromText
  // throws EXmlError on bad text, and LoadXmlStorageFromFile gives null for a missing file.
  Ref<TXMLStorage> storage = NewXmlStorage();
  ASSERT_TRUE(storage->LoadFromText("<first/>"));
  EXPECT_FALSE(storage->LoadFromText("<broken"));
  EXPECT_FALSE(storage->LoadFromFile(folder / "missing.xml"));
  EXPECT_EQ(storage->GetName(), "first");
  EXPECT_THROW(LoadXmlStorageFromText("<broken"), EXmlError);
  EXPECT_FALSE(LoadXmlStorageFromFile(folder / "missing.xml"));
}

}  // namespace
