// The typefaces of a run, keyed by the GUID of their font file. The first is the default.
#pragma once

#include <optional>

#include "graphics/text.h"
#include "platform/pool.h"
#include "platform/uefi/base.h"

// Takes a TrueType file over. False when it is none.
bool AddUiFont(const EFI_GUID& key, Buffer file);
// The font of that key, else the default. Without any it is null, which gfx takes as its own font.
const gfx::Typeface* FindUiTypeface(const std::optional<EFI_GUID>& key = std::nullopt);
void ReleaseUiFonts();
