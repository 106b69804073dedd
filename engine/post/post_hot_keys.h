// The keys of the power-on screen. They only leave requests, on which the boot flow acts.
#pragma once

#include "core/upcalls.h"
#include "engine/post/boot_flow_table.h"
#include "platform/firmware.h"
#include "platform/protocols/key_code.h"

// PollPostHotKeys, StartHotKeyPoll and StopHotKeyTimer are declared among the upward calls.

void StopHotKeyPoll();

// A timer that board code may arm. StopHotKeyTimer ends it before setup or a boot.
inline Event PendingTimerEvent;

// Board code: gives the boot flow's callback for a key that it wants, else null.
using OemKeyChecker = BootFlowCallback (*)(const KEY_RECORD& key);
void AddOemKeyChecker(OemKeyChecker checker);
bool FindOemHotKeyAction(const KEY_RECORD& key);
