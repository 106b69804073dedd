// What a fuzz target defines, and its helpers. It runs on the simulated firmware, whose variables
// are put back after each input to what they were after SetUp.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/bytes.h"

namespace fuzz {

using Bytes = std::vector<uint8_t>;

void Run(ByteSpan input);
// These two are optional. The seeds that are ordinary files come from seeds.py.
void SetUp();
std::vector<Bytes> Seeds();

// An input may have several parts, with a mark between them. Each part is a heap block of its own,
// so that a read past its end is seen. Empty ones are added until there are `at_least`.
std::vector<Bytes> Split(ByteSpan input, size_t at_least = 1);
Bytes Join(std::initializer_list<ByteSpan> parts);

// Reads every byte, for the sanitizer to see.
void Touch(ByteSpan bytes);

// For what must hold whatever the input.
void Require(bool condition, const char* what);

}  // namespace fuzz
