// The texture pre-cache file from the fuzzer's bytes, read by a fresh texture
// manager whose files come from memory (one small Targa file among them).
#include "fuzz/rend/TextureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  orka::test::MemoryFileManager files;
  std::string tga(18, '\0');
  tga[2] = 3, tga[12] = 2, tga[14] = 2, tga[16] = 8;
  files.add("texture/a.tga", tga + "abcd");
  files.add("texturePreCache.dat", std::string(reinterpret_cast<const char*>(data), size));
  auto* manager = new orka::tes2::TextureManager();
  auto* handler = new orka::tes2::TargaHandler();
  manager->addHandler(handler);
  handler->release();
  manager->readPreCache();
  manager->release();
  return 0;
}
