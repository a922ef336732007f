/*
 * Keeps the lent key table in a file-scope pointer; FileKeys falls back to empty keys.
 */
#include "foundation/FileKeys.h"

namespace {

const TFileKeys kNoKeys;
const TFileKeys* lent = nullptr;

}  // namespace

const TFileKeys* LendFileKeys(const TFileKeys* keys) {
  const TFileKeys* before = lent;
  lent = keys;
  return before;
}

const TFileKeys& FileKeys() {
  return lent ? *lent : kNoKeys;
}
