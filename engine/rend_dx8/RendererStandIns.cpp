#include "engine/rend_dx8/RendererStandIns.h"

#include "engine/rend/IRenderer.h"

namespace orka::tes2 {

namespace {

class StandInProgramCache final : public IShaderProgramCache {
 public:
  IShaderProgram* createVertexShader(const std::string&, const std::vector<VertexFormat>&) override { return nullptr; }
  IShaderProgram* createPixelShader(const std::string&) override { return nullptr; }
};

}  // namespace

std::unique_ptr<IShaderProgramCache> makeStandInProgramCache() { return std::make_unique<StandInProgramCache>(); }

}  // namespace orka::tes2
