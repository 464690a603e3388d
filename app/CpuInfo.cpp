#include "app/CpuInfo.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/io/IoClock.h"
#include "platform/sys/Cpuid.h"

namespace orka::ks {

namespace {

CpuInfo g_cpu;

void readSignature(CpuInfo& cpu, bool withExtendedFamily) {
  uint32_t a = platform::cpuidA(1);
  cpu.type = (a >> 12) & 0x3;
  cpu.family = (a >> 8) & 0xf;
  cpu.model = (a >> 4) & 0xf;
  if (withExtendedFamily) cpu.extendedFamily = (a >> 20) & 0xff;
}

}  // namespace

const CpuInfo& cpuInfo() { return g_cpu; }

const char* cpuNameFor(uint32_t type, uint32_t family, uint32_t model, uint32_t extendedFamily) {
  switch (family) {
    case 4:
      if (model == 4) return "486(TM) SL";
      if (model == 7) return "Write-Back Enhanced DX2(TM)";
      if (model == 8) return "DX4(TM)";
      break;
    case 5:
      if (model == 1 || model == 2 || model == 4) return "Pentium(R)";
      if (model == 3) return type == 1 ? "Pentium(R) OverDrive(R)" : "Pentium(R)";
      break;
    case 6:
      if (model == 1) return "Pentium(R) Pro";
      if (model == 3 || model == 5) return "Pentium(R) II";
      if (model == 6) return "Celeron(TM)";
      if (model == 7 || model == 8) return "Pentium(R) III";
      if (model == 10) return "Pentium(R) III Xeon";
      break;
    case 15:
      if ((model == 0 || model == 2) && extendedFamily == 0) return "Pentium(R) 4";
      break;
    default:
      break;
  }
  return "Unknown processor";
}

const char* getCpuName() {
  return cpuNameFor(g_cpu.type, g_cpu.family, g_cpu.model, g_cpu.extendedFamily);
}

uint32_t roundCpuSpeed(uint32_t mhz) {
  static constexpr uint32_t steps[] = {0, 20, 33, 50, 60, 66, 80, 90, 100};
  uint32_t r = mhz % 100;
  size_t upper = 1;
  while (steps[upper] <= r) ++upper;  // r < 100, so the last step ends the walk
  uint32_t above = steps[upper], below = steps[upper - 1];
  uint32_t step = (above - r <= r - below) ? above : below;
  return mhz - r + step;
}

bool detectCpu() {
  if (g_cpu.detected) return true;
  CpuInfo cpu;
  cpu.detected = true;
  uint64_t startStamp = platform::readTimeStamp();
  uint32_t startMs = platform::millisecondClock();

  platform::cpuidVendor(0, cpu.vendor);
  if (std::memcmp(cpu.vendor, "GenuineIntel", 12) == 0) {
    cpu.features = platform::cpuidD(1);
    readSignature(cpu, true);
    std::strncpy(cpu.name, cpuNameFor(cpu.type, cpu.family, cpu.model, cpu.extendedFamily),
                 sizeof cpu.name - 1);
  } else if (std::memcmp(cpu.vendor, "AuthenticAMD", 12) == 0) {
    if (platform::cpuidA(0x80000000) != 0) {
      cpu.features = platform::cpuidD(0x80000001);
      for (uint32_t i = 0; i < 3; ++i) platform::cpuidBrand(0x80000002 + i, cpu.name + 16 * i);
    } else {
      cpu.features = platform::cpuidD(1);
    }
    readSignature(cpu, false);
  }

  uint32_t elapsed = 0;
  while ((elapsed = platform::millisecondClock() - startMs) < 500) {
  }
  uint64_t ticks = platform::readTimeStamp() - startStamp;
  cpu.mhz = roundCpuSpeed(static_cast<uint32_t>(ticks / (static_cast<uint64_t>(elapsed) * 1000)));
  g_cpu = cpu;
  return true;
}

double getHighResolutionTime() { return tes2::io::getSystemTime(); }

void sleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace orka::ks
