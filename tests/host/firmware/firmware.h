// The simulated firmware of the host tests. It is running when a test starts: gST, gBS and gRT
// work, with no devices. A test adds those that it needs from the other headers of this folder.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/uefi/pi.h"
#include "platform/uefi/services.h"

namespace sim {

void Start();

// Time stands still unless it is moved: by this, by Stall, or by WaitForEvent, which runs it up to
// the next timer. Timers that fall due fire on the way.
void AdvanceTime(uint64_t microseconds);
uint64_t Now();

// Lets a test act while the code under test waits in a loop of its own.
void After(uint64_t milliseconds, std::function<void()> action);

// Makes calls of a service fail: `count` of them, after `passes` more have succeeded.
struct Fault {
  void Arm(size_t passes, size_t count = 1);
  void Disarm() { Arm(0, 0); }
  bool Strikes();

  size_t calls = 0;
  size_t passes_left = 0;
  size_t failures_left = 0;
};

struct Pool {
  Fault fault;
  size_t blocks = 0;
  size_t bytes = 0;
  size_t peak_bytes = 0;
};
Pool& pool();

size_t OpenEventCount();

// Variables. These pass by the faults and the write log.
struct Variable {
  uint32_t attributes;
  std::vector<uint8_t> value;
};
struct NamedVariable {
  std::u16string name;
  EFI_GUID vendor;
  Variable variable;
};
using VariableStore = std::list<NamedVariable>;
VariableStore& variables();
Variable* FindVariable(const std::u16string& name, const EFI_GUID& vendor);
// Empty when it is absent.
std::vector<uint8_t> VariableValue(const std::u16string& name, const EFI_GUID& vendor);
void PutVariable(const std::u16string& name, const EFI_GUID& vendor, std::vector<uint8_t> value,
                 uint32_t attributes = 7);

// Every value by name and vendor, to compare the store before and after something.
using VariableKey = std::pair<std::u16string, std::string>;  // The vendor's 16 bytes.
struct VariableSnapshot : std::map<VariableKey, std::vector<uint8_t>> {
  // Empty when the variable is absent.
  std::vector<uint8_t> ValueOf(const VariableKey& key) const;
};
VariableSnapshot SnapshotVariables();

struct StatusCode {
  uint32_t type;
  uint32_t value;
};

// What the firmware was asked to do, and the state that tests may set.
struct State {
  Fault set_variable_fault;
  std::vector<std::u16string> write_protected;  // Names whose SetVariable is refused.
  std::vector<std::u16string> variable_writes;
  std::vector<EFI_RESET_TYPE> resets;  // ResetSystem returns here.
  std::vector<StatusCode> status_codes;
  std::string debug_log;  // Also printed when VORN_DEBUG is set.
  EFI_TIME time = {.Year = 2026, .Month = 3, .Day = 5, .Hour = 14, .Minute = 7, .Second = 33};
  EFI_TIME wakeup_time = {};
  bool wakeup_enabled = false;
};
State& state();

// Replaces the hand-off list. Each block is a type and a body.
void SetHobs(EFI_BOOT_MODE mode,
             const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& blocks = {});

// Behind platform/hardware.h. What was never written reads as all ones; CPUID and MSRs as 0.
struct Hardware {
  struct Write {
    uint64_t address;  // Or the port.
    uint32_t value;
    friend bool operator==(const Write&, const Write&) = default;
  };
  void Poke(uint64_t address, uint32_t value, size_t size = 4);

  std::map<uint16_t, uint8_t> ports;
  std::map<uint64_t, uint8_t> memory;
  std::map<uint32_t, uint64_t> msrs;
  std::map<uint32_t, std::vector<uint32_t>> cpuid;  // EAX, EBX, ECX, EDX by leaf.
  std::vector<Write> port_writes;
  std::vector<Write> memory_writes;
  // For index and data registers. Each runs after the write was stored.
  std::function<void(const Write&)> on_port_write;
  std::function<void(const Write&)> on_memory_write;
};
Hardware& hardware();

// A file of the source tree or of the build, as in ReadHostFile(BUILD_FOLDER "generated/x.bin").
std::vector<uint8_t> ReadHostFile(const std::string& path);

}  // namespace sim
