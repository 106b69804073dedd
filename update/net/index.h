// The update server's index: for each image a <version>, a <release-date> and a <path> line.
#pragma once

#include "platform/bytes.h"

struct UPDATE_INDEX_ENTRY {
  // What an index without entries yields: older than any firmware.
  static constexpr uint64_t kNoVersion = 315;

  std::string Name;
  uint64_t Version = kNoVersion;
  uint16_t Year = 0;  // Since 2000
  uint8_t Month = 0;
  uint8_t Day = 0;
  std::string ROMPath;  // Without the last separator
};

struct UpdateIndex {
  UPDATE_INDEX_ENTRY newest;  // Of equal versions, the first.
  size_t count = 0;           // Of complete entries
};

UpdateIndex AnalyzeIdx(ByteSpan file);
