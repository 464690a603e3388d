// TTX texture files from the fuzzer's bytes.
#include "fuzz/rend/TextureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::fuzzManager();
  orka::tes2::TtxHandler handler;
  orka::fuzz::fuzzTextureFile(handler, data, size);
  return 0;
}
