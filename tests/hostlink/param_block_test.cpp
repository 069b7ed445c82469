/*
 * Checks how parameter blocks are laid out in memory and how accesses to them are bounded. A block
 * begins with its own size as a dword, and the payload in these tests starts at byte 9. Most tests
 * build a guarded block, write through its view, then look at the raw bytes or read back through
 * the view. Offsets are picked so that an access ends exactly on the last byte or one past it. The
 * last tests cover blocks that own their buffer and how a freed buffer is reused.
 */
#include "hostlink/param_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using pp::hostlink::tBlock;
using pp::hostlink::tBlockOutOfRange;

// A host block of `size` bytes inside a larger buffer whose tail must stay untouched.
struct tGuardedBlock {
  // The vector is 16 bytes longer than the stated size and starts as 0xEE throughout; the body
  // then zeroes only the stated part. The size must be at least 4, because InitBlock stores it in
  // the first dword.
  explicit tGuardedBlock(std::uint32_t stated) : bytes(stated + 16, 0xEE), size(stated) {
    std::memset(bytes.data(), 0, size);
    pp::hostlink::InitBlock(bytes.data(), size);
  }
  // The view gets only a pointer, so its bounds come from the size InitBlock stored. It writes
  // straight into `bytes` and must not outlive this object.
  tBlock View() { return tBlock::Of(bytes.data()); }
  bool TailUntouched() const {
    // Starts at the stated size, so a write even one byte too far shows up, unless it happens to
    // write 0xEE.
    for (std::size_t i = size; i < bytes.size(); ++i)
      if (bytes[i] != 0xEE) return false;
    return true;
  }
  std::vector<std::uint8_t> bytes;
  std::uint32_t size;
};

TEST(BlockHelpers, CheckBlockSizeComparesTheSizeFieldUnsigned) {
  struct tCase {
    std::uint32_t size;
    std::uint32_t minimum;
    bool ok;
    std::int32_t status;
  };
  // Equal sizes pass and 1045 against 1046 fails by one byte. 0xFFFFFFFF would be -1 in a signed
  // comparison and fall below 4425; unsigned, it passes.
  const tCase cases[] = {
      {9, 9, true, PTS_OK},
      {13, 9, true, PTS_OK},
      {5, 9, false, PTS_BLOCK_TOO_SMALL},
      {1045, 1046, false, PTS_BLOCK_TOO_SMALL},
      {0xFFFFFFFFu, 4425, true, PTS_OK},
  };
  for (const auto &c : cases) {
    // Four bytes hold just the size field, so neither call may touch anything behind it, whatever
    // size is stated.
    std::array<std::uint8_t, 4> block{};
    pp::hostlink::InitBlock(block.data(), c.size);
    std::int32_t status = -1;
    EXPECT_EQ(pp::hostlink::CheckBlockSize(block.data(), c.minimum, &status), c.ok) << c.size;
    EXPECT_EQ(status, c.status) << c.size;
    EXPECT_EQ(pp::hostlink::CheckBlockSize(block.data(), c.minimum, nullptr), c.ok);
  }
}

TEST(BlockHelpers, NullBlocksAndNullStatusPointersAreHarmless) {
  std::int32_t status = -1;
  EXPECT_FALSE(pp::hostlink::CheckBlockSize(nullptr, 9, &status));
  EXPECT_EQ(status, PTS_ERROR);
  EXPECT_FALSE(pp::hostlink::CheckBlockSize(nullptr, 9, nullptr));
  // For the null targets, returning at all is the check; the call with a real pointer below shows
  // that the value is otherwise stored.
  pp::hostlink::StoreStatus(nullptr, 5);
  pp::hostlink::InitBlock(nullptr, 9);
  pp::hostlink::StoreStatus(&status, 7);
  EXPECT_EQ(status, 7);
}

TEST(Block, NumbersAreLittleEndianAtAnyOffset) {
  tGuardedBlock g(30);
  auto b = g.View();
  // None of the offsets 9, 14 and 18 is a multiple of its value's width, so alignment cannot be
  // assumed. The double takes bytes 18 to 25, and 29 is the last byte of the block.
  b.SetInt32(9, -2);
  b.SetUInt32(14, 0x01020304);
  b.SetDouble(18, 1.5);
  b.SetByte(29, 0x7F);
  EXPECT_EQ(g.bytes[9], 0xFE);
  EXPECT_EQ(g.bytes[14], 0x04);
  EXPECT_EQ(g.bytes[17], 0x01);
  EXPECT_EQ(b.GetInt32(9), -2);
  EXPECT_EQ(b.GetUInt32(14), 0x01020304u);
  EXPECT_EQ(b.GetDouble(18), 1.5);
  EXPECT_EQ(g.bytes[24], 0xF8);  // 1.5 = 0x3FF8000000000000, high byte last
  EXPECT_EQ(g.bytes[25], 0x3F);
  EXPECT_EQ(b.GetByte(29), 0x7F);
  EXPECT_TRUE(g.TailUntouched());
}

TEST(Block, EveryAccessPastTheStatedSizeThrowsAndTouchesNothing) {
  tGuardedBlock g(20);
  auto b = g.View();
  // Each of these ends one byte too far in a block of 20: 17 + 4, 13 + 8 and 20 + 1 all give 21.
  EXPECT_THROW(b.SetInt32(17, 1), tBlockOutOfRange);
  EXPECT_THROW(b.SetDouble(13, 1), tBlockOutOfRange);
  EXPECT_THROW(b.SetByte(20, 1), tBlockOutOfRange);
  // Adding the four bytes of the value to this offset wraps around to 2, so a check that compares
  // only the sum would let it through.
  EXPECT_THROW(b.GetUInt32(std::numeric_limits<std::size_t>::max() - 1), tBlockOutOfRange);
  // The terminating zero counts: 15 + 5 + 1 = 21. The short string below needs its length byte as
  // well, 10 + 1 + 10 = 21. The limit decides, not the shorter text passed in.
  EXPECT_THROW(b.SetZText(15, 5, "abc"), tBlockOutOfRange);
  EXPECT_THROW(b.SetShortString(10, 10, "x"), tBlockOutOfRange);
  EXPECT_THROW(b.GetFixedChars(10, 11), tBlockOutOfRange);
  EXPECT_TRUE(g.TailUntouched());
  // A refused write must not leave its first bytes behind, even though they would have fitted.
  for (std::size_t i = 9; i < 20; ++i) EXPECT_EQ(g.bytes[i], 0) << i;
}

TEST(Block, TextForms) {
  tGuardedBlock g(200);
  auto b = g.View();
  // Short string: cut to N characters on write; a length byte above N reads as N.
  b.SetShortString(9, 4, "abcdef");
  EXPECT_EQ(g.bytes[9], 4);
  EXPECT_EQ(b.GetShortString(9, 4), "abcd");
  g.bytes[9] = 200;
  EXPECT_EQ(b.GetShortString(9, 4), "abcd");
  // Zero-terminated text with a limit: at most N characters and a zero.
  b.SetZText(20, 3, "hello");
  EXPECT_EQ(std::string(reinterpret_cast<char *>(&g.bytes[20])), "hel");
  EXPECT_EQ(b.GetZText(20, 3), "hel");
  // Six bytes cover the five characters and the place of the zero, so a reader that ignored the
  // limit would return more than five.
  b.Fill(30, 6, 'x');
  EXPECT_EQ(b.GetZText(30, 5), "xxxxx");  // no zero inside the field: N characters
  // Fixed character array: up to the first zero or the whole width.
  b.SetFixedChars(40, 33, "MACRO");
  EXPECT_EQ(b.GetFixedChars(40, 33), "MACRO");
  b.Fill(80, 4, 'y');
  EXPECT_EQ(b.GetFixedChars(80, 4), "yyyy");
  EXPECT_TRUE(g.TailUntouched());
}

TEST(Block, ReferencedAreas) {
  struct tCase {
    std::int32_t length;
    std::int32_t offset;
    // Chooses what a negative offset means: no area when true, an out-of-range error when false.
    bool negativeOffsetAbsent;
    bool present;
    bool throws;
  };
  // In a block of 41 bytes, 30 + 11 = 41 just fits, while 30 + 12 and 41 + 1 throw. A length of
  // zero or less, or an offset of zero, means there is no area and is not an error.
  const tCase cases[] = {
      {5, 30, false, true, false},  {0, 30, false, false, false}, {-1, 30, false, false, false},
      {5, 0, false, false, false},  {5, -4, true, false, false},  {5, -4, false, false, true},
      {11, 30, false, true, false}, {12, 30, false, false, true}, {1, 41, false, false, true},
  };
  for (const auto &c : cases) {
    tGuardedBlock g(41);
    auto b = g.View();
    // GetArea is given the positions of the length and offset dwords, 9 and 13, and reads the
    // values from there.
    b.SetInt32(9, c.length);
    b.SetInt32(13, c.offset);
    if (c.throws) {
      EXPECT_THROW(b.GetArea(9, 13, c.negativeOffsetAbsent), tBlockOutOfRange) << c.length << "@" << c.offset;
      continue;
    }
    const auto area = b.GetArea(9, 13, c.negativeOffsetAbsent);
    EXPECT_EQ(area.has_value(), c.present) << c.length << "@" << c.offset;
    if (area) {
      EXPECT_EQ(area->offset, static_cast<std::uint32_t>(c.offset));
      EXPECT_EQ(area->length, static_cast<std::uint32_t>(c.length));
    }
  }
}

TEST(Block, CapacityOutputAlwaysWritesTheLengthAndCopiesOnlyWhatFits) {
  tGuardedBlock g(30);
  auto b = g.View();
  // With the last argument false the length still goes to byte 9, but the text place at 13 stays
  // zero.
  b.PutCapacityOutput(9, 5, 13, "hello", false);
  EXPECT_EQ(b.GetInt32(9), 5);
  EXPECT_EQ(g.bytes[13], 0);
  b.PutCapacityOutput(9, 5, 13, "hello", true);
  EXPECT_EQ(b.GetFixedChars(13, 5), "hello");
  // 13 + 20 = 33 passes the end of the 30-byte block.
  EXPECT_THROW(b.PutCapacityOutput(9, 20, 13, std::string(20, 'z'), true), tBlockOutOfRange);
  EXPECT_TRUE(g.TailUntouched());
}

TEST(Block, DwordArrays) {
  tGuardedBlock g(30);
  auto b = g.View();
  // The count sits at 14 and the elements follow at 18; three of them end at 18 + 12 = 30, exactly
  // the block's size.
  b.SetInt32(14, 3);
  const std::array<std::uint32_t, 3> ids{1400, 1401, 1402};
  b.SetDwords(18, ids);
  EXPECT_EQ(b.GetDwordArray(14), (std::vector<std::int32_t>{1400, 1401, 1402}));
  b.SetInt32(14, 4);  // 18 + 16 > 30
  EXPECT_THROW(b.GetDwordArray(14), tBlockOutOfRange);
  b.SetInt32(14, -1);
  EXPECT_THROW(b.GetDwordArray(14), tBlockOutOfRange);
  // The product is 0x100000004; cut to 32 bits it would be 4 and seem to fit.
  b.SetInt32(14, 0x40000001);  // 4 * count overflows 32 bits
  EXPECT_THROW(b.GetDwordArray(14), tBlockOutOfRange);
  EXPECT_TRUE(g.TailUntouched());
}

TEST(OwnedBlock, IsZeroFilledWithItsSizeStored) {
  pp::hostlink::tOwnedBlock block(13);
  auto view = block.View();
  EXPECT_EQ(view.Size(), 13u);
  EXPECT_EQ(view.GetInt32(9), 0);
  EXPECT_THROW(view.GetByte(13), tBlockOutOfRange);
}

// A freed block's buffer goes to the next block of its size, small or as large as the account list,
// and the host never sees what the freed one held.
TEST(OwnedBlock, TheNextBlockReusesAFreedBufferZeroFilled) {
  for (const std::uint32_t size : {13u, 60'000u, 507'705u}) {
    // Kept only to compare addresses; it is not read through after the inner block is gone.
    void *freed = nullptr;
    {
      pp::hostlink::tOwnedBlock block(size);
      freed = block.Get();
      // Leaves the size dword alone and dirties everything behind it, so leftovers would show in
      // the next block.
      block.View().Fill(4, size - 4, 0xAB);
    }
    pp::hostlink::tOwnedBlock next(size);
    EXPECT_EQ(next.Get(), freed) << size;
    auto view = next.View();
    EXPECT_EQ(view.Size(), size);
    const auto bytes = view.Bytes(4, size - 4);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<std::ptrdiff_t>(size - 4)) << size;
  }
}

}  // namespace
