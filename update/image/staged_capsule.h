// The update image that the board has put in memory before a start in the flash-update boot mode.
#pragma once

#include "platform/bytes.h"

// Empty when there is none.
ByteSpan FindUpdateCapsule();
