#include "platform/hardware.h"

#include <cpuid.h>

namespace hw {
namespace {

template <typename T>
volatile T& Register(uint64_t address) {
  return *reinterpret_cast<volatile T*>(address);
}

}  // namespace

uint8_t In8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void Out8(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

uint8_t Read8(uint64_t address) { return Register<uint8_t>(address); }
uint16_t Read16(uint64_t address) { return Register<uint16_t>(address); }
uint32_t Read32(uint64_t address) { return Register<uint32_t>(address); }
void Write8(uint64_t address, uint8_t value) { Register<uint8_t>(address) = value; }
void Write16(uint64_t address, uint16_t value) { Register<uint16_t>(address) = value; }
void Write32(uint64_t address, uint32_t value) { Register<uint32_t>(address) = value; }

uint64_t ReadMsr(uint32_t index) {
  uint32_t low, high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

CpuidResult Cpuid(uint32_t leaf) {
  CpuidResult result;
  __cpuid_count(leaf, 0, result.eax, result.ebx, result.ecx, result.edx);
  return result;
}

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }

void Halt() {
  for (;;) asm volatile("cli; hlt");
}

}  // namespace hw
