#pragma once
// The keys that encipher the program's files are the game's, not the engine's: the game
// lends its table at start-up, and every reader (the engine's files, the options, the
// players' files) asks here for its file's key. With none lent every key is '' and the
// files are plain text.

#include <string>

struct TFileKeys {
  std::string engine;         // the game file and the engine's data files
  std::string globalOptions;  // the options file
  std::string highScores;
  std::string levelRecords;
  std::string userProfiles;
};

// Lends Keys, which must outlive their use (nullptr: none); gives back the keys lent before.
const TFileKeys* LendFileKeys(const TFileKeys* keys);
// The keys lent, or empty ones.
const TFileKeys& FileKeys();
