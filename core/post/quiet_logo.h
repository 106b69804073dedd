// The quiet-boot logo with its badges and prompt, and the switch to the panel's own resolution.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kLargeScreenPromptFile = Guid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");

struct BOOT_FLOW_ENTRY;

void DrawQuietBootLogo();

// From 3840 pixels across or 2160 down, the prompt is an image: the font would be too small.
bool IsLargeScreen();
void DrawLargeScreenPrompt();
// Draws an image file in the place of the large-screen prompt.
void DrawPromptImage(std::span<const uint8_t> file);
// Draws a text in the place and the colours of the prompt line.
void DrawPromptLine(const char16_t* text);

void SetNativeResolutionFromEdid();

EFI_STATUS DrawOemBadgeLogo(const BOOT_FLOW_ENTRY& row);
