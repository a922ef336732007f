#pragma once
// Widget factories for mini-game tests. By default each factory makes a paused test box
// named "<factory>_%id%" that keeps the listed parameters as properties of the same names
// and has an empty "next" (so the queue can chain after it); "win" makes a box named "win".

#include <string>
#include <vector>

#include "shell/WidgetInterfaces.h"

// One factory. Params: a comma-separated list of "name" (keeps %name% as the property
// "name") or "key=name" (keeps %name% as "key"). Widget: the box's name when not the
// default. Chained: whether the box has "next". Attrs: more attributes of the box.
struct FeedbackFactory {
  std::string factory;
  std::string params = {};
  std::string widget = {};
  bool chained = true;
  bool paused = true;
  std::string attrs = {};
};

// The "widgetfactories" element of Factories; Extra: more "widgetfactory" elements for it.
inline std::string FeedbackFactories(const std::vector<FeedbackFactory>& factories,
                                     const std::string& extra = {}) {
  std::string xml = "<widgetfactories>" + extra;
  for (const FeedbackFactory& f : factories) {
    std::string kept = f.chained ? "\\next=" : "";
    for (size_t start = 0; start < f.params.size();) {
      size_t comma = f.params.find(',', start);
      if (comma == std::string::npos) comma = f.params.size();
      std::string entry = f.params.substr(start, comma - start);
      size_t equals = entry.find('=');
      std::string key = entry.substr(0, equals);
      std::string param = equals == std::string::npos ? entry : entry.substr(equals + 1);
      kept += "\\" + key + "=%" + param + "%";
      start = comma + 1;
    }
    std::string name = !f.widget.empty()    ? f.widget
                       : f.factory == "win" ? "win"
                                            : f.factory + "_%id%";
    xml += "<widgetfactory name=\"" + f.factory +
           "\" type=\"WidgetFactory\"><widgetstring><widget type=\"test_box\" name=\"" + name +
           "\"" + (f.paused ? " paused=\"yes\"" : "") + (f.attrs.empty() ? "" : " " + f.attrs) +
           (kept.empty() ? "" : " extraparams=\"" + kept + "\"") +
           "/></widgetstring></widgetfactory>";
  }
  return xml + "</widgetfactories>";
}

// "test_box" children: {name, left, top, width, height}.
struct TestBoxSpec {
  std::string name;
  int left = 0, top = 0, width = 10, height = 10;
};
inline std::string TestBoxes(const std::vector<TestBoxSpec>& boxes) {
  std::string xml;
  for (const TestBoxSpec& b : boxes)
    xml += "<widget type=\"test_box\" name=\"" + b.name + "\" anchor_left=\"" +
           std::to_string(b.left) + "\" anchor_top=\"" + std::to_string(b.top) + "\" width=\"" +
           std::to_string(b.width) + "\" height=\"" + std::to_string(b.height) +
           "\" visible=\"yes\" mousestop=\"yes\"/>";
  return xml;
}

// The children of Game whose names begin with Prefix, in the order they were made.
inline std::vector<Ref<IWidget>> MadeWidgets(IWidget* game, const std::string& prefix) {
  std::vector<Ref<IWidget>> made;
  Ref<IWidgetCollection> children = game->GetChildren();
  for (int i = 0; i < children->Count(); ++i) {
    Ref<IWidget> w = children->GetByIndex(i);
    if (w->GetName().rfind(prefix, 0) == 0) made.push_back(w);
  }
  return made;
}

// One parameter of every widget made by Factory, in order ("name" of each select...).
inline std::vector<std::string> MadeValues(IWidget* game, const std::string& factory,
                                           const std::string& param) {
  std::vector<std::string> values;
  for (const Ref<IWidget>& w : MadeWidgets(game, factory + "_"))
    values.push_back(w->GetProperty(param).ToString());
  return values;
}
