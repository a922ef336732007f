#include "platform/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t PageSize() {
  static const size_t size = size_t(sysconf(_SC_PAGESIZE));
  return size;
}

size_t RoundUp(size_t bytes, size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// The pages the caller asked for.
size_t Length(size_t bytes) {
  return RoundUp(bytes, PageSize());
}

// What is mapped: a block of a huge page or more is mapped in whole huge pages, so that its
// tail is one huge page rather than hundreds of small ones (what is never touched costs
// no memory).
size_t MappedLength(size_t bytes) {
  const size_t length = Length(bytes);
  return length >= kHugePage ? RoundUp(length, kHugePage) : length;
}

// The reserve: a stretch of address space whose pages are made present in order, a step
// at a time; blocks are cut from its present part one after another, so a block of any
// size fits while enough is present. A block given back leaves a hole the stretch never
// fills again; once the stretch is used up a new one is taken and the old one's unused
// rest given back.
constexpr size_t kReserveStretch = size_t(256) << 20;
char* stretchCursor = nullptr;   // where the next block starts
char* stretchPresent = nullptr;  // the present pages end here
char* stretchEnd = nullptr;

size_t ReserveHeld() {
  return size_t(stretchPresent - stretchCursor);
}

// A new stretch, starting on a huge page; the old one's rest is given back.
bool NewStretch() {
  if (stretchCursor && stretchEnd > stretchCursor)
    munmap(stretchCursor, size_t(stretchEnd - stretchCursor));
  stretchCursor = stretchPresent = stretchEnd = nullptr;
  const size_t span = kReserveStretch + kHugePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  char* room = static_cast<char*>(mapped);
  char* start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(room) + kHugePage - 1) &
                                        ~uintptr_t(kHugePage - 1));
  if (start > room) munmap(room, size_t(start - room));
  char* end = start + kReserveStretch;
  if (room + span > end) munmap(end, size_t(room + span - end));
  madvise(start, kReserveStretch, MADV_HUGEPAGE);
  stretchCursor = stretchPresent = start;
  stretchEnd = end;
  return true;
}

void* TakeFromReserve(size_t length) {
  if (ReserveHeld() < length) return nullptr;
  char* block = stretchCursor;
  stretchCursor += length;
  return block;
}

}  // namespace

namespace platform {

bool TopUpLargeBlockReserve(size_t target, size_t step) {
  if (ReserveHeld() >= target) return false;
  const size_t length = RoundUp(std::max(step, kHugePage), kHugePage);
  if (size_t(stretchEnd - stretchPresent) < length && !NewStretch()) return false;
#ifdef MADV_POPULATE_WRITE
  // Where the kernel refuses, the pages come when written, as without a reserve.
  madvise(stretchPresent, length, MADV_POPULATE_WRITE);
#endif
  stretchPresent += length;
  return true;
}

size_t LargeBlockReserveBytes() {
  return ReserveHeld();
}

void* AllocateLargeBlock(size_t bytes, bool populate) {
  if (bytes == 0) return nullptr;
  const size_t length = MappedLength(bytes);
  if (populate) {
    if (void* block = TakeFromReserve(length)) return block;
  }
  // Mapped a huge page wider so that the block can start on a huge page boundary; both
  // ends are given back.
  const bool huge = length >= kHugePage;
  const size_t span = huge ? length + kHugePage : length;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* room = static_cast<char*>(mapped);
  char* start = room;
  if (huge) {
    start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(room) + kHugePage - 1) &
                                    ~uintptr_t(kHugePage - 1));
    if (start > room) munmap(room, size_t(start - room));
    char* end = start + length;
    if (room + span > end) munmap(end, size_t(room + span - end));
    madvise(start, length, MADV_HUGEPAGE);
  }
  if (populate) {
#ifdef MADV_POPULATE_WRITE
    // Older kernels refuse the advice; the pages then come one fault at a time.
    madvise(start, Length(bytes), MADV_POPULATE_WRITE);
#endif
  }
  return start;
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (block) munmap(block, MappedLength(bytes));
}

}  // namespace platform
