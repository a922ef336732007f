// Names an author wrote that nothing knows: the closest known name, where an element
// stands, and each attribute no reader of its element takes said once, at that element.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EngineGeneralClasses.h"
#include "foundation/NameChecks.h"
#include "foundation/XMLStorage.h"
#include "tests/support/WarningCapture.h"

namespace {

TEST(NameChecks, TheClosestNameIsOfferedOnlyWhenItIsClose) {
  const std::vector<std::string_view> known{"visible",   "anchor_left", "anchor_top",
                                            "scenename", "scenename2",  "z"};
  struct Case {
    const char* written;
    const char* closest;
  } cases[] = {
      {"visble", "visible"},          // a letter dropped
      {"Visible", "visible"},         // letter case alone
      {"anchor_lef", "anchor_left"},  // cut short
      {"anchor_lft", "anchor_left"},  // a letter dropped inside
      {"anhcor_top", "anchor_top"},   // two letters swapped
      {"scenname", "scenename"},      // nearer the first of two
      {"colour", ""},                 // nothing like it
      {"zz", ""},                     // one letter is a third of nothing
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClosestName(c.written, known), c.closest) << c.written;
  EXPECT_EQ(DidYouMean("visble", known), "; did you mean \"visible\"?");
  EXPECT_EQ(DidYouMean("colour", known), "");
}

TEST(NameChecks, AnElementIsPlacedByItsLineAndItsPathOfNames) {
  Ref<IHierStorageRoot> root = LoadXmlStorageFromText(
      "<?xml version=\"1.0\"?>\n<window>\n  <widgets>\n    <widget name=\"title\"\n"
      "            x=\"1\"/>\n  </widgets>\n</window>\n",
      "data\\screens\\menu.xml");
  Ref<IHierStorage> title = root->FindPath("widgets/title");
  ASSERT_TRUE(title);
  EXPECT_EQ(ElementPlace(title), "line 4, column 5: window/widgets/title");
  EXPECT_EQ(ElementPlace(Ref<IHierStorage>(root.get())), "line 2, column 1: window");
  // An element made in memory has no line.
  Ref<IHierStorage> added = title->AddChild("extra");
  EXPECT_EQ(ElementPlace(added), "window/widgets/title/extra");
  // Text that is a part of its file has lines of its own: the part is named instead.
  Ref<IHierStorageRoot> part = LoadXmlStorageFromText("\n\n<widget name=\"w\"/>", "f.xml",
                                                      "widget factory \"f\": its widget string, ");
  EXPECT_EQ(ElementPlace(Ref<IHierStorage>(part.get())),
            "widget factory \"f\": its widget string, w");
}

// A class with one attribute of a row and two its code reads by hand.
class TLamp : public TPersistObject {
 public:
  int32_t power = 0;
  int32_t hue = 0;
  void Init() override {
    TPersistObject::Init();
    elementName_ = "lamp";
  }
  void LoadFromXml(const Ref<IHierStorage>& node) override {
    TPersistObject::LoadFromXml(node);
    hue = ReadXmlInt(node, "hue") + ReadXmlInt(node, "tint");
  }

 protected:
  const TPropertyTable& Properties() override {
    static const TPropertyTable table(TPersistObject::Properties(),
                                      {Attr("power", &TLamp::power).Int()},
                                      ReadByHand{"hue", "tint"});
    return table;
  }
};

TEST(NameChecks, AnAttributeNoReaderTakesIsSaidAtItsElement) {
  WarningCapture warnings;
  Ref<IHierStorageRoot> root = LoadXmlStorageFromText(
      "<lamps>\n"
      "  <lamp name=\"a\" type=\"lamp\" power=\"3\" hue=\"1\" tint=\"2\" template=\"no\"/>\n"
      "  <lamp name=\"b\" powr=\"3\" Hue=\"1\" glow=\"yes\"/>\n"
      "</lamps>\n",
      "data\\ini\\lamps.xml");
  for (int i = 0; i < 2; ++i) {
    Ref<TLamp> lamp = TAbstractObject::Create<TLamp>();
    lamp->LoadFromStorage(root->GetChild("lamp", i));
  }
  EXPECT_EQ(
      warnings.Lines(),
      (std::vector<std::string>{
          "warning: data\\ini\\lamps.xml: line 3, column 3: lamps/b: \"powr\" is no attribute of "
          "\"lamp\"; did you mean \"power\"?",
          "warning: data\\ini\\lamps.xml: line 3, column 3: lamps/b: \"Hue\" is no attribute of "
          "\"lamp\"; did you mean \"hue\"?",
          "warning: data\\ini\\lamps.xml: line 3, column 3: lamps/b: \"glow\" is no attribute of "
          "\"lamp\""}));
}

TEST(NameChecks, AReaderWithoutATableNamesWhatItTakes) {
  WarningCapture warnings;
  Ref<IHierStorageRoot> root =
      LoadXmlStorageFromText("<entry key=\"k\" vlaue=\"v\"/>", "data\\list.xml");
  CheckAttributes(Ref<IHierStorage>(root.get()), {"key", "value"}, "an entry");
  EXPECT_EQ(
      warnings.Lines(),
      (std::vector<std::string>{"warning: data\\list.xml: line 1, column 1: entry: \"vlaue\" is no "
                                "attribute of an entry; did you mean \"value\"?"}));
}

// A resource name is judged the first time it is wanted once nothing is loading any more,
// and said once; text filled in by a factory keeps no element to say it at.
TEST(NameChecks, AResourceNameIsJudgedOnceTheResourcesHaveCome) {
  WarningCapture warnings;
  Ref<IHierStorageRoot> root = LoadXmlStorageFromText(
      "<window>\n  <image name=\"bg\" resourcename=\"img_bg\"/>\n</window>", "menu.xml");
  TResourceNameCheck check;
  check.Remember(root->FindPath("bg"));
  {
    TResourcesLoading loading;
    check.Missing("resourcename", "img_bg", "nothing is drawn", nullptr);
    EXPECT_TRUE(check.Pending());
  }
  EXPECT_EQ(warnings.Lines(), std::vector<std::string>{});
  check.Missing("resourcename", "img_bg", "nothing is drawn", nullptr);
  check.Missing("resourcename", "img_bg", "nothing is drawn", nullptr);
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: menu.xml: line 2, column 3: window/bg: resourcename "
                                     "\"img_bg\" names no resource; nothing is drawn"});
  Ref<IHierStorageRoot> part = LoadXmlStorageFromText("<image resourcename=\"%picture%\"/>",
                                                      "menu.xml", "widget factory \"f\": ");
  TResourceNameCheck filledIn;
  filledIn.Remember(Ref<IHierStorage>(part.get()));
  EXPECT_FALSE(filledIn.Pending());
}

}  // namespace
