// One copy at a time on a folder: the lock file, who holds it, and its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FolderLock.h"
#include "tests/support/TempFolder.h"

// Both locks live in one process, so the holder id a refused Take reports is this test's own
// process id.
TEST(FolderLock, ASecondHolderIsToldWhoHoldsItUntilItIsFreed) {
  TempFolder folder;
  const std::string path = folder / "game.lock";
  platform::FolderLock first, second;
  int holder = -1;
  std::string problem;
  EXPECT_EQ(first.Take(path, holder, problem), platform::FolderLockState::Held);
  // A refused Take writes the holding process's id into holder and leaves second unheld.
  EXPECT_EQ(second.Take(path, holder, problem), platform::FolderLockState::HeldByOther);
  EXPECT_EQ(holder, getpid());
  EXPECT_FALSE(second.Held());
  // Once first releases, the same second lock succeeds when it tries again.
  first.Release();
  EXPECT_EQ(second.Take(path, holder, problem), platform::FolderLockState::Held);
  EXPECT_TRUE(second.Held());
}

TEST(FolderLock, ALinkInTheLockFilesPlaceIsNotFollowed) {
  TempFolder folder;
  folder.Write("elsewhere", "kept");
  // The lock file's path is a symbolic link to another file in the folder.
  std::filesystem::create_symlink(folder / "elsewhere", folder / "game.lock");
  platform::FolderLock lock;
  int holder = 0;
  std::string problem;
  // Take fails with a reason instead of going through the link, and the linked file's contents
  // stay as written.
  EXPECT_EQ(lock.Take(folder / "game.lock", holder, problem), platform::FolderLockState::Failed);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(folder.Read("elsewhere"), "kept");
}
