#pragma once
// A script's "play-task CASE/TASK": the task's level straight from the start, so that a
// change to a scene is seen in one run instead of a walk through the menus.

#include <string>

class IGame;

// Opens the level of Task ("CASE/TASK") of a new story read from the default scenario, as
// the diary starts it: its scenes made the story's, the play screen shown over whatever is
// on top. The story is no player's: what is played is not stored in the player's progress.
// Without a current player one named "Tester" is made current. False, with
// why, for a task the story lacks or one that names no scene; false with no Error while
// the game still loads.
bool OpenTaskLevel(IGame& game, const std::string& task, std::string& error);
