// Cube-map description files from the fuzzer's bytes; the faces they name
// come from a memory file manager that holds one small Targa file.
#include "fuzz/rend/TextureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orka::test::MemoryFileManager* files = [] {
    auto* f = new orka::test::MemoryFileManager();
    std::string tga(18, '\0');
    tga[2] = 3, tga[12] = 2, tga[14] = 2, tga[16] = 8;
    f->add("face.tga", tga + "abcd");
    return f;
  }();
  (void)files;
  orka::fuzz::fuzzManager();
  orka::tes2::CubeMapHandler handler;
  orka::tes2::io::MemoryStream* stream = orka::fuzz::streamOf(data, size);
  if (orka::tes2::ITextureDescription* d = handler.load(stream)) d->release();
  stream->release();
  return 0;
}
