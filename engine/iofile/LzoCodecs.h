#pragma once
// The table of LZO codecs that flat archives compress and decompress their
// 32 KB blocks with. Each row pairs a compressor with its decompressor and the
// compressor's work memory; archives use row 32 (LZO1X-999, LZO1X). Where the
// library has a checked decompressor the row uses it, so a damaged block fails
// instead of writing past its output.
#include <cstdint>
#include <vector>

namespace orka::tes2::io {

using LzoCodecFunction = int (*)(const unsigned char* source, unsigned long sourceLength, unsigned char* target,
                                 unsigned long* targetLength, void* workMemory);

struct LzoCodec {
  const char* name;
  LzoCodecFunction compress;
  LzoCodecFunction decompress;
  uint32_t workMemory;  // bytes the compressor needs on this machine
};

constexpr int c_lzoCodecCount = 37;
constexpr int c_flatArchiveCodec = 32;

const LzoCodec& getLzoCodec(int row);

// Initialises the library; 0 on success. Safe to call more than once.
int initLzo();

// Compresses with a row into `target` (which must hold the worst case,
// lzoWorstCase(length)), using the process's shared work buffer. Returns the
// library's result; `targetLength` receives the compressed size.
int lzoCompress(int row, const unsigned char* source, uint32_t length, unsigned char* target,
                uint32_t& targetLength);

// Decompresses with a row; `targetLength` is the capacity on entry and the
// decoded size on return. Returns the library's result.
int lzoDecompress(int row, const unsigned char* source, uint32_t length, unsigned char* target,
                  uint32_t& targetLength);

// The most bytes a compressor may write for `length` input bytes.
constexpr uint32_t lzoWorstCase(uint32_t length) { return length + length / 16 + 64 + 3; }

}  // namespace orka::tes2::io
