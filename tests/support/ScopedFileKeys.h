#pragma once
// Other file keys for a test's time: a copy of the keys lent before, lent in their place;
// the test changes any of them, and the keys before are lent again at the end.

#include "foundation/FileKeys.h"

class ScopedFileKeys {
 public:
  ScopedFileKeys() : keys(FileKeys()), previous_(LendFileKeys(&keys)) {}
  ~ScopedFileKeys() { LendFileKeys(previous_); }
  ScopedFileKeys(const ScopedFileKeys&) = delete;
  ScopedFileKeys& operator=(const ScopedFileKeys&) = delete;

  TFileKeys keys;

 private:
  const TFileKeys* previous_;
};
