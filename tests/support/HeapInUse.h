#pragma once
// The bytes the heap has handed out and not had back, so that a test that loads and
// drops something again and again sees a leak as growth. Under AddressSanitizer the heap
// is the sanitizer's own and it counts them; otherwise the C library does.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IN_USE_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IN_USE_FROM_SANITIZER 1
#endif
#endif

#ifdef HEAP_IN_USE_FROM_SANITIZER
extern "C" size_t __sanitizer_get_current_allocated_bytes();
inline size_t HeapInUse() {
  return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>
inline size_t HeapInUse() {
  return mallinfo2().uordblks;
}
#endif
