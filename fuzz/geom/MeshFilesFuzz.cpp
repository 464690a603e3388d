// Mesh files over the fuzzer's bytes: the first byte chooses how the rest is
// read: odd as a skin file, 2 modulo 4 as a ".tm" tree mesh, else as a ".sm"
// standard mesh (collision and portal objects through the class registry, no
// renderer).
#include <cstdint>
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/geom/CollisionModule.h"
#include "engine/geom/Skin.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/io/MemoryStream.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

void installRegistry() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!g_classManager) g_classManager = createClassManager();
  IModule* collision = createCollisionModule();
  g_classManager->registerModule(collision);
  collision->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  orka::fuzz::quietLogs();
  installRegistry();
  auto* stream = new io::MemoryStream();
  stream->write(data + 1, static_cast<uint32_t>(size - 1));
  stream->seek(0, 0);
  if ((data[0] & 3) == 2) {
    auto* tree = new TreeMeshTemplate();
    tree->setFile("fuzz");
    tree->read(static_cast<io::IStream*>(stream));
    tree->release();
  } else if ((data[0] & 1) == 0) {
    auto* mesh = new StandardMeshTemplate();
    mesh->setName("fuzz");
    mesh->setFile("fuzz");
    mesh->read(static_cast<io::IStream*>(stream));
    mesh->bindShaders();
    mesh->release();
  } else {
    bool ok = false;
    Skin skin("fuzz.skn", ok, stream);
  }
  stream->release();
  return 0;
}
