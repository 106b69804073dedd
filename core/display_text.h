// Small conversions of text on its way to the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text without its colour sequences (ESC [ ... m), real or spelled out as "\x1b[".
std::u16string StripColorEscapes(std::u16string_view text);

// Fills a format's four hexadecimal fields (major, minor, build, year) from the platform's version
// text. Nothing when the platform has no such text.
std::optional<std::u16string> FormatFirmwareVersion(const std::u16string& format);
