#include "platform/sys/DisplayMode.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/KeyStore.h"

namespace orka::platform {

namespace {

struct Reader {
  const uint8_t* p;
  uint16_t u16() {
    uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
  }
  uint32_t u32() {
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    p += 4;
    return v;
  }
  template <class T, size_t N>
  void bytes(std::array<T, N>& out) {
    static_assert(sizeof(T) == 1);
    std::memcpy(out.data(), p, N);
    p += N;
  }
};

struct Writer {
  uint8_t* p;
  void u16(uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p += 2;
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    p += 4;
  }
  template <class T, size_t N>
  void bytes(const std::array<T, N>& in) {
    static_assert(sizeof(T) == 1);
    std::memcpy(p, in.data(), N);
    p += N;
  }
};

const char* const c_valueNames[] = {"bitsPerPixel", "width", "height", "displayFlags", "frequency"};

uint32_t* storedFields(DisplayModeRecord& r, int i) {
  uint32_t* fields[] = {&r.bitsPerPixel, &r.width, &r.height, &r.displayFlags, &r.frequency};
  return fields[i];
}

}  // namespace

void writeDisplayModeRecord(const DisplayModeRecord& r, uint8_t (&out)[c_displayModeRecordSize]) {
  Writer w{out};
  w.bytes(r.deviceName);
  w.u16(r.recordVersion);
  w.u16(r.driverVersion);
  w.u16(r.size);
  w.u16(r.driverExtra);
  w.u32(r.fields);
  w.bytes(r.devicePart);
  w.u16(static_cast<uint16_t>(r.color));
  w.u16(static_cast<uint16_t>(r.duplex));
  w.u16(static_cast<uint16_t>(r.yResolution));
  w.u16(static_cast<uint16_t>(r.ttOption));
  w.u16(static_cast<uint16_t>(r.collate));
  w.bytes(r.formName);
  w.u16(r.logPixels);
  w.u32(r.bitsPerPixel);
  w.u32(r.width);
  w.u32(r.height);
  w.u32(r.displayFlags);
  w.u32(r.frequency);
  for (uint32_t v : r.tail) w.u32(v);
}

bool readDisplayModeRecord(const uint8_t* data, size_t size, DisplayModeRecord& record) {
  if (!data || size < c_displayModeRecordSize) return false;
  DisplayModeRecord r;
  Reader in{data};
  in.bytes(r.deviceName);
  r.recordVersion = in.u16();
  r.driverVersion = in.u16();
  r.size = in.u16();
  r.driverExtra = in.u16();
  r.fields = in.u32();
  in.bytes(r.devicePart);
  r.color = static_cast<int16_t>(in.u16());
  r.duplex = static_cast<int16_t>(in.u16());
  r.yResolution = static_cast<int16_t>(in.u16());
  r.ttOption = static_cast<int16_t>(in.u16());
  r.collate = static_cast<int16_t>(in.u16());
  in.bytes(r.formName);
  r.logPixels = in.u16();
  r.bitsPerPixel = in.u32();
  r.width = in.u32();
  r.height = in.u32();
  r.displayFlags = in.u32();
  r.frequency = in.u32();
  for (uint32_t& v : r.tail) v = in.u32();
  record = r;
  return true;
}

bool storeDisplayModeWithoutSwitching(const DisplayModeRecord& record) {
  if (record.width == 0 || record.height == 0) return false;
  KeyStore store;
  DisplayModeRecord copy = record;
  for (int i = 0; i < 5; ++i)
    if (!store.setValue(c_displayModeKey, c_valueNames[i], std::to_string(*storedFields(copy, i)))) return false;
  return true;
}

bool readStoredDisplayMode(DisplayModeRecord& record) {
  KeyStore store;
  DisplayModeRecord r;
  for (int i = 0; i < 5; ++i) {
    std::string text;
    if (!store.getValue(c_displayModeKey, c_valueNames[i], text)) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value > 0xffffffffUL) return false;
    *storedFields(r, i) = static_cast<uint32_t>(value);
  }
  if (r.width == 0 || r.height == 0) return false;
  r.size = static_cast<uint16_t>(c_displayModeRecordSize);
  record = r;
  return true;
}

}  // namespace orka::platform
