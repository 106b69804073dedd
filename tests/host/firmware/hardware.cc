#include "platform/hardware.h"

#include <cstdio>
#include <cstdlib>

#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/internal.h"

sim::Hardware& sim::hardware() { return Immortal<Hardware>(); }

void sim::Hardware::Poke(uint64_t address, uint32_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) memory[address + i] = static_cast<uint8_t>(value >> 8 * i);
}

namespace hw {
namespace {

using sim::hardware;

constexpr uint64_t kCyclesPerMicrosecond = 3000;

void Store(uint64_t address, uint32_t value, size_t size) {
  hardware().Poke(address, value, size);
  hardware().memory_writes.push_back({address, value});
  if (hardware().on_memory_write) hardware().on_memory_write({address, value});
}

}  // namespace

uint8_t In8(uint16_t port) { return hardware().ports.try_emplace(port, 0xFF).first->second; }

void Out8(uint16_t port, uint8_t value) {
  hardware().ports[port] = value;
  hardware().port_writes.push_back({port, value});
  if (hardware().on_port_write) hardware().on_port_write({port, value});
}

uint8_t Read8(uint64_t address) {
  return hardware().memory.try_emplace(address, 0xFF).first->second;
}
uint16_t Read16(uint64_t address) { return Read8(address) | Read8(address + 1) << 8; }
uint32_t Read32(uint64_t address) { return Read16(address) | uint32_t{Read16(address + 2)} << 16; }
void Write8(uint64_t address, uint8_t value) { Store(address, value, sizeof value); }
void Write16(uint64_t address, uint16_t value) { Store(address, value, sizeof value); }
void Write32(uint64_t address, uint32_t value) { Store(address, value, sizeof value); }

uint64_t ReadMsr(uint32_t index) { return hardware().msrs[index]; }
void WriteMsr(uint32_t index, uint64_t value) { hardware().msrs[index] = value; }

CpuidResult Cpuid(uint32_t leaf) {
  std::vector<uint32_t> registers = hardware().cpuid[leaf];
  registers.resize(4);
  return {registers[0], registers[1], registers[2], registers[3]};
}

uint64_t ReadTimeStampCounter() { return sim::Now() * kCyclesPerMicrosecond; }

void Halt() {
  std::fprintf(stderr, "%sThe processor was halted.\n", sim::state().debug_log.c_str());
  std::abort();
}

}  // namespace hw
