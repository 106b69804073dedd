// Baseline JPEG (ITU-T T.81): 8 bits, three components, one scan, sampled 4:4:4 or 4:2:0.
#pragma once

#include <array>
#include <optional>

#include "graphics/bitmap.h"
#include "platform/bytes.h"

namespace gfx {

struct JpegHuffmanTable {
  static constexpr int kMaxLength = 16;
  static constexpr int kShortLength = 8;

  struct Match {
    uint8_t length;  // 0 if there is no such code.
    uint8_t symbol;
  };

  // The code with which the next kMaxLength bits begin.
  Match Find(uint32_t bits) const;

  std::array<Match, 1 << kShortLength> short_codes;  // By their bits, however those go on.
  // By length: one more than the highest code, and what a code lacks to be its symbol's index.
  std::array<int, kMaxLength + 1> code_limit;
  std::array<int, kMaxLength + 1> index_offset;
  ByteSpan symbols;
};

// Exists only for a file with a usable frame, all its tables and a scan.
struct JpegFile {
  static constexpr size_t kBlockSide = 8;
  static constexpr size_t kBlockSize = kBlockSide * kBlockSide;

  struct Tables {
    ByteSpan quantization;  // kBlockSize factors in zig-zag order.
    std::optional<JpegHuffmanTable> dc;
    std::optional<JpegHuffmanTable> ac;
  };

  int width = 0;
  int height = 0;
  int luminance_blocks_across = 0;  // In one MCU, and as many down: 1 or 2.
  bool is_jfif = false;
  std::optional<uint16_t> restart_interval;  // In MCUs; 0 is none.
  Tables luminance;
  Tables chrominance;
  ByteSpan scan;
};

// For the logo: restart intervals are allowed and any marker foreign to baseline files is refused.
std::optional<JpegFile> ParseJpegMarkers(ByteSpan file);
// For the setup's images: JFIF only and no restart intervals, but foreign markers are passed over.
std::optional<JpegFile> JpegParseMarkers(ByteSpan file);

// Into a bitmap of the file's size. False if the scan is damaged or ends early.
bool JpegDecodeScan(const JpegFile& file, Bitmap& bitmap);

}  // namespace gfx
