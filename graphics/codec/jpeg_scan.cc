// From a JPEG file's entropy-coded data to pixels.
#include <algorithm>

#include "graphics/codec/jpeg.h"

namespace gfx {
namespace {

constexpr int kSide = JpegFile::kBlockSide;
// Factors are scaled by 1 << 14, so 11585 stands for about 0.7071.
constexpr int kFractionBits = 14;
// The transform works on 16ths: in whole numbers its truncations add up to a dozen levels.
constexpr int kGuardBits = 4;
using Block = std::array<int32_t, JpegFile::kBlockSize>;

// From a coefficient's place in the file to row * 8 + column: the third one, at position 2, goes
// to 8, the start of the second row.
constexpr uint8_t kZigZag[JpegFile::kBlockSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Bits, most significant first, up to the next marker. Taking more than there are clears ok().
class BitReader {
 public:
  explicit BitReader(ByteSpan bytes) : bytes_(bytes) {}

  // The count stays negative once too much was taken, and Peek then stops refilling, so a caller
  // may read several times before it checks.
  bool ok() const { return count_ >= 0; }

  // The next 16 bits, filled up with zeros.
  uint32_t Peek() {
    if (count_ < kPeekBits && ok()) Fill();
    return static_cast<uint32_t>(buffer_ >> (kBufferBits - kPeekBits));
  }

  // Takes 0 to 16 bits, the most that Peek supplies. For 0 it returns 0 and consumes nothing.
  uint32_t ReadJpegBits(int count) {
    const uint32_t bits = Peek() >> (kPeekBits - count);
    buffer_ <<= count;
    count_ -= count;
    return bits;
  }

  // If only the padding of a byte is left before a restart marker, goes on behind it.
  bool SkipRestartMarker() {
    constexpr uint8_t kRestart = 0xD0;
    constexpr uint8_t kRestartMask = 0xF8;
    // Fill never loads a marker, so it is still at the front of bytes_. With 8 or more bits left,
    // there is data before it. The mask accepts 0xD0 to 0xD7 in any order.
    if (count_ >= 8 || bytes_.size() < 2 || bytes_[0] != kMarkerPrefix ||
        (bytes_[1] & kRestartMask) != kRestart) {
      return false;
    }
    *this = BitReader(bytes_.subspan(2));
    return true;
  }

 private:
  static constexpr int kBufferBits = 64;
  static constexpr int kPeekBits = JpegHuffmanTable::kMaxLength;
  static constexpr uint8_t kMarkerPrefix = 0xFF;

  void Fill() {
    while (count_ <= kBufferBits - 8 && !bytes_.empty()) {
      const uint8_t byte = bytes_[0];
      // As data, the prefix byte is followed by a zero.
      const bool stuffed = byte == kMarkerPrefix;
      // A real marker, or a lone prefix at the end, stays in place. Peek then supplies zeros while
      // count_ still tells how many bits are real.
      if (stuffed && (bytes_.size() < 2 || bytes_[1] != 0)) return;
      bytes_ = bytes_.subspan(stuffed ? 2 : 1);
      count_ += 8;
      // Puts the byte right below the bits already held: with 5 of them, count_ becomes 13 and the
      // shift 51.
      buffer_ |= uint64_t{byte} << (kBufferBits - count_);
    }
  }

  ByteSpan bytes_;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

struct Symbol {
  int zero_run;
  int size;  // Of the value, in bits.
  int value;
};

std::optional<Symbol> JpegDecodeSymbol(BitReader& in, const JpegHuffmanTable& table) {
  const JpegHuffmanTable::Match match = table.Find(in.Peek());
  in.ReadJpegBits(match.length);
  const int size = match.symbol % 16;
  int value = static_cast<int>(in.ReadJpegBits(size));
  // Checked after both reads: a missing code has length 0 and symbol 0, so neither read took
  // anything.
  if (match.length == 0 || !in.ok()) return std::nullopt;
  // A leading zero bit marks a negative value. With 3 bits, 101 is 5, but 010 is 2 - 7 = -5.
  if (size > 0 && value < 1 << (size - 1)) value -= (1 << size) - 1;
  return Symbol{match.symbol / 16, size, value};
}

// One dimension of the transform, in place. Sums are 64 bits wide, as a damaged file can bring any
// coefficient.
void InverseDct8x8(int32_t* values, ptrdiff_t stride) {
  // Half the secant of n * pi / 16.
  constexpr int64_t kSecant1 = 8352, kSecant2 = 8867, kSecant3 = 9852, kSecant4 = 11585,
                    kSecant5 = 14745, kSecant6 = 21407, kSecant7 = 41990;
  const auto times = [](int64_t value, int64_t factor) { return value * factor >> kFractionBits; };
  // Reads the array at each call, so even and odd must be complete before the first result is
  // written over it.
  const auto x = [=](int index) { return int64_t{values[index * stride]}; };

  const int64_t a0 = times(x(0), kSecant4);
  const int64_t a4 = times(x(4), kSecant4);
  const int64_t c26 = times(x(2) + x(6), kSecant4);
  const int64_t t1 = times(x(2) + c26, kSecant2);
  const int64_t t2 = times(x(2) - c26, kSecant6);
  const int64_t even[] = {a0 + a4 + t1, a0 - a4 + t2, a0 - a4 - t2, a0 + a4 - t1};

  // The same pattern as for the even half, with x(1) + x(3) in the place of x(2), x(5) + x(7) in
  // that of x(6), x(1) for a0 and c35 for a4. A secant then scales each output.
  const int64_t c35 = times(x(3) + x(5), kSecant4);
  const int64_t c1357 = times(x(1) + x(3) + x(5) + x(7), kSecant4);
  const int64_t t3 = times(x(1) + x(3) + c1357, kSecant2);
  const int64_t t4 = times(x(1) + x(3) - c1357, kSecant6);
  const int64_t odd[] = {times(x(1) + c35 + t3, kSecant1), times(x(1) - c35 + t4, kSecant3),
                         times(x(1) - c35 - t4, kSecant5), times(x(1) + c35 - t3, kSecant7)};

  // Outputs i and 7 - i share their even part and differ in the sign of the odd one. A lone first
  // coefficient of 1024 gives 724 >> 1 = 362 in every place.
  for (int i = 0; i < kSide / 2; ++i) {
    values[i * stride] = static_cast<int32_t>((even[i] + odd[i]) >> 1);
    values[(kSide - 1 - i) * stride] = static_cast<int32_t>((even[i] - odd[i]) >> 1);
  }
}

// Cb and Cr are centred on 0.
Pixel YCbCrToRgb(int64_t y, int64_t cb, int64_t cr) {
  constexpr int64_t kRedFromCr = 23400, kGreenFromCb = 5638, kGreenFromCr = 11700,
                    kBlueFromCb = 28190;
  const auto channel = [y](int64_t offset) {
    // Clamped while still signed, as a negative sum would wrap to a huge channel value.
    return static_cast<uint32_t>(std::clamp<int64_t>(y + (offset >> kFractionBits), 0, 255));
  };
  return Argb(kOpaque, channel(kRedFromCr * cr), channel(-kGreenFromCb * cb - kGreenFromCr * cr),
              channel((kGreenFromCb * cb >> 3) + kBlueFromCb * cb));
}

// Units must be decoded in file order, since the bit position and the predictors carry over from
// one to the next. After a failure the decoder can't be used further. It keeps a reference to the
// file.
class ScanDecoder {
 public:
  explicit ScanDecoder(const JpegFile& file) : file_(file), in_(file.scan) {}

  // Decodes the minimum coded unit whose top left pixel is (x, y).
  bool JpegDecodeMcu(Bitmap& bitmap, int x, int y) {
    const int across = file_.luminance_blocks_across;
    for (int i = 0; i < across * across; ++i) {
      if (!JpegDecodeBlock(file_.luminance, predictors_.y, luminance_[i])) return false;
    }
    // Both chrominance blocks come after the luminance in the file, yet colour every luminance
    // block, so nothing can be stored before this point.
    if (!JpegDecodeBlock(file_.chrominance, predictors_.cb, cb_) ||
        !JpegDecodeBlock(file_.chrominance, predictors_.cr, cr_)) {
      return false;
    }
    for (int i = 0; i < across * across; ++i) {
      JpegStoreBlock(bitmap, x, y, i % across * kSide, i / across * kSide, luminance_[i]);
    }
    const int interval = file_.restart_interval.value_or(0);
    // A restart marker starts the DC values afresh from 0. Without one here, as after the last
    // unit, the predictors stay.
    if (interval != 0 && ++units_ % interval == 0 && in_.SkipRestartMarker()) predictors_ = {};
    return true;
  }

 private:
  bool JpegDecodeBlock(const JpegFile::Tables& tables, int16_t& predictor, Block& block) {
    block = {};
    const std::optional<Symbol> difference = JpegDecodeSymbol(in_, *tables.dc);
    if (!difference) return false;
    // The DC value is coded as a difference from the same component's previous block. Cutting it
    // to 16 bits keeps the product below within 32 bits even for damaged data.
    predictor = static_cast<int16_t>(predictor + difference->value);
    block[0] = predictor * tables.quantization[0] << kGuardBits;

    for (size_t position = 1; position < block.size(); ++position) {
      const std::optional<Symbol> symbol = JpegDecodeSymbol(in_, *tables.ac);
      if (!symbol) return false;
      if (symbol->zero_run == 0 && symbol->size == 0) break;
      // The loop's own step passes the coefficient itself. Symbol 0xF0, a run of 15 with size 0,
      // stores a zero and so skips 16 positions in all.
      position += symbol->zero_run;
      if (position >= block.size()) return false;
      // The factors are in file order like position, while the block is in rows.
      block[kZigZag[position]] = symbol->value * tables.quantization[position] << kGuardBits;
    }
    for (size_t row = 0; row < kSide; ++row) InverseDct8x8(&block[row * kSide], 1);
    for (size_t column = 0; column < kSide; ++column) InverseDct8x8(&block[column], kSide);
    // Rounds to the nearest whole level: 40 sixteenths, or 2.5, become 5, then 6 >> 1 = 3.
    for (int32_t& sample : block) sample = ((sample >> (kGuardBits - 1)) + 1) >> 1;
    return true;
  }

  // Colours the luminance block at (left, top) of the unit at (x, y), as far as the picture
  // reaches.
  void JpegStoreBlock(Bitmap& bitmap, int x, int y, int left, int top, const Block& block) const {
    constexpr int kLevelShift = 128;
    const int halving = file_.luminance_blocks_across - 1;
    // Zero or negative for a block wholly outside, which the loops then skip: at width 20, the
    // right block of the unit at x = 16 has 20 - 16 - 8 = -4 columns.
    const int rows = std::min(kSide, bitmap.height() - y - top);
    const int columns = std::min(kSide, bitmap.width() - x - left);
    for (int row = 0; row < rows; ++row) {
      Pixel* const out = bitmap.row(y + top + row);
      for (int column = 0; column < columns; ++column) {
        // At 4:2:0 each chrominance sample covers 2 x 2 pixels: column 5 of the right block is 13
        // in the unit and takes sample 6.
        const int chroma = ((top + row) >> halving) * kSide + ((left + column) >> halving);
        out[x + left + column] =
            YCbCrToRgb(block[row * kSide + column] + kLevelShift, cb_[chroma], cr_[chroma]);
      }
    }
  }

  struct Predictors {
    int16_t y;
    int16_t cb;
    int16_t cr;
  };

  const JpegFile& file_;
  BitReader in_;
  Predictors predictors_ = {};
  int units_ = 0;
  std::array<Block, 4> luminance_ = {};
  Block cb_ = {};
  Block cr_ = {};
};

}  // namespace

JpegHuffmanTable::Match JpegHuffmanTable::Find(uint32_t bits) const {
  const Match match = short_codes[bits >> (kMaxLength - kShortLength)];
  if (match.length != 0) return match;
  // No code of up to 8 bits fits, so the search starts at 9. The first length whose limit lies
  // above the bits is the right one, as codes of a length are consecutive and follow on from the
  // shorter ones.
  for (uint8_t length = kShortLength + 1; length <= kMaxLength; ++length) {
    const auto code = static_cast<int>(bits >> (kMaxLength - length));
    if (code < code_limit[length]) return {length, symbols[code + index_offset[length]]};
  }
  return {};
}

bool JpegDecodeScan(const JpegFile& file, Bitmap& bitmap) {
  ScanDecoder decoder(file);
  const int unit_side = file.luminance_blocks_across * kSide;
  // Units at the right and bottom edges are coded whole, so the steps may overshoot the picture;
  // JpegStoreBlock cuts them off.
  for (int y = 0; y < file.height; y += unit_side) {
    for (int x = 0; x < file.width; x += unit_side) {
      if (!decoder.JpegDecodeMcu(bitmap, x, y)) return false;
    }
  }
  bitmap.set_opaque(true);
  return true;
}

}  // namespace gfx
