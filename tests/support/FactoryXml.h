#pragma once
// The XML of a widget factory: for tests that hand a screen or a manager the factories it
// makes its widgets from.

#include <string>

// A "widgetfactory" element named Name whose widget string is Widget (a widget's XML).
inline std::string Factory(const std::string& name, const std::string& widget) {
  return R"(<widgetfactory type="WidgetFactory" name=")" + name + "\"><widgetstring>" + widget +
         "</widgetstring></widgetfactory>";
}
