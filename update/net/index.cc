#include "update/net/index.h"

#include <algorithm>
#include <optional>

#include "platform/debug.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxEntries = 20;
constexpr uint64_t kFirstYear = 2000;
constexpr std::string_view kVersionTag = "<version>";

// Moves the text behind the tag and gives the rest of the tag's line, without the line end.
std::optional<std::string_view> TakeLine(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag);
  if (start == std::string_view::npos) {
    DebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(start + tag.size());
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// The first run of digits behind any of the `fillers`; 0 when there is none.
uint64_t TakeNumber(std::string_view& text, std::string_view fillers = " \t") {
  text.remove_prefix(std::min(text.find_first_not_of(fillers), text.size()));
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
  text.remove_prefix(digits.size());
  return ParseUnsigned(digits).value_or(0);
}

// Day first, as in 28/02/2019.
void GetReleaseDate(std::string_view line, UPDATE_INDEX_ENTRY& entry) {
  entry.Day = static_cast<uint8_t>(TakeNumber(line));
  entry.Month = static_cast<uint8_t>(TakeNumber(line, "/ \t"));
  entry.Year = static_cast<uint8_t>(TakeNumber(line, "/ \t") - kFirstYear);
}

bool GetPath(std::string_view line, UPDATE_INDEX_ENTRY& entry) {
  const char separator = line.find('\\') != std::string_view::npos ? '\\' : '/';
  const size_t first = line.find(separator);
  if (first == std::string_view::npos) {
    DebugPrint("GetPath: can't find symbol\n");
    return false;
  }
  const size_t last = line.rfind(separator);
  entry.ROMPath = line.substr(first, last - first);
  entry.Name = line.substr(last + 1);
  return !entry.Name.empty();
}

// The text ends before the next entry, so an incomplete one cannot borrow its neighbour's path.
std::optional<UPDATE_INDEX_ENTRY> ParseEntry(std::string_view version, std::string_view text) {
  UPDATE_INDEX_ENTRY entry = {.Version = TakeNumber(version)};
  DebugPrint("Version=%04d\n", entry.Version);
  const std::optional<std::string_view> date = TakeLine(text, "<release-date>");
  const std::optional<std::string_view> path = date ? TakeLine(text, "<path>") : std::nullopt;
  if (!path || !GetPath(*path, entry)) return std::nullopt;
  GetReleaseDate(*date, entry);
  return entry;
}

}  // namespace

UpdateIndex AnalyzeIdx(ByteSpan file) {
  std::string_view text = AsciiInField(file);
  UpdateIndex index;
  for (size_t i = 0; i < kMaxEntries; ++i) {
    const std::optional<std::string_view> version = TakeLine(text, kVersionTag);
    if (!version) break;
    std::optional<UPDATE_INDEX_ENTRY> entry =
        ParseEntry(*version, text.substr(0, text.find(kVersionTag)));
    if (entry && (++index.count == 1 || entry->Version > index.newest.Version)) {
      index.newest = std::move(*entry);
      DebugPrint("Now version is :%04d\n", index.newest.Version);
    }
  }
  return index;
}
