#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/LargeBlock.h"

namespace {

using platform::LargeBlock;

// Sizes below, at and past a huge page, the latter not a whole number of pages.
TEST(LargeBlock, BlocksComeZeroedWritableAndWhole) {
  for (size_t bytes : {size_t(5000), size_t(1) << 20, (size_t(3) << 20) + 123}) {
    for (bool populate : {false, true}) {
      LargeBlock block(bytes, populate);
      ASSERT_NE(block.Data(), nullptr) << bytes;
      EXPECT_EQ(block.Size(), bytes);
      auto* bytesAt = static_cast<uint8_t*>(block.Data());
      size_t nonZero = 0;
      for (size_t i = 0; i < bytes; i += 4096) nonZero += bytesAt[i] != 0;
      EXPECT_EQ(nonZero + bytesAt[bytes - 1], 0u) << bytes;
      std::memset(bytesAt, 0xAB, bytes);
      EXPECT_EQ(bytesAt[bytes - 1], 0xAB);
    }
  }
}

TEST(LargeBlock, MovingHandsTheBlockOver) {
  LargeBlock first(size_t(2) << 20, true);
  void* data = first.Data();
  LargeBlock second(std::move(first));
  EXPECT_EQ(second.Data(), data);
  EXPECT_EQ(first.Data(), nullptr);
  LargeBlock third;
  third = std::move(second);
  EXPECT_EQ(third.Data(), data);
  EXPECT_EQ(third.Size(), size_t(2) << 20);
  EXPECT_EQ(LargeBlock(0, true).Data(), nullptr);
}

// The reserve fills a step at a time up to its target; blocks asked to be populated are
// cut from it (a huge one and small ones from one step), come zeroed and whole, and are
// given back as any other; blocks left to fill on demand leave it alone.
TEST(LargeBlock, PopulatedBlocksComeFromTheReserve) {
  constexpr size_t kStep = size_t(4) << 20;
  const size_t before = platform::LargeBlockReserveBytes();
  const size_t target = before + kStep;
  EXPECT_TRUE(platform::TopUpLargeBlockReserve(target, kStep));
  EXPECT_EQ(platform::LargeBlockReserveBytes(), before + kStep);
  EXPECT_FALSE(platform::TopUpLargeBlockReserve(target, kStep));
  {
    LargeBlock lazy(size_t(1) << 20, false);
    EXPECT_EQ(platform::LargeBlockReserveBytes(), before + kStep);
  }
  const size_t sizes[] = {(size_t(2) << 20) - 100, size_t(300) << 10, size_t(1) << 20};
  size_t taken = 0;
  std::vector<LargeBlock> blocks;
  for (size_t bytes : sizes) {
    const size_t held = platform::LargeBlockReserveBytes();
    blocks.emplace_back(bytes, true);
    auto* at = static_cast<uint8_t*>(blocks.back().Data());
    ASSERT_NE(at, nullptr) << bytes;
    EXPECT_LT(platform::LargeBlockReserveBytes(), held) << bytes;
    taken += held - platform::LargeBlockReserveBytes();
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; ++i) nonZero += at[i] != 0;
    EXPECT_EQ(nonZero, 0u) << bytes;
    std::memset(at, 0xCD, bytes);
  }
  EXPECT_LE(taken, kStep);
  // The blocks do not overlap: each still holds only its own mark.
  for (size_t i = 0; i < blocks.size(); ++i) {
    auto* at = static_cast<uint8_t*>(blocks[i].Data());
    std::memset(at, int(i + 1), sizes[i]);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    auto* at = static_cast<uint8_t*>(blocks[i].Data());
    EXPECT_EQ(at[0], i + 1);
    EXPECT_EQ(at[sizes[i] - 1], i + 1);
  }
}

}  // namespace
