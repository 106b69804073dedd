// Downloads two files with the update client and logs how long each took, for the benchmark.

#include "generated/settings.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "tests/bench/guest_clock.h"
#include "update/net/connection.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  constexpr int kRounds = 3;
  // This takes at least 40 ms, for 20 stalls of 2 ms, and is done before anything is timed.
  const GuestClock clock;
  NetworkConnection connection;
  EFI_STATUS status = connection.ConnectNetwork({ConnectionType::kDhcp}, settings::kUpdateServer);
  for (int round = 0; round < kRounds; ++round) {
    for (const char* path : {"/small", "/large"}) {
      // This leaves only the inner loop, but the status stays an error, so the later rounds stop
      // here as well. A failed connection thus downloads nothing.
      if (EFI_ERROR(status)) break;
      const uint8_t* data = nullptr;
      size_t size = 0;
      const uint64_t start = hw::ReadTimeStampCounter();
      status =
          DownloadInterface.Download_File(&DownloadInterface, settings::kUpdateServer, path,
                                          /*unzip=*/false, /*copy_to_usb=*/false, &data, &size);
      DebugPrint("Downloaded %d bytes in %d us\n", size,
                 clock.Microseconds(hw::ReadTimeStampCounter() - start));
    }
  }
  // The status is that of the connection or the download that failed, or else of the last
  // download.
  DebugPrint("Downloads ended: %r\n", status);
  return status;
}
