#include "platform/sys/DisplayMode.h"

#include <cstring>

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

}  // namespace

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

bool storeDisplayModeWithoutSwitching(const DisplayModeRecord&) { return true; }

}  // namespace orka::platform
