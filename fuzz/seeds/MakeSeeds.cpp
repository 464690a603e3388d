// Writes the generated seed inputs of the fuzz targets with the project's own
// writers: make_fuzz_seeds OUTDIR makes OUTDIR/<target>/<seed> for each target.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "tests/engine/core/LexiconWriter.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
namespace fs = std::filesystem;

namespace {

fs::path g_out;

void put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_out / target);
  FILE* file = std::fopen((g_out / target / name).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::vector<uint8_t> bytesOf(MemoryStream* stream) {
  return {stream->getBuffer(), stream->getBuffer() + stream->getSize()};
}

void streamSeeds() {
  // The first byte is the fuzz target's read plan, the rest what the writers wrote.
  for (uint8_t plan : {0x00, 0x55, 0xaa, 0xff, 0x1b}) {
    auto* memory = new MemoryStream();
    IStream* stream = memory;
    uint8_t planByte = plan;
    stream->write(&planByte, 1);
    StreamUtil::writeString(stream, "a string");
    StreamUtil::writeInt32(stream, -7);
    StreamUtil::writeString(stream, "");
    StreamUtil::writeFloat(stream, 1.5f);
    StreamUtil::writeByte(stream, 0x7f);
    StreamUtil::writeString(stream, std::string(300, 'x'));
    StreamUtil::writeInt32(stream, 999999);
    put("stream", "plan" + std::to_string(plan), bytesOf(memory));
    memory->release();
  }
}

void lexiconSeeds() {
  using testing::LexiconWriter;
  put("lexicon", "two-languages",
      LexiconWriter::build({{u"Key", u"English", u"German"},
                            {u"hello", u"Hello", u"Hallo"},
                            {u"title", u"Kestal", u"Kestal \u00e4"},
                            {u"greeting", u"Good day", u"Guten Tag"}}));
  put("lexicon", "one-language", LexiconWriter::build({{u"Key", u"french"}, {u"key", u"cl\u00e9"}}));
  put("lexicon", "sizes-short",
      LexiconWriter::build({{u"Key", u"English"}, {u"a", u"text \u4e2d"}}, -1));
  put("lexicon", "empty", LexiconWriter::build({}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
    return 2;
  }
  g_out = argv[1];
  streamSeeds();
  lexiconSeeds();
  return 0;
}
