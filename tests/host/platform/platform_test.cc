/*
 * Checks the platform helpers one by one: reading bytes and device paths, formatting and parsing
 * text, dates, pool buffers, secrets and reference counts. The tests feed in short literal values
 * and compare the results with ones worked out by hand, with much weight on malformed input. Only
 * the pool test uses the simulated firmware, where it stores a variable and makes an allocation
 * fail. Its closing count of pool blocks is for the whole process, so it relies on nothing else
 * holding pool memory.
 */
#include <gmock/gmock.h>

#include "platform/calendar.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/ref.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "tests/host/firmware/firmware.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

// The first failure sticks. One byte is left when U16 wants two, and even after seeking back to
// the start U8 gives 0 instead of 1. A parser can therefore read a run of fields and ask ok() once
// at the end.
TEST(ByteReader, AReadPastTheEndFailsAllLaterReads) {
  const Bytes bytes = {1, 2, 3};
  ByteReader in(bytes);
  EXPECT_EQ(in.BigU16(), 0x0102);
  EXPECT_EQ(in.U16(), 0);
  in.Seek(0);
  EXPECT_EQ(in.U8(), 0);
  EXPECT_FALSE(in.ok());
}

// Read as 16-bit units, the same four bytes are 0x0061 and 0x6362, neither of them a terminator.
TEST(ByteReader, ATextNeedsItsTerminator) {
  const Bytes bytes = {'a', 0, 'b', 'c'};
  ByteReader ascii(bytes);
  EXPECT_EQ(ascii.TerminatedAscii(), "a");
  EXPECT_EQ(ascii.TerminatedAscii(), "");
  EXPECT_FALSE(ascii.ok());
  ByteReader wide(bytes);
  EXPECT_EQ(wide.TerminatedText(), u"");
  EXPECT_FALSE(wide.ok());
}

// A node starts with type, subtype and a little-endian length that includes these four bytes. A
// length of 0 matters most, since a walk that trusted it would never advance.
TEST(DevicePath, RefusesMalformedPaths) {
  const Bytes cases[] = {
      {},
      {1, 1, 6, 0, 0, 2},                    // No end node.
      {1, 1, 0, 0, 0x7F, 0xFF, 4, 0},        // A node of length 0.
      {1, 1, 3, 0, 0x7F, 0xFF, 4, 0},        // A node shorter than its header.
      {1, 1, 0xFF, 0xFF, 0x7F, 0xFF, 4, 0},  // A node past the end.
      {1, 1, 6, 0, 0, 2, 0x7F, 0xFF, 4},     // A cut end node.
  };
  for (const Bytes& bytes : cases) EXPECT_FALSE(DevicePath::Parse(bytes));
}

TEST(DevicePath, ReadsABodyOnlyFromANodeThatHoldsIt) {
  const DevicePath disk = DevicePath().AppendNode(PCI_DEVICE_PATH{2, 31});
  // Ten bytes are fewer than a hard drive node's body needs, so Find must not hand it out as the
  // full structure.
  const DevicePath path = disk.AppendNode(kHardDriveNode, Bytes(10)).AppendFile(u"a.efi");
  EXPECT_EQ(DevicePath::Parse(path.bytes()), path);
  EXPECT_EQ(path.Find<PCI_DEVICE_PATH>()->Device, 31);
  EXPECT_FALSE(path.Find<HARDDRIVE_DEVICE_PATH>());
  EXPECT_EQ(path.Slice(0, 1).Append(path.Slice(1)), path);
  EXPECT_TRUE(path.StartsWith(disk));
  EXPECT_FALSE(disk.StartsWith(path));
}

// The argument's type decides sign and width, not the format's letters: UINT64_MAX prints unsigned
// under %d, and an int8_t of -1 gives ff rather than ffffffff.
TEST(Format, ConvertsEachArgumentByItsOwnType) {
  EXPECT_EQ(Format("%d %d %ld", -5, UINT64_MAX, INT64_MIN),
            "-5 18446744073709551615 -9223372036854775808");
  EXPECT_EQ(Format("%02x %04X %x", 10, 0xBEEF, int8_t{-1}), "0a BEEF ff");
  EXPECT_EQ(Format("[%5d|%-5s|%04d|%*d|%.2a]", 42, u"ab", -7, 3, 1, "xyz"),
            "[   42|ab   |-007|  1|xy]");
  EXPECT_EQ(Format("%r, %d%%", EFI_NOT_FOUND, 99), "Not Found, 99%");
  EXPECT_EQ(Format("%g", kGlobalVariableGuid), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
}

TEST(Format, SurvivesAHostileFormat) {
  // Mismatched and missing arguments print nothing, and a lone percent sign at the end stands for
  // itself.
  EXPECT_EQ(Format("%s|%d|%s|%", 1, "text"), "|||%");
  EXPECT_LT(Format("%99999999999999999999999d", 1).size(), 2000u);
  char16_t buffer[4];
  // Four units hold three digits and the terminator; the result counts what was written, not the
  // six digits wanted.
  EXPECT_EQ(SPrintN(buffer, u"%d", 123456), 3u);
  EXPECT_EQ(std::u16string(buffer), u"123");
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseUnsigned("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseUnsigned(u"fF", 16), 255u);
  for (const char* text : {"", "18446744073709551616", "1f", "-1", " 1"})
    EXPECT_FALSE(ParseUnsigned(text)) << text;
}

// Weekdays count from Sunday as 0. 2100 is no leap year, but 2000 is, being divisible by 400.
TEST(Calendar, KnowsWeekdaysAndLeapYears) {
  EXPECT_THAT((std::array{DayOfWeek(1970, 1, 1), DayOfWeek(2000, 2, 29), DayOfWeek(2026, 12, 26)}),
              ElementsAre(4, 2, 6));
  EXPECT_THAT((std::array{DaysInMonth(2000, 2), DaysInMonth(2100, 2), DaysInMonth(2024, 2)}),
              ElementsAre(29, 28, 29));
}

TEST(Pool, AVariableComesBackTerminatedAndAFailedResizeKeepsIt) {
  EXPECT_FALSE(ReadVariableToBuffer(u"Lang", kGlobalVariableGuid));
  sim::PutVariable(u"Lang", kGlobalVariableGuid, {'e', 'n', 'g'});
  Buffer value = ReadVariableToBuffer(u"Lang", kGlobalVariableGuid);
  EXPECT_STREQ(reinterpret_cast<const char*>(value.data()), "eng");

  // Makes the next allocation fail, so the first resize is refused and the second succeeds. The
  // old contents must survive the refusal, and the added bytes are zero.
  sim::pool().fault.Arm(0);
  EXPECT_FALSE(ResizePoolBuffer(value, 5));
  EXPECT_TRUE(ResizePoolBuffer(value, 5));
  EXPECT_THAT(Bytes(value.begin(), value.end()), ElementsAre('e', 'n', 'g', 0, 0));
  FreePoolAndClear(value);
  EXPECT_EQ(sim::pool().blocks, 0u);
}

TEST(Secret, ErasedCharactersAreGone) {
  Secret secret(u"hunter");
  secret.Truncate(2);
  // Looks past the new terminator on purpose, to see that the cut characters were overwritten.
  EXPECT_EQ(std::u16string_view(secret.c_str(), 6), std::u16string_view(u"hu\0\0\0\0", 6));
}

TEST(Ref, AnObjectMayReferToItselfWhileItIsBuiltAndDestroyed) {
  struct Object : RefCounted {
    // This reference comes and goes before MakeRef holds one. Its release must not delete the
    // half-built object, nor may the one in the destructor delete it a second time.
    Object() { const Ref<Object> self(this); }
    ~Object() override {
      EXPECT_FALSE(weak);
      const Ref<Object> self(this);
    }
    Weak<Object> weak = this;
  };
  Ref<Object> object = MakeRef<Object>();
  const Weak<Object> weak = object;
  EXPECT_EQ(weak.get(), object.get());
  object = nullptr;
  EXPECT_FALSE(weak.Lock());
}

}  // namespace
