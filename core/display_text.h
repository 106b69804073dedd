// Small conversions of text on its way to the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Fills a format's four hexadecimal fields (major, minor, build, year) from the platform's version
// text. Nothing when the platform has no such text.
std::optional<std::u16string> FormatFirmwareVersion(const std::u16string& format);
