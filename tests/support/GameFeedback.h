#pragma once
// What a game's feedback left behind: its children by name prefix, the sounds it played.

#include <algorithm>
#include <string>

#include "shell/WidgetInterfaces.h"
#include "tests/support/FakeEngine.h"

// Children of Group whose names start with Prefix.
inline int CountChildren(IWidget* group, const std::string& prefix) {
  Ref<IWidgetCollection> children = group->GetChildren();
  int n = 0;
  for (int i = 0; children && i < children->Count(); ++i)
    n += children->GetByIndex(i)->GetName().rfind(prefix, 0) == 0;
  return n;
}

// The first child of Group whose name starts with Prefix; none when there is none.
inline Ref<IWidget> FindChild(IWidget* group, const std::string& prefix) {
  Ref<IWidgetCollection> children = group->GetChildren();
  for (int i = 0; children && i < children->Count(); ++i)
    if (children->GetByIndex(i)->GetName().rfind(prefix, 0) == 0) return children->GetByIndex(i);
  return nullptr;
}

// How often the engine played the sound of that resource name.
inline int CountPlayed(const FakeEngine& engine, const std::string& sound) {
  return int(std::count(engine.playedSounds.begin(), engine.playedSounds.end(), sound));
}
