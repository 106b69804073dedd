// Opens the sections that hold other sections. Each gives an empty buffer on failure, which
// includes content of more than `limit` bytes.
#pragma once

#include "platform/pool.h"

Buffer UnpackStandard(ByteSpan packed, size_t limit);
Buffer UnpackLzma(ByteSpan packed, size_t limit);
// By the firmware's decoder for the GUID that the body starts with, if the board's settings name
// it. `body` is the end of `section`.
Buffer UnpackGuided(ByteSpan section, ByteSpan body, size_t limit);
