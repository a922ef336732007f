#pragma once
// Every save of what the game keeps of its players goes through here: each file through
// its collection's save (the preference folder only, the damaged file kept aside before
// it is written over, a save refused while a kept copy could not be made), and files
// saved together flush their folder once.

#include <cstdint>

#include "shell/GameScreenInterfaces.h"

// What a save writes; the flags combine.
enum TPlayerData : uint8_t {
  pdProfiles = 1,  // the players, with each one's progress in the game
  pdHighScores = 2,
  pdLevelRecords = 4,
};

// Saves the game's player data that What names: the high scores, then the level records,
// then the players. Without a game or an engine nothing is saved, and a collection the
// game does not have is skipped.
void SavePlayerProgress(IGameScreenOwner* game, uint8_t what = pdProfiles);
