#include <algorithm>
#include <array>
#include <string>

#include "engine/io/IStream.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

namespace {

constexpr size_t c_maxLine = 4095;

// The six face names in device face order; false for a broken file.
bool parse(io::IStream* stream, std::array<std::string, 6>& faces) {
  if (!stream) return false;
  std::string line;
  int lineIndex = 0;
  char c;
  while (lineIndex < 7 && stream->read(&c, 1) == 1) {
    if (c != '\n') {
      // A longer line fails the file instead of overflowing.
      if (line.size() >= c_maxLine) return false;
      line.push_back(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineIndex == 0) {
      if (line != "[CubeMap]") return false;
    } else {
      size_t eq = line.find('=');
      if (eq == std::string::npos) return false;
      size_t start = line.find_first_not_of(' ', eq + 1);
      if (start == std::string::npos) return false;
      faces[lineIndex - 1] = line.substr(start);
    }
    line.clear();
    ++lineIndex;
  }
  return lineIndex == 7;
}

}  // namespace

ITextureDescription* CubeMapHandler::load(io::IStream* stream) {
  std::array<std::string, 6> faces;
  if (!parse(stream, faces) || !gTextureManager) return nullptr;
  ITextureDescription* first = gTextureManager->loadTextureFile(faces[0]);
  if (!first) return nullptr;
  ITextureDescription* cube = TextureDescription::makeCube(first->getFormat(), first->getLevelCount(), first->getWidth());
  first->release();
  return cube;
}

bool CubeMapHandler::loadInto(io::IStream* stream, ITexture* texture) {
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  std::array<std::string, 6> faces;
  if (!cube || !parse(stream, faces) || !gTextureManager) return false;
  for (uint32_t i = 0; i < 6; ++i) {
    ITexture2D* face = cube->getFace(i);
    if (!face || !gTextureManager->loadInto(faces[i], face)) return false;
  }
  return true;
}

}  // namespace orka::tes2
