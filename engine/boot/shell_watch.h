// A UEFI shell expects a text console. These watch for one to start and give it that.
#pragma once

void WatchForShellStart();
void StopShellWatch();
