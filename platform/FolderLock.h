#pragma once
// One copy of the program at a time on a folder: a lock on a file in it, held while the
// copy that took it runs and freed by the system when that copy ends, however it ends
// (a crash or a kill included). Two copies on one preference folder would each save the
// players as they read them at their start, and one of them would lose the other's.

#include <string>

namespace platform {

enum class FolderLockState {
  Held,         // this copy holds the folder
  HeldByOther,  // another copy holds it
  Failed,       // no lock file could be had (Problem says why)
};

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }

  // Takes the lock of the file Path (made when missing, never through a symbolic link).
  // With HeldByOther, Holder is the process id the holder wrote there (0 when unknown).
  FolderLockState Take(const std::string& path, int& holder, std::string& problem);
  // Frees it (ending the program frees it too).
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
