#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/ErrorText.h"

namespace platform {

namespace {

// The process id written in the lock file, 0 when there is none.
int HolderOf(int fd) {
  char text[24] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return std::atoi(text);
}

}  // namespace

FolderLockState FolderLock::Take(const std::string& path, int& holder, std::string& problem) {
  holder = 0;
  problem.clear();
  if (fd_ >= 0) return FolderLockState::Held;
  // Not inherited by programs the game starts: the lock ends with this copy.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    problem = SystemErrorText(errno);
    return FolderLockState::Failed;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    if (error == EWOULDBLOCK) holder = HolderOf(fd);
    close(fd);
    if (error == EWOULDBLOCK) return FolderLockState::HeldByOther;
    problem = SystemErrorText(error);
    return FolderLockState::Failed;
  }
  // Who holds it, for the message the next copy gives.
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
  fd_ = fd;
  return FolderLockState::Held;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

}  // namespace platform
