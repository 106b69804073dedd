// The entry point of every image: the service tables, then the constructors, then DriverMain.

#include <cstdlib>

#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/uefi/image.h"

using Procedure = void (*)();

// The linker's list: a marker, the constructors in reverse order, and a null.
extern "C" Procedure __CTOR_LIST__[];

namespace {

struct Destructor {
  Procedure run;
  Destructor* earlier;
};
Destructor* newest_destructor;

void RunConstructors() {
  size_t last = 0;
  while (__CTOR_LIST__[last + 1]) ++last;
  for (; last > 0; --last) __CTOR_LIST__[last]();
}

void RunDestructors() {
  while (const std::unique_ptr<Destructor> destructor{newest_destructor}) {
    newest_destructor = destructor->earlier;
    destructor->run();
  }
}

}  // namespace

extern "C" int atexit(Procedure run) {
  newest_destructor = new Destructor{run, newest_destructor};
  return 0;
}

extern "C" EFI_STATUS ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  gImageHandle = image;
  gST = system_table;
  gBS = system_table->BootServices;
  gRT = system_table->RuntimeServices;
  RunConstructors();

  // What a fault's address has to be read against.
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  DebugPrint("Image of %d bytes at %p\n", loaded->ImageSize, loaded->ImageBase);

  const EFI_STATUS status = DriverMain(image);
  const bool will_be_unloaded = EFI_ERROR(status) || loaded->ImageCodeType == EfiLoaderCode;
  if (will_be_unloaded) RunDestructors();
  return status;
}
