// 10,000 small indexed batches a frame on the OpenGL device, a texture-factor
// change before each: through IRenderer and the render-state cache, and the
// same batches as raw GL calls in the same context. Prints both rates and
// their ratio. Needs a display (run it under xvfb-run).
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/GLD3D8.h"

namespace {

using namespace orka::tes2;
using namespace orka::d3d8;

constexpr int c_batches = 10000;
constexpr int c_quads = 100;  // distinct quads in the buffers; batch i draws quad i % 100
constexpr VertexFormat c_format = VFTransformed | VFDiffuse;

struct Vertex {
  float x, y, z, rhw;
  uint32_t colour;
};

uint32_t factorOf(int i) { return 0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8; }

struct Setup {
  Setup() {
    control = installGLDirect3D();
    if (!control) return;
    renderer = new PCDX8Renderer();
    if (!renderer->init(DisplayMode{640, 480, 32, 0, 1}, nullptr)) {
      std::fprintf(stderr, "no device\n");
      return;
    }
    RenderStateCache::init();
    RenderStateCache::setLightingEnable(false);
    RenderStateCache::setCullMode(D3DCULL_NONE);
    RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
    rend::setTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_DIFFUSE);
    for (int q = 0; q < c_quads; ++q) {
      const float x = static_cast<float>((q % 10) * 60), y = static_cast<float>((q / 10) * 45);
      for (const auto& [dx, dy] : {std::pair{0, 0}, {8, 0}, {0, 8}, {8, 8}}) {
        vertices.push_back(Vertex{x + dx, y + dy, 0.5f, 1.0f, 0xFFFFFFFFu});
      }
      for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + i));
    }
    renderer->beginBlockCluster("Batches", static_cast<uint32_t>(vertices.size() * sizeof(Vertex)),
                                static_cast<uint32_t>(indices.size() * 2), "");
    vertexBlock = renderer->createVertexBlock(BUStatic, c_format, static_cast<uint32_t>(vertices.size()));
    indexBlock = renderer->createIndexBlock(BUStatic, false, static_cast<uint32_t>(indices.size()));
    renderer->endBlockCluster();
    if (!vertexBlock || !indexBlock) return;
    vertexBlock->write(vertices.data(), 0, static_cast<uint32_t>(vertices.size() * sizeof(Vertex)));
    indexBlock->write(indices.data(), 0, static_cast<uint32_t>(indices.size() * 2));
    makeRawObjects();
    ready = true;
  }
  ~Setup() {
    if (vertexBlock) vertexBlock->release();
    if (indexBlock) indexBlock->release();
    if (program) {
      glDeleteProgram(program);
      glDeleteBuffers(2, buffers);
      glDeleteVertexArrays(1, &vao);
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &target);
    }
    if (renderer) renderer->release();
    setDirect3DBackend(nullptr);
  }

  // The baseline: one program, one vertex array, the same buffers, its own 640x480 target.
  void makeRawObjects() {
    const char* vs =
        "#version 330 core\n"
        "layout(location = 0) in vec4 p;\n"
        "layout(location = 5) in vec4 c;\n"
        "out vec4 colour;\n"
        "void main() { gl_Position = vec4((p.xy + 0.5) / vec2(320.0, 240.0) - 1.0, p.z, 1.0); colour = c; }\n";
    const char* fs =
        "#version 330 core\n"
        "in vec4 colour;\n"
        "uniform vec4 factor;\n"
        "out vec4 o;\n"
        "void main() { o = colour * factor; }\n";
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &vs, nullptr);
    glShaderSource(shaders[1], 1, &fs, nullptr);
    program = glCreateProgram();
    for (GLuint s : shaders) {
      glCompileShader(s);
      glAttachShader(program, s);
    }
    glLinkProgram(program);
    for (GLuint s : shaders) glDeleteShader(s);
    factor = glGetUniformLocation(program, "factor");
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(5, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(5);
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 640, 480, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  }

  std::shared_ptr<GLControl> control;
  PCDX8Renderer* renderer = nullptr;
  IVertexBlock* vertexBlock = nullptr;
  IIndexBlock* indexBlock = nullptr;
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  GLuint program = 0, vao = 0, buffers[2] = {}, fbo = 0, target = 0;
  GLint factor = -1;
  bool ready = false;
};

Setup& setup() {
  static Setup s;
  return s;
}

void rendererFrame(Setup& s) {
  s.renderer->clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  s.renderer->beginScene();
  s.renderer->setVertexBlock(s.vertexBlock, 0);
  s.renderer->setIndexBlock(s.indexBlock, 0);
  for (int i = 0; i < c_batches; ++i) {
    RenderStateCache::setTextureFactor(Color32{factorOf(i)});
    s.renderer->drawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>((i % c_quads) * 6), 2);
  }
  s.renderer->endScene();
  glFinish();
}

void rawFrame(Setup& s) {
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glViewport(0, 0, 640, 480);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(s.program);
  glBindVertexArray(s.vao);
  for (int i = 0; i < c_batches; ++i) {
    const uint32_t f = factorOf(i);
    glUniform4f(s.factor, ((f >> 16) & 255) / 255.0f, ((f >> 8) & 255) / 255.0f, (f & 255) / 255.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>((i % c_quads) * 12)));
  }
  glFinish();
}

Setup& warmSetup() {
  Setup& s = setup();
  static bool warm = false;
  if (s.ready && !warm) {
    // The driver compiles its shader variants on the first draws: keep that out of the timings.
    rendererFrame(s);
    rawFrame(s);
    warm = true;
  }
  return s;
}

void BM_RendererBatches(benchmark::State& state) {
  Setup& s = warmSetup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  for (auto _ : state) rendererFrame(s);
  state.SetItemsProcessed(int64_t(state.iterations()) * c_batches);
}
BENCHMARK(BM_RendererBatches)->Unit(benchmark::kMillisecond);

void BM_RawGLBatches(benchmark::State& state) {
  Setup& s = warmSetup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  for (auto _ : state) rawFrame(s);
  state.SetItemsProcessed(int64_t(state.iterations()) * c_batches);
}
BENCHMARK(BM_RawGLBatches)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_RendererBatches", "IRenderer and state cache", "BM_RawGLBatches",
                                "raw GL", orka::bench::itemsPerSecond("batches/s"));
  return 0;
}
