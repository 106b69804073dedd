/*
 * Saves the picture before the screen is cleared, and later sets the remembered resolution before
 * that picture is put back.
 */
#include "app/session/screen_handover.h"

#include "app/session/pointer_device.h"
#include "toolkit/render/screen_buffer.h"

ScreenHandover::ScreenHandover() : resolution_(GetGraphicsResolution()) {
  GetScreenBuffer().SaveScreen();
  ReleasePointer();
  ClearGraphicsScreen();
}

ScreenHandover::~ScreenHandover() {
  ReclaimPointer();
  SetClosestGraphicsMode(resolution_);
  GetScreenBuffer().RestoreScreen();
}
