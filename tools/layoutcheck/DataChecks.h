#pragma once
// What the game reads only when a player gets there, judged from the program folder's
// documents without playing: elements no reader took while the check ran (a misspelt
// element is read by nobody), the widgets of every widget factory (a close-up's game is
// made only when its door opens: the types, pictures and sounds it names), the sounds of
// the game and the click sounds of its controls (played only when pressed), and the
// categories scene objects name. Each is said on the warning channel at its element.

#include <set>
#include <string>

class IEngine;

// Asked: every element name a reader asked for while the game ran (SetAskedElementNames).
void CheckDataFiles(const std::set<std::string>& asked, IEngine& engine);
