// The board's settings as a text that people read.
#pragma once

#include <string>

// A byte-order mark, the time, and "Prompt [value]" for each setting that is shown; every line ends
// in CR LF. Empty when there is no such setting.
std::u16string BuildSettingsList();
