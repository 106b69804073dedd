// Every direct hardware access of the driver. Host tests link a simulation in its place.
#pragma once

#include <cstdint>

#include "generated/settings.h"

namespace hw {

uint8_t In8(uint16_t port);
void Out8(uint16_t port, uint8_t value);

uint8_t Read8(uint64_t address);
uint16_t Read16(uint64_t address);
uint32_t Read32(uint64_t address);
void Write8(uint64_t address, uint8_t value);
void Write16(uint64_t address, uint16_t value);
void Write32(uint64_t address, uint32_t value);

// Where a PCI configuration register lies in the memory-mapped window.
constexpr uint64_t PciAddress(uint8_t bus, uint8_t device, uint8_t function, uint16_t offset) {
  return settings::kPciConfigWindow + (uint64_t{bus} << 20 | (device & 0x1Fu) << 15 |
                                       (function & 0x7u) << 12 | (offset & 0xFFFu));
}

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};
CpuidResult Cpuid(uint32_t leaf);

uint64_t ReadTimeStampCounter();

// Stops the processor for good.
[[noreturn]] void Halt();

}  // namespace hw
