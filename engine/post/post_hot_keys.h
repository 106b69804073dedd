// The keys of the power-on screen. They only leave requests, on which the boot flow acts.
#pragma once

#include "core/post/post_services.h"
#include "engine/post/boot_flow_table.h"
#include "platform/firmware.h"
#include "platform/protocols/key_code.h"

// The default of HOOK_POST_HOT_KEYS. Returns the status of the last key read.
EFI_STATUS PollPostHotKeys();
// Polls now and then every 500 ms, until it is stopped. Once stopped, it stays so.
void StartHotKeyPoll();
void StopHotKeyPoll();

// Board code: gives the boot flow's callback for a key that it wants, else null.
using OemKeyChecker = BootFlowCallback (*)(const KEY_RECORD& key);
void AddOemKeyChecker(OemKeyChecker checker);
bool FindOemHotKeyAction(const KEY_RECORD& key);
