// Widget factories and widget paths.

#include "foundation/XMLStorage.h"
#include "shell/WidgetFactories.h"
#include "tests/support/WarningCapture.h"
#include "tests/support/WidgetFixture.h"

namespace {

// The root carries four factories. "label" uses %name% and %caption% macros. "LABEL" repeats that
// name in another case. "titled" has macros off and copies parameters instead. "broken" holds text
// that is not XML. The child group "inner" has no factories of its own.
class WidgetFactory : public WidgetFixture {
 protected:
  // Show puts the tree in the window, so factory requests can climb from any widget in it.
  Ref<IWidget> ShowWithFactories() {
    return Show(R"(<widget type="group_widget" name="root" visible="yes">
      <widgetfactories>
        <widgetfactory name="label" type="WidgetFactory">
          <widgetstring><widget type="test_box" name="%name%" caption="%caption%" width="3"
                                visible="yes"/></widgetstring>
        </widgetfactory>
        <widgetfactory name="LABEL" type="WidgetFactory">
          <widgetstring><widget type="test_box" name="second"/></widgetstring>
        </widgetfactory>
        <widgetfactory name="titled" type="WidgetFactory" usemacros="no"
                       redefinedparams="caption=title\width=size">
          <widgetstring><widget type="test_box" name="t"/></widgetstring>
        </widgetfactory>
        <widgetfactory name="broken" type="WidgetFactory">
          <widgetstring>not xml at all</widgetstring>
        </widgetfactory>
      </widgetfactories>
      <widgets><widget type="group_widget" name="inner" visible="yes"/></widgets>
    </widget>)");
  }
  // Builds a parameter collection from name and value pairs, with each value held as a string
  // Variant.
  static Ref<IParamCollection> Params(
      std::initializer_list<std::pair<const char*, const char*>> values) {
    Ref<IParamCollection> params(TAbstractObject::Create<TParamCollection>().get());
    for (auto& [name, value] : values) params->SetValue(name, Variant(value));
    return params;
  }
  // The test's callers pass group widgets, which answer as IWidgetOwner.
  Ref<IWidget> Create(const Ref<IWidget>& from, const char* factory,
                      const Ref<IParamCollection>& params) {
    return dynamic_cast<IWidgetOwner*>(from.get())->CreateWidgetFromFactory(factory, params);
  }
};

TEST_F(WidgetFactory, SplitWidgetPathAtTheFirstSlash) {
  struct Case {
    const char* path;
    const char* head;
    const char* rest;
  } cases[] = {
      {"a/b/c", "a", "b/c"},
      {"/a", "/", "a"},
      {"a", "a", ""},
      {"", "", ""},
      {"a/", "a", ""},
      {"../x", "..", "x"},
      {"window:/m/p", "window:", "m/p"},
  };
  // The path is split at the first slash only. A leading slash becomes the head "/", a trailing
  // slash leaves an empty rest, and "window:" is a head like any other name.
  for (const Case& c : cases) {
    std::string_view head, rest;
    SplitWidgetPath(c.path, head, rest);
    EXPECT_EQ(head, c.head) << c.path;
    EXPECT_EQ(rest, c.rest) << c.path;
  }
}

TEST_F(WidgetFactory, MacrosAreReplacedByParameterValues) {
  Ref<IWidget> root = ShowWithFactories();
  // %name% and %caption% in the widget string are replaced by the parameter values before the text
  // is parsed.
  Ref<IWidget> w = Create(root, "label", Params({{"name", "start"}, {"caption", "Start"}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->GetName(), "start");
  EXPECT_EQ(w->GetProperty("caption").ToString(), "Start");

  // A macro without its parameter stays as written; asked without parameters, the factory
  // builds from the text it parsed last.
  Ref<IWidget> partial = Create(root, "label", Params({{"name", "p"}}));
  // Without a caption parameter, the macro text itself becomes the caption.
  EXPECT_EQ(partial->GetProperty("caption").ToString(), "%caption%");
  // No parameters means no expansion, so the widget is built from the last expanded text, whose
  // name was "p".
  Ref<IWidget> again = Create(root, "label", nullptr);
  EXPECT_EQ(again->GetName(), "p");
}

TEST_F(WidgetFactory, CaptionsWithMarkupCharactersMakeWidgets) {
  Ref<IWidget> root = ShowWithFactories();
  // Quotes, angle brackets, ampersands and apostrophes would break the XML if pasted in raw, yet
  // each caption must come back unchanged.
  const char* captions[] = {R"(Say "hi")", "<b>", "Fish & Chips", "it's", R"(a"b<c>d&e'f)"};
  for (const char* caption : captions) {
    Ref<IWidget> w = Create(root, "label", Params({{"name", "x"}, {"caption", caption}}));
    ASSERT_TRUE(w) << caption;
    EXPECT_EQ(w->GetProperty("caption").ToString(), caption);
  }
  // The expansion itself hands back the values as they are.
  Ref<IWidgetFactory> factory =
      dynamic_cast<TGroupWidget*>(root.get())->GetFactories()->GetItem(Variant("label"));
  // ExpandMacros returns "a&b" unescaped, so the escaping for parsing is not part of its result.
  EXPECT_NE(factory->ExpandMacros(Params({{"caption", "a&b"}})).find(R"(caption="a&b")"),
            std::string::npos);
}

TEST_F(WidgetFactory, TextsWithoutMacrosMakeAFreshWidgetEachTime) {
  Ref<IWidget> root = ShowWithFactories();
  Ref<IWidgetFactory> factory =
      dynamic_cast<TGroupWidget*>(root.get())->GetFactories()->GetItem(Variant("label"));
  // This string has no macros.
  factory->SetWidgetString(R"(<widget type="test_box" name="plain" caption="c"/>)");
  Ref<IWidget> first = Create(root, "label", Params({{"id", "1"}}));
  Ref<IWidget> second = Create(root, "label", Params({{"id", "2"}}));
  ASSERT_TRUE(first && second);
  // Each request builds a separate widget, even from text without macros.
  EXPECT_NE(first.get(), second.get());
  first->SetName("renamed");
  first->SetProperty("caption", Variant("changed"));
  // Renaming the first widget and changing its caption leave the second as built.
  EXPECT_EQ(second->GetName(), "plain");
  EXPECT_EQ(second->GetProperty("caption").ToString(), "c");
  // A later request still gives the original values, not the changes made to an earlier widget.
  Ref<IWidget> third = Create(root, "label", Params({{"id", "3"}}));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetName(), "plain");
  EXPECT_EQ(third->GetProperty("caption").ToString(), "c");

  // A new text is read, with or without macros.
  factory->SetWidgetString(R"(<widget type="test_box" name="other"/>)");
  // Setting a new string replaces what was parsed before, whether or not the text has macros.
  EXPECT_EQ(Create(root, "label", Params({{"id", "4"}}))->GetName(), "other");
  factory->SetWidgetString(R"(<widget type="test_box" name="n%id%"/>)");
  // With macros, each request expands again with its own id: "n5", then "n6".
  EXPECT_EQ(Create(root, "label", Params({{"id", "5"}}))->GetName(), "n5");
  EXPECT_EQ(Create(root, "label", Params({{"id", "6"}}))->GetName(), "n6");
  factory->SetWidgetString("not xml at all");
  // Text that is not XML gives no widget, and a second request fails the same way.
  EXPECT_FALSE(Create(root, "label", Params({{"id", "7"}})));
  EXPECT_FALSE(Create(root, "label", Params({{"id", "8"}})));
  // Valid text set after a failure works again.
  factory->SetWidgetString(R"(<widget type="test_box" name="back"/>)");
  EXPECT_EQ(Create(root, "label", Params({{"id", "9"}}))->GetName(), "back");
}

TEST_F(WidgetFactory, AWidgetStringOfTwoWidgetsMakesTheFirstAndSaysSo) {
  WarningCapture warnings;
  Ref<IWidget> root = ShowWithFactories();
  Ref<IWidgetFactory> factory =
      dynamic_cast<TGroupWidget*>(root.get())->GetFactories()->GetItem(Variant("label"));
  factory->SetWidgetString(
      "<widget type=\"test_box\" name=\"n%id%\"/>\n<widget type=\"test_box\" name=\"lost\"/>");
  // Only the first element is built.
  EXPECT_EQ(Create(root, "label", Params({{"id", "1"}}))->GetName(), "n1");
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: widget factory \"label\": its widget string, line "
                                     "2, column 1: a second top-level element <widget>; only "
                                     "the first, <widget>, is the document"});
}

TEST_F(WidgetFactory, ParametersCopiedWhenMacrosAreOff) {
  Ref<IWidget> root = ShowWithFactories();
  // With macros off, "%caption%" in the title value stays as written. redefinedparams copies title
  // into caption and size into width.
  Ref<IWidget> w = Create(root, "titled", Params({{"title", "Hello %caption%"}, {"size", "7"}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->GetProperty("caption").ToString(), "Hello %caption%");
  // The value "7" arrives as a string and sets the width to 7.
  EXPECT_EQ(w->GetWidth(), 7);
}

// A value the widget refuses is said, and the widget is made with the other values.
TEST_F(WidgetFactory, ARefusedParameterIsSkippedAndSaid) {
  WarningCapture warnings;
  Ref<IWidget> root = ShowWithFactories();
  Ref<IWidgetFactory> factory =
      dynamic_cast<TGroupWidget*>(root.get())->GetFactories()->GetItem(Variant("titled"));
  // Replaces the copy list so that its first pair targets a property the box refuses.
  dynamic_cast<TWidgetFactory*>(factory.get())->SetRedefinedParams("refusing=title\\width=size");
  Ref<IWidget> w = Create(root, "titled", Params({{"title", "5"}, {"size", "7"}}));
  ASSERT_TRUE(w);
  // The refused pair is skipped, and the pair after it is still copied.
  EXPECT_EQ(w->GetWidth(), 7);
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: widget factory \"titled\": redefinedparams "
                                     "\"refusing=title\" cannot be set (refused); skipped"});
}

TEST_F(WidgetFactory, RequestsClimbTheOwnerChain) {
  Ref<IWidget> root = ShowWithFactories();
  // inner has no factories, so its request is answered by root's.
  Ref<IWidget> inner = root->FindWidget("inner");
  EXPECT_TRUE(Create(inner, "label", Params({{"name", "n"}})));
  // An unknown factory name anywhere up the owner chain gives null.
  EXPECT_FALSE(Create(inner, "unknown", nullptr));
  // The broken factory gives null both with and without parameters.
  EXPECT_FALSE(Create(root, "broken", Params({{"name", "n"}})));
  EXPECT_FALSE(Create(root, "broken", nullptr));
  // Of two factories of one name (in any case) the first is kept.
  EXPECT_EQ(dynamic_cast<TGroupWidget*>(root.get())->GetFactories()->Count(), 3);
}

TEST_F(WidgetFactory, FactoryMadeWidgetsAreNotSaved) {
  Ref<IWidget> root = ShowWithFactories();
  Ref<IWidget> inner = root->FindWidget("inner");
  // One child is made by a factory and one is loaded, and both are added to the same group.
  ASSERT_TRUE(inner->GetChildren()->Add(Create(root, "label", Params({{"name", "made"}}))));
  ASSERT_TRUE(inner->GetChildren()->Add(Load(R"(<widget type="test_box" name="kept"/>)")));
  Ref<IHierStorageRoot> out = CreateXmlStorage("widget");
  SaveObject(inner, Ref<IHierStorage>(out.get()));
  std::string xml = out->GetXmlText();
  // Only the loaded child is written out.
  EXPECT_NE(xml.find(R"(name="kept")"), std::string::npos) << xml;
  EXPECT_EQ(xml.find(R"(name="made")"), std::string::npos) << xml;
}

TEST_F(WidgetFactory, FactoriesSaveAndLoadBack) {
  Ref<IWidget> root = ShowWithFactories();
  Ref<IWidgetFactoryCollection> factories = dynamic_cast<TGroupWidget*>(root.get())->GetFactories();
  Ref<IHierStorageRoot> out = CreateXmlStorage("widgetfactories");
  // Saves the collection on its own and then loads it into a new collection.
  SaveObject(factories, Ref<IHierStorage>(out.get()));
  auto copy = TAbstractObject::Create<TWidgetFactoryCollection>();
  LoadObject(copy, LoadXmlStorageFromText(out->GetXmlText()));
  // Three factories, because "LABEL" was dropped when the tree was loaded.
  ASSERT_EQ(copy->Count(), 3);
  Ref<IWidgetFactory> titled = copy->GetItem(Variant("titled"));
  auto* f = dynamic_cast<TWidgetFactory*>(titled.get());
  ASSERT_TRUE(f);
  // Usemacros, the copy list and the widget string all come back as they were.
  EXPECT_FALSE(f->GetUseMacros());
  EXPECT_EQ(f->GetRedefinedParams(), R"(caption=title\width=size)");
  EXPECT_EQ(f->GetWidgetString(),
            dynamic_cast<TWidgetFactory*>(factories->GetItem(Variant("titled")).get())
                ->GetWidgetString());
}

}  // namespace
