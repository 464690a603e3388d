#pragma once
// GLSL made from device state: the fixed-function pipeline and, for shader
// programs, the parts around the translated program bodies. Both stages meet
// through one set of varyings, so a vertex program may feed fixed-function
// texture stages.
#include <cstdint>
#include <string>

namespace orka::d3d8::gl {

// Vertex attribute locations: the device's declaration registers (position 0,
// blend weights 1, blend indices 2, normal 3, point size 4, diffuse 5,
// specular 6, texture coordinates 7 to 14). Vertex programs' v0..v15 use the same numbers.
constexpr int c_attribPosition = 0, c_attribWeights = 1, c_attribIndices = 2, c_attribNormal = 3,
              c_attribPointSize = 4, c_attribDiffuse = 5, c_attribSpecular = 6, c_attribTexture0 = 7;

struct StageKey {
  uint32_t colorOp = 1, colorArg0 = 1, colorArg1 = 2, colorArg2 = 1;
  uint32_t alphaOp = 1, alphaArg0 = 1, alphaArg1 = 2, alphaArg2 = 1;
  uint32_t resultArg = 1;
  uint32_t texCoordIndex = 0;
  uint32_t transformFlags = 0;
  uint32_t textureKind = 0;  // 0 none, 1 2D, 2 cube, 3 volume
};

// What decides the shape of the fixed-function shaders (values live in uniforms).
struct FixedKey {
  // vertex input
  bool rhw = false;
  uint32_t weights = 0;  // blend weights in the vertex
  bool hasNormal = false, hasPointSize = false, hasDiffuse = false, hasSpecular = false;
  uint32_t texCount = 0;
  uint32_t texSize[8] = {};
  // transform and lighting
  uint32_t vertexBlend = 0;  // matrices used (0: world only)
  bool lighting = false, colorVertex = false, localViewer = false, normalize = false;
  uint32_t diffuseSource = 1, specularSource = 2, ambientSource = 0, emissiveSource = 0;
  bool specularEnable = false;
  bool fogEnable = false, rangeFog = false;
  uint32_t fogTable = 0, fogVertex = 0;
  bool flat = false;
  bool pointSprite = false, pointScale = false;
  uint32_t alphaFunc = 0;  // 0: no alpha test
  uint32_t stages = 0;     // stages before the first disabled one
  StageKey stage[8];
  // programs: 0 for fixed function
  uint32_t vertexProgram = 0, pixelProgram = 0;

  std::string text() const;  // a byte string identifying the key
};

// GLSL vertex and fragment shaders for the key; bodies of translated programs
// replace the fixed-function parts when given.
std::string fixedVertexShader(const FixedKey& key);
std::string fixedFragmentShader(const FixedKey& key);
// The fragment shader's tail shared by fixed function and pixel programs:
// specular add, fog, alpha test, applied to `vec4 colour`.
std::string fragmentTail(const FixedKey& key);
// The vertex shader's tail: maps `vec4 clip` (the device's clip space) into
// GL's, with the device's pixel centres.
const char* clipFixup();

}  // namespace orka::d3d8::gl
