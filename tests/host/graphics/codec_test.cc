// The files come from independent encoders: Pillow, and jpegtran for restart intervals.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/codec/image_decoder.h"
#include "graphics/codec/logo.h"

namespace gfx {
namespace {

using File = std::vector<uint8_t>;

// Neither side is a multiple of a JPEG block, a BMP row's alignment or a byte of pixels.
constexpr int kWidth = 37;
// The Python script in Encode repeats both sizes as literals, so a change here has to be made
// there as well.
constexpr int kHeight = 21;

// Runs the command through the shell and gathers its standard output until the pipe closes. A
// failing command is reported, but whatever it printed is still returned, so callers must cope
// with too few bytes.
File OutputOf(const std::string& command) {
  File bytes;
  FILE* const pipe = popen(command.c_str(), "r");
  // The byte is held in an int because fgetc returns EOF outside the range of a byte. In a
  // uint8_t, a data byte of 0xFF could not be told from the end.
  for (int byte = 0; (byte = fgetc(pipe)) != EOF;) bytes.push_back(static_cast<uint8_t>(byte));
  EXPECT_EQ(pclose(pipe), 0) << command;
  return bytes;
}

// One encoded picture with the pixels a decoder should produce from it. The pixels are
// premultiplied, to compare directly with decoded bitmaps.
struct Sample {
  File file;
  Bitmap expected;  // As Pillow reads the file back.
};

// A picture of ramps and noise, converted to `mode` and saved with Pillow's `options`.
Sample Encode(const std::string& mode, const std::string& options, const std::string& filter = "") {
  // The script reaches the shell inside single quotes, so it must not contain one itself. Its
  // arguments are the mode, the save options and an optional shell filter that rewrites the
  // encoded file. It prints the pixels first and the file after them, and reads the pixels back
  // from the filtered file, so losses in encoding are already part of the expectation.
  const std::string script = R"python(
import io, subprocess, sys
from PIL import Image
image = Image.new("RGBA", (37, 21))
image.putdata([(x * 6 + n, y * 10 + n, 220 - x * 3 - y * 4 + n, 255 - x * 7)
               for y in range(21) for x in range(37) for n in [x * y * 7919 % 31]])
file = io.BytesIO()
image.convert(sys.argv[1]).save(file, **eval(f"dict({sys.argv[2]})"))
data = subprocess.check_output(sys.argv[3] or "cat", shell=True, input=file.getvalue())
sys.stdout.buffer.write(Image.open(io.BytesIO(data)).convert("RGBA").tobytes("raw", "BGRA") + data)
)python";
  File bytes = OutputOf("/usr/bin/python3 -c '" + script + "' " + mode + " '" + options + "' '" +
                        filter + "'");
  // The pixels take the first 37 * 21 * 4 = 3108 bytes of the output, and the file is all that
  // follows.
  Bitmap expected = Bitmap::FromBytes(kWidth, kHeight, bytes);
  // Pillow hands out straight alpha. The picture's alpha falls to 255 - 36 * 7 = 3 in the last
  // column, so a decoder that forgot to premultiply would differ clearly there.
  for (Pixel& pixel : expected.pixels()) pixel = Premultiply(pixel);
  // The minimum keeps the erase within the vector when the script failed and printed less than a
  // full picture.
  bytes.erase(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), kWidth * kHeight * 4));
  return {std::move(bytes), std::move(expected)};
}

// The largest difference in any channel.
int Distance(const Bitmap& actual, const Bitmap& expected) {
  // No channel can differ by more than 255, so 256 fails every tolerance. A failed decode, which
  // yields an empty image, is caught here too. Two empty images would count as equal, however, so
  // one side must be known to hold a picture.
  if (actual.bounds() != expected.bounds()) return 256;
  int distance = 0;
  for (size_t i = 0; i < actual.pixels().size(); ++i) {
    for (const auto channel : {AlphaOf, RedOf, GreenOf, BlueOf}) {
      const auto difference = channel(actual.pixels()[i]) - channel(expected.pixels()[i]);
      distance = std::max(distance, std::abs(static_cast<int>(difference)));
    }
  }
  return distance;
}

// Works on its own copy and overwrites in place without growing it, so offset plus the new bytes
// must lie within the file.
File Patched(File file, size_t offset, const File& bytes) {
  std::ranges::copy(bytes, file.begin() + static_cast<ptrdiff_t>(offset));
  return file;
}

// Gives the offset of the first match, or the size of the file if there is none.
size_t Find(const File& file, const File& bytes) {
  return static_cast<size_t>(std::ranges::search(file, bytes).begin() - file.begin());
}

constexpr char kBmp[] = R"(format="BMP")";
constexpr char kPng[] = R"(format="PNG")";
// The trailing comma lets further options be appended, and Python accepts it when none follow.
const std::string kJpeg = R"(format="JPEG", quality=95, )";

TEST(Codec, LosslessFormatsDecodeExactly) {
  for (const char* mode : {"1", "P", "RGB", "RGBA"}) {
    const auto [file, expected] = Encode(mode, kBmp);
    // Each BMP goes through both entrances: the converter that is told the format and DecodeImage,
    // which has to recognise it.
    const DecodedLogo logo = ConvertBmpToBlt(file);
    EXPECT_EQ(logo.status, EFI_SUCCESS) << mode;
    EXPECT_EQ(Distance(logo.image, expected), 0) << mode;
    EXPECT_EQ(Distance(DecodeImage(file), expected), 0) << mode;
  }
  for (const std::string mode : {"1", "L", "LA", "P", "RGB", "RGBA"}) {
    const auto [file, expected] = Encode(mode, kPng);
    const Bitmap image = DecodeImage(file);
    EXPECT_EQ(Distance(image, expected), 0) << mode;
    // A PNG palette can carry alpha as well, so P is expected to be non-opaque along with LA and
    // RGBA.
    EXPECT_EQ(image.opaque(), !mode.ends_with('A') && mode != "P") << mode;
  }
}

// Rereads an 8-bit file as a 4-bit one of twice the width. Both 37 bytes and 74 nibbles make rows
// of 37 bytes, padded to 40, so the layout of the file still holds. The byte of column 5 becomes
// pixels 10 and 11; a grey of 171 must come back as 10 and 11, since 10 * 16 + 11 = 171.
TEST(Codec, FourBitBmpTakesTheHighNibbleFirst) {
  constexpr size_t kWidthField = 18, kDepthField = 28;
  const auto [file, expected] = Encode("L", kBmp);  // Its palette entry n is grey n.
  const Bitmap image =
      ConvertBmpToBlt(Patched(Patched(file, kDepthField, {4}), kWidthField, {2 * kWidth})).image;
  ASSERT_EQ(image.width(), 2 * kWidth);
  EXPECT_EQ(BlueOf(image.at(10, 3)) * 16 + BlueOf(image.at(11, 3)), BlueOf(expected.at(5, 3)));
}

TEST(Codec, JpegAgreesWithAnotherDecoder) {
  // The other decoder smooths halved chrominance, where ours repeats it.
  for (const auto& [options, tolerance] : {std::pair{"subsampling=0", 6},
                                           {"subsampling=0, optimize=True", 6},
                                           {"subsampling=2", 11}}) {
    const auto [file, expected] = Encode("RGB", kJpeg + options);
    const Bitmap logo = ConvertJpegToBlt(file).image;
    EXPECT_LE(Distance(logo, expected), tolerance) << options;
    EXPECT_EQ(Distance(DecodeImage(file), logo), 0) << options;

    // jpegtran rearranges the coded data without loss, here with a restart marker after every two
    // MCUs, so the pixels must match exactly. The two entrances differ on purpose in this test:
    // ConvertJpegToBlt takes such files and DecodeImage refuses them.
    const File restarting = Encode("RGB", kJpeg + options, "jpegtran -restart 2B").file;
    EXPECT_EQ(Distance(ConvertJpegToBlt(restarting).image, logo), 0) << options;
    EXPECT_FALSE(DecodeImage(restarting));
  }
}

TEST(Codec, JpegSegmentsAreWalkedByTheirLengths) {
  const File plain = Encode("RGB", kJpeg).file;
  const Bitmap expected = DecodeImage(plain);
  // Without a picture here the comparisons below could pass on two empty images.
  ASSERT_TRUE(expected);
  // Offset 2 is just behind the two-byte start marker, so the new segment comes before all others.
  const auto with_segment = [&](const File& segment) {
    File file = plain;
    file.insert(file.begin() + 2, segment.begin(), segment.end());
    return file;
  };
  // A comment segment whose length of 8 covers the length field itself and six bytes of text. The
  // text imitates the markers for a restart interval, a Huffman table and the end of the image,
  // which would mislead a parser that searched for markers instead of skipping by length.
  const File comment = with_segment({0xFF, 0xFE, 0, 8, 0xFF, 0xDD, 0xFF, 0xC4, 0xFF, 0xD9});
  EXPECT_EQ(Distance(DecodeImage(comment), expected), 0);
  EXPECT_EQ(Distance(ConvertJpegToBlt(comment).image, expected), 0);

  // A well-formed segment of a kind neither path needs: DecodeImage steps over it, while
  // ConvertJpegToBlt gives up.
  const File foreign = with_segment({0xFF, 0xDC, 0, 4, 0, 0});
  EXPECT_TRUE(DecodeImage(foreign));
  EXPECT_EQ(ConvertJpegToBlt(foreign).status, EFI_UNSUPPORTED);

  // Only DecodeImage insists on the JFIF tag.
  const File not_jfif = Patched(plain, Find(plain, {'J', 'F', 'I', 'F'}), {'X'});
  EXPECT_FALSE(DecodeImage(not_jfif));
  EXPECT_EQ(ConvertJpegToBlt(not_jfif).status, EFI_SUCCESS);
}

// Most cases change one header field of a good file. In the JPEG frame, precision is at offset 4
// from the marker and height and width follow from 5. The Huffman counts start at 5: the standard
// first table begins 0, 1, 5, so 3, 0, 3 keeps the total of six symbols and only the impossible
// third one-bit code is wrong. In the BMP, the pixel offset 0xFFFFFFF0 would wrap in 32-bit sums,
// and 0xFFFFFFEB is a height of -21.
TEST(Codec, UnsupportedKindsAndFalseHeadersAreRefused) {
  const File jpeg = Encode("RGB", kJpeg).file;
  const size_t frame = Find(jpeg, {0xFF, 0xC0});
  const size_t huffman = Find(jpeg, {0xFF, 0xC4});
  const File bmp = Encode("P", kBmp).file;
  const std::pair<const char*, File> cases[] = {
      {"progressive", Encode("RGB", kJpeg + "progressive=True").file},
      {"4:2:2", Encode("RGB", kJpeg + "subsampling=1").file},
      {"grey", Encode("L", kJpeg).file},
      {"12-bit", Patched(jpeg, frame + 4, {12})},
      {"no height", Patched(jpeg, frame + 5, {0, 0})},
      {"larger than its data", Patched(jpeg, frame + 5, {0x7F, 0, 0x7F, 0})},
      {"a table missing", Patched(jpeg, huffman + 1, {0xFE})},
      {"three one-bit codes", Patched(jpeg, huffman + 5, {3, 0, 3})},
      {"pixels outside the file", Patched(bmp, 10, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"palette outside the file", Patched(bmp, 14, {0, 0, 1})},
      {"no width", Patched(bmp, 18, {0})},
      {"top-down", Patched(bmp, 22, {0xEB, 0xFF, 0xFF, 0xFF})},
      {"16 bits", Patched(bmp, 28, {16})},
      {"run-length coded", Patched(bmp, 30, {1})},
  };
  for (const auto& [name, file] : cases) {
    const DecodedLogo logo = file[0] == 'B' ? ConvertBmpToBlt(file) : ConvertJpegToBlt(file);
    EXPECT_EQ(logo.status, EFI_UNSUPPORTED) << name;
    EXPECT_FALSE(logo.image) << name;
    EXPECT_FALSE(DecodeImage(file)) << name;
  }
}

// Cuts each file at every length from zero up to the trailer, then overwrites random bytes. A cut
// file must yield no image. A damaged one may still decode, so there the test asks only that the
// calls return and that status and image agree.
TEST(Codec, TruncatedFilesAreRefusedAndDamagedOnesDoNoHarm) {
  constexpr ptrdiff_t kTrailerSize = 24;  // Checksums and end marks, which no pixel needs.
  // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
  std::mt19937 random(1);
  for (const File& file :
       {Encode("P", kBmp).file, Encode("RGBA", kPng).file, Encode("RGB", kJpeg).file,
        Encode("RGB", kJpeg, "jpegtran -restart 1B").file}) {
    for (auto end = file.begin(); end < file.end() - kTrailerSize; ++end) {
      const File start(file.begin(), end);
      ASSERT_FALSE(DecodeImage(start) || ConvertJpegToBlt(start).image) << start.size();
    }
    for (int round = 0; round < 1500; ++round) {
      File damaged = file;
      for (int i = 0; i < 3; ++i) damaged[random() % file.size()] = static_cast<uint8_t>(random());
      DecodeImage(damaged);
      const DecodedLogo logo = ConvertJpegToBlt(damaged);
      ASSERT_EQ(logo.status == EFI_SUCCESS, static_cast<bool>(logo.image));
    }
  }
}

TEST(Codec, AStreamShorterThanItClaimsFails) {
  class Boastful final : public Stream {
   public:
    explicit Boastful(const File& file) : inner_(file) {}
    // Promises one byte more than Read can ever deliver.
    size_t size() const override { return inner_.size() + 1; }
    size_t Read(std::span<uint8_t> buffer) override { return inner_.Read(buffer); }
    bool Rewind() override { return inner_.Rewind(); }

   private:
    MemoryStream inner_;
  };
  const File file = Encode("RGB", kJpeg).file;
  Boastful stream(file);
  // The format is still recognised, which shows that the refusal below comes from the missing byte
  // and not from an unknown header.
  EXPECT_EQ(CreateImageDecoder(stream)->format(), ImageFormat::kJpeg);
  EXPECT_FALSE(DecodeImage(stream));
}

}  // namespace
}  // namespace gfx
