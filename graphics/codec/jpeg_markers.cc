// The segments of a JPEG file, up to its scan. Each is read within its own length.
#include <algorithm>
#include <numeric>

#include "graphics/codec/jpeg.h"

namespace gfx {
namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kJfifHeader = 0xE0,  // The first of the application and comment markers.
  kMarkerPrefix = 0xFF,
};

enum class ForeignMarkers { kRefuse, kSkip };

constexpr size_t kComponentCount = 3;

// Reads one table's counts and symbols, and gives each symbol its canonical code.
std::optional<JpegHuffmanTable> BuildHuffmanTable(ByteReader& in) {
  using Table = JpegHuffmanTable;
  // Sixteen counts of up to 255 could add up to 4080, but a symbol is one byte, so there are no
  // more than 256 different ones.
  constexpr size_t kMaxSymbols = 256;
  const ByteSpan counts = in.Bytes(Table::kMaxLength);
  Table table = {};
  table.symbols = in.Bytes(std::accumulate(counts.begin(), counts.end(), size_t{0}));
  if (!in.ok() || table.symbols.size() > kMaxSymbols) return std::nullopt;

  int code = 0;
  int index = 0;
  // Codes of one length are consecutive, and doubling moves on to the next length. With two codes
  // of 2 bits and three of 3 bits, the first are 00 and 01; code is then 2, doubles to 4, and the
  // others are 100, 101 and 110. Their index_offset is 2 - 4 = -2, so code 4 finds symbol 2.
  for (uint8_t length = 1; length <= Table::kMaxLength; ++length, code *= 2) {
    table.index_offset[length] = index - code;
    table.code_limit[length] = code + counts[length - 1];
    // Also keeps the fill below inside short_codes: a third code of 1 bit would start at 2 << 7 =
    // 256, just past its end.
    if (table.code_limit[length] > 1 << length) return std::nullopt;  // More codes than there are.
    for (; code < table.code_limit[length]; ++code, ++index) {
      // A short code owns every 8-bit value that begins with it: 100 has 5 spare bits and fills 32
      // entries from 128 on. Longer codes leave length 0 there, which sends Find to its search.
      if (const int spare = Table::kShortLength - length; spare >= 0) {
        std::fill_n(table.short_codes.begin() + (code << spare), 1 << spare,
                    Table::Match{length, table.symbols[index]});
      }
    }
  }
  return table;
}

// Each size that a file claims must be backed by data, before memory is asked for.
bool ScanCanFillFrame(const JpegFile& file) {
  // A block takes at least one bit for its DC code and one for its end-of-block code. A 640 x 480
  // picture has 4800 luminance blocks, so its scan needs at least 1200 bytes. Chrominance is left
  // out, which keeps this a lower bound.
  constexpr size_t kMinBitsPerBlock = 2;
  const size_t blocks = static_cast<size_t>(file.width) * file.height / JpegFile::kBlockSize;
  return blocks * kMinBitsPerBlock <= file.scan.size() * 8;
}

// Collects the segments into file_ and hands it out at the first scan header by which everything
// needed has been read. Tables must therefore come before the scan. The result holds views of the
// input, which must outlive it. The counters and file_ are not reset, so an object serves for one
// Run.
class SegmentWalk {
 public:
  explicit SegmentWalk(ForeignMarkers foreign) : foreign_(foreign) {}

  std::optional<JpegFile> Run(ByteSpan bytes) {
    ByteReader in(bytes);
    if (in.U8() != kMarkerPrefix || in.U8() != kStartOfImage) return std::nullopt;
    while (in.U8() == kMarkerPrefix) {
      uint8_t marker = in.U8();
      // Any number of prefix bytes may pad a marker.
      while (marker == kMarkerPrefix && foreign_ == ForeignMarkers::kSkip) marker = in.U8();
      if (marker >= kFirstRestart && marker <= kLastRestart) continue;  // These have no length.
      if (marker == kEndOfImage) break;
      // The length counts its own two bytes; a smaller one would wrap around in the subtraction
      // below.
      const size_t length = in.BigU16();
      if (length < sizeof(uint16_t)) break;
      ByteReader segment(in.Bytes(length - sizeof(uint16_t)));
      if (!in.ok() || !ReadSegment(marker, segment) || !segment.ok()) break;
      if (marker == kStartOfScan) {
        // Reaches to the end of the file. BitReader finds the real end by stopping at a marker.
        file_.scan = in.Rest();
        if (IsComplete()) return file_;
      }
    }
    return std::nullopt;
  }

 private:
  bool ReadSegment(uint8_t marker, ByteReader& in) {
    constexpr char kJfifName[] = "JFIF";
    switch (marker) {
      case kBaselineFrame:
        return ReadFrame(in) && CheckJpegSampling(in);
      case kHuffmanTables:
        return ReadHuffmanTables(in);
      case kQuantizationTables:
        return ReadQuantTables(in);
      case kRestartInterval:
        file_.restart_interval = in.BigU16();
        return true;
      case kJfifHeader:
        // The name includes its closing zero. The size is tested first so that a shorter segment
        // is passed over instead of failing the read.
        file_.is_jfif |= in.remaining() >= sizeof(kJfifName) &&
                         SameBytes(in.Bytes(sizeof(kJfifName)), BytesOf(kJfifName));
        return true;
      case kStartOfScan:
        return ReadScanHeader(in);
      default:
        // When refusing, this admits 0xE1 to 0xFE. A padding 0xFF also ends up here and is
        // refused.
        return foreign_ == ForeignMarkers::kSkip ||
               (marker > kJfifHeader && marker < kMarkerPrefix);
    }
  }

  bool ReadFrame(ByteReader& in) {
    const uint8_t precision = in.U8();
    file_.height = in.BigU16();
    file_.width = in.BigU16();
    return precision == 8 && in.U8() == kComponentCount &&
           std::min(file_.width, file_.height) > 0 &&
           std::max(file_.width, file_.height) <= Bitmap::kMaxSide;
  }

  // Goes on where ReadFrame has left the reader. The fixed table numbers are what lets JpegFile
  // keep just one set of tables for Y and one for Cb and Cr together.
  bool CheckJpegSampling(ByteReader& in) {
    constexpr uint8_t kOneByOne = 0x11;
    constexpr uint8_t kTwoByTwo = 0x22;
    struct Component {
      uint8_t id;
      uint8_t sampling;
      uint8_t quantization_table;
    };
    const auto [y, cb, cr] = in.Read<std::array<Component, kComponentCount>>();
    file_.luminance_blocks_across = y.sampling == kTwoByTwo ? 2 : 1;
    return (y.sampling == kOneByOne || y.sampling == kTwoByTwo) && cb.sampling == kOneByOne &&
           cr.sampling == kOneByOne && y.quantization_table == 0 && cb.quantization_table == 1 &&
           cr.quantization_table == 1;
  }

  bool ReadQuantTables(ByteReader& in) {
    ++quantization_segments_;
    while (!in.empty()) {
      // The upper half of the byte is the precision. Factors of 16 bits make it at least 0x10,
      // which TablesOf refuses as an id, so a table is always kBlockSize bytes.
      JpegFile::Tables* const tables = TablesOf(in.U8());
      if (tables == nullptr) return false;
      tables->quantization = in.Bytes(JpegFile::kBlockSize);
    }
    return true;
  }

  bool ReadHuffmanTables(ByteReader& in) {
    constexpr int kAcClass = 0x10;
    ++huffman_segments_;
    while (!in.empty()) {
      const uint8_t class_and_id = in.U8();
      // Only the class bit is masked out, so other stray bits make the id too large: 0x11 is AC
      // table 1, but 0x20 stays 32 and is refused.
      JpegFile::Tables* const tables = TablesOf(class_and_id & ~kAcClass);
      if (tables == nullptr) return false;
      auto& table = (class_and_id & kAcClass) != 0 ? tables->ac : tables->dc;
      table = BuildHuffmanTable(in);
      if (!table) return false;
    }
    return true;
  }

  static bool ReadScanHeader(ByteReader& in) {
    constexpr uint8_t kTableSelectors[kComponentCount] = {0x00, 0x11, 0x11};
    return in.U8() == kComponentCount && std::ranges::all_of(kTableSelectors, [&](uint8_t tables) {
             in.Skip(1);  // The component's id.
             return in.U8() == tables;
           });
  }

  JpegFile::Tables* TablesOf(int id) {
    if (id > 1) return nullptr;
    return id == 0 ? &file_.luminance : &file_.chrominance;
  }

  // A nonzero width shows that a frame was read. It need not precede the tables, only the scan.
  bool IsComplete() const {
    const auto has_all = [](const JpegFile::Tables& tables) {
      return !tables.quantization.empty() && tables.dc && tables.ac;
    };
    // The tables of a kind come all in one segment, or one to a segment.
    return quantization_segments_ <= 2 && (huffman_segments_ == 1 || huffman_segments_ == 4) &&
           has_all(file_.luminance) && has_all(file_.chrominance) && file_.width != 0 &&
           ScanCanFillFrame(file_);
  }

  ForeignMarkers foreign_;
  JpegFile file_;
  int quantization_segments_ = 0;
  int huffman_segments_ = 0;
};

}  // namespace

std::optional<JpegFile> ParseJpegMarkers(ByteSpan file) {
  return SegmentWalk(ForeignMarkers::kRefuse).Run(file);
}

std::optional<JpegFile> JpegParseMarkers(ByteSpan file) {
  std::optional<JpegFile> parsed = SegmentWalk(ForeignMarkers::kSkip).Run(file);
  // Tests whether there was a restart segment at all: even an interval of 0 is refused.
  if (parsed && (!parsed->is_jfif || parsed->restart_interval)) parsed.reset();
  return parsed;
}

}  // namespace gfx
