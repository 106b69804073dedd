// Keys for a modal loop. They come one at a time, since a popup drops those that are queued.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/key_code.h"

// In a text of keys, a character of the private-use area stands for a scan code.
inline constexpr char16_t kScanCodes = 0xE000;
#define UP u"\uE001"
#define DOWN u"\uE002"
#define RIGHT u"\uE003"
#define LEFT u"\uE004"
#define HOME u"\uE005"
#define END u"\uE006"
#define PAGE_UP u"\uE009"
#define PAGE_DOWN u"\uE00A"
#define F1 u"\uE00B"
#define F5 u"\uE00F"
#define ESC u"\uE017"

inline KEY_RECORD KeyOf(char16_t key) {
  if (key < kScanCodes) return {.character = key};
  return {.scan_code = static_cast<uint16_t>(key - kScanCodes)};
}

class Typist {
 public:
  void WillType(std::u16string_view keys) {
    constexpr uint64_t kPaceMilliseconds = 250;
    screens_.clear();
    left_ = keys.size();
    for (size_t i = 0; i < keys.size(); ++i) {
      sim::After((i + 1) * kPaceMilliseconds, [this, key = KeyOf(keys[i])] {
        screens_.push_back(sim::console().Text());
        sim::keyboard().Press(key.scan_code, key.character);
        --left_;
      });
    }
    sim::After((keys.size() + 100) * kPaceMilliseconds, [this, round = ++round_] {
      if (round != round_) return;
      ADD_FAILURE() << "still waiting for keys:\n" << sim::console().Text();
      std::abort();
    });
  }

  bool done() const { return left_ == 0; }
  // What the screen showed just before the last key.
  const std::string& last_screen() const { return screens_.back(); }

 private:
  std::vector<std::string> screens_;
  size_t left_ = 0;
  size_t round_ = 0;
};
