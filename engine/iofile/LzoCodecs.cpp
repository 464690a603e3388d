#include "engine/iofile/LzoCodecs.h"

#include <lzo/lzo1.h>
#include <lzo/lzo1a.h>
#include <lzo/lzo1b.h>
#include <lzo/lzo1c.h>
#include <lzo/lzo1f.h>
#include <lzo/lzo1x.h>
#include <lzo/lzo1y.h>
#include <lzo/lzo1z.h>
#include <lzo/lzo2a.h>

#include <algorithm>

namespace orka::tes2::io {

namespace {

template <auto F>
int call(const unsigned char* source, unsigned long sourceLength, unsigned char* target, unsigned long* targetLength,
         void* workMemory) {
  lzo_uint out = *targetLength;
  int result = F(source, static_cast<lzo_uint>(sourceLength), target, &out, workMemory);
  *targetLength = out;
  return result;
}

// The work memory of a row: what the table asks, or more where this machine's
// wider dictionary entries need it.
constexpr uint32_t memory(uint32_t listed, uint32_t needed) { return listed > needed ? listed : needed; }

#define ORKA_LZO_ROW(name, compressor, decompressor, listed, needed) \
  { name, &call<compressor>, &call<decompressor>, memory(listed, static_cast<uint32_t>(needed)) }

const LzoCodec s_codecs[c_lzoCodecCount] = {
    // lzo1 and lzo1a have no checked decompressor.
    ORKA_LZO_ROW("lzo1", lzo1_compress, lzo1_decompress, 32768, LZO1_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1-99", lzo1_99_compress, lzo1_decompress, 262144, LZO1_99_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1a", lzo1a_compress, lzo1a_decompress, 32768, LZO1A_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1a-99", lzo1a_99_compress, lzo1a_decompress, 262144, LZO1A_99_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-1", lzo1b_1_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-2", lzo1b_2_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-3", lzo1b_3_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-4", lzo1b_4_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-5", lzo1b_5_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-6", lzo1b_6_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-7", lzo1b_7_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-8", lzo1b_8_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-9", lzo1b_9_compress, lzo1b_decompress_safe, 65536, LZO1B_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-99", lzo1b_99_compress, lzo1b_decompress_safe, 262144, LZO1B_99_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1b-999", lzo1b_999_compress, lzo1b_decompress_safe, 786432, LZO1B_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-1", lzo1c_1_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-2", lzo1c_2_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-3", lzo1c_3_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-4", lzo1c_4_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-5", lzo1c_5_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-6", lzo1c_6_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-7", lzo1c_7_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-8", lzo1c_8_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-9", lzo1c_9_compress, lzo1c_decompress_safe, 65536, LZO1C_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-99", lzo1c_99_compress, lzo1c_decompress_safe, 262144, LZO1C_99_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1c-999", lzo1c_999_compress, lzo1c_decompress_safe, 163840, LZO1C_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1f-1", lzo1f_1_compress, lzo1f_decompress_safe, 65536, LZO1F_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1f-999", lzo1f_999_compress, lzo1f_decompress_safe, 163840, LZO1F_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1x-1", lzo1x_1_compress, lzo1x_decompress_safe, 65536, LZO1X_1_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1x-1-11", lzo1x_1_11_compress, lzo1x_decompress_safe, 8192, LZO1X_1_11_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1x-1-12", lzo1x_1_12_compress, lzo1x_decompress_safe, 16384, LZO1X_1_12_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1x-1-15", lzo1x_1_15_compress, lzo1x_decompress_safe, 131072, LZO1X_1_15_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1x-999", lzo1x_999_compress, lzo1x_decompress_safe, 458752, LZO1X_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1y-1", lzo1y_1_compress, lzo1y_decompress_safe, 65536, LZO1Y_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1y-999", lzo1y_999_compress, lzo1y_decompress_safe, 458752, LZO1Y_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo1z-999", lzo1z_999_compress, lzo1z_decompress_safe, 458752, LZO1Z_999_MEM_COMPRESS),
    ORKA_LZO_ROW("lzo2a-999", lzo2a_999_compress, lzo2a_decompress_safe, 262144, LZO2A_999_MEM_COMPRESS),
};

#undef ORKA_LZO_ROW

// The work buffer shared by the whole process; freed at exit.
std::vector<unsigned char>& workBuffer() {
  static std::vector<unsigned char> buffer;
  return buffer;
}

}  // namespace

const LzoCodec& getLzoCodec(int row) { return s_codecs[std::clamp(row, 0, c_lzoCodecCount - 1)]; }

int initLzo() { return lzo_init(); }

int lzoCompress(int row, const unsigned char* source, uint32_t length, unsigned char* target,
                uint32_t& targetLength) {
  const LzoCodec& codec = getLzoCodec(row);
  std::vector<unsigned char>& work = workBuffer();
  if (work.size() < codec.workMemory) work.resize(codec.workMemory + 3);
  unsigned long out = lzoWorstCase(length);
  int result = codec.compress(source, length, target, &out, work.data());
  targetLength = static_cast<uint32_t>(out);
  return result;
}

int lzoDecompress(int row, const unsigned char* source, uint32_t length, unsigned char* target,
                  uint32_t& targetLength) {
  unsigned long out = targetLength;
  int result = getLzoCodec(row).decompress(source, length, target, &out, nullptr);
  targetLength = static_cast<uint32_t>(out);
  return result;
}

}  // namespace orka::tes2::io
