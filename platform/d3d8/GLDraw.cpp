// Drawing on the OpenGL device: states to GL, vertex input, programs and uniforms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/d3d8/GLDevice.h"

namespace orka::d3d8::gl {

namespace {

float asFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void colourOf(uint32_t c, float out[4]) {
  out[0] = ((c >> 16) & 255) / 255.0f;
  out[1] = ((c >> 8) & 255) / 255.0f;
  out[2] = (c & 255) / 255.0f;
  out[3] = (c >> 24) / 255.0f;
}

GLenum compareOf(uint32_t f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum blendOf(uint32_t b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
    case 12: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
    case 13: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum stencilOpOf(uint32_t op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLint addressOf(uint32_t a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    case 5: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

uint32_t verticesOf(D3DPRIMITIVETYPE type, uint32_t count) {
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count + 1;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2;
    default: return 0;
  }
}

GLenum modeOf(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Declaration data types.
constexpr uint32_t c_float1 = 0, c_float2 = 1, c_float3 = 2, c_float4 = 3, c_colour = 4, c_ubyte4 = 5, c_short2 = 6,
                   c_short4 = 7;

uint32_t elementSize(uint32_t type) {
  switch (type) {
    case c_float1:
    case c_colour:
    case c_ubyte4:
    case c_short2: return 4;
    case c_float2:
    case c_short4: return 8;
    case c_float3: return 12;
    default: return 16;
  }
}

// The vertex elements of a flexible vertex format, in stream 0.
std::vector<VertexElement> elementsOfFvf(uint32_t fvf) {
  std::vector<VertexElement> out;
  uint32_t offset = 0;
  auto add = [&](uint32_t location, uint32_t type) {
    out.push_back(VertexElement{0, location, type, offset});
    offset += elementSize(type);
  };
  const uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW) {
    add(c_attribPosition, c_float4);
  } else if (position != 0) {
    add(c_attribPosition, c_float3);
    if (position >= D3DFVF_XYZB1) {
      uint32_t betas = (position - D3DFVF_XYZB1) / 2 + 1;
      const bool indexed = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
      const uint32_t weights = indexed ? betas - 1 : betas;
      if (weights > 0) add(c_attribWeights, c_float1 + std::min(weights, 4u) - 1);
      if (indexed) add(c_attribIndices, c_ubyte4);
    }
  }
  if (fvf & D3DFVF_NORMAL) add(c_attribNormal, c_float3);
  if (fvf & D3DFVF_PSIZE) add(c_attribPointSize, c_float1);
  if (fvf & D3DFVF_DIFFUSE) add(c_attribDiffuse, c_colour);
  if (fvf & D3DFVF_SPECULAR) add(c_attribSpecular, c_colour);
  const uint32_t sets = std::min((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8u);
  for (uint32_t i = 0; i < sets; ++i) {
    uint32_t type = c_float2;
    switch ((fvf >> (16 + 2 * i)) & 3) {
      case D3DFVF_TEXTUREFORMAT1: type = c_float1; break;
      case D3DFVF_TEXTUREFORMAT3: type = c_float3; break;
      case D3DFVF_TEXTUREFORMAT4: type = c_float4; break;
      default: break;
    }
    add(c_attribTexture0 + i, type);
  }
  return out;
}

}  // namespace

void Program::findLocations() {
  static const char* const names[UNameCount] = {"u_world[0]",
                                                "u_view",
                                                "u_proj",
                                                "u_texMat[0]",
                                                "u_pixel",
                                                "u_viewport",
                                                "u_lightCount",
                                                "u_lightType[0]",
                                                "u_lightDiffuse[0]",
                                                "u_lightSpecular[0]",
                                                "u_lightAmbient[0]",
                                                "u_lightPos[0]",
                                                "u_lightDir[0]",
                                                "u_lightAtt[0]",
                                                "u_matDiffuse",
                                                "u_matAmbient",
                                                "u_matSpecular",
                                                "u_matEmissive",
                                                "u_matPower",
                                                "u_ambient",
                                                "u_fog",
                                                "u_fogColor",
                                                "u_point",
                                                "u_pointScale",
                                                "u_tfactor",
                                                "u_alphaRef",
                                                "u_s0",
                                                "u_s1",
                                                "u_s2",
                                                "u_s3",
                                                "u_s4",
                                                "u_s5",
                                                "u_s6",
                                                "u_s7",
                                                "u_c[0]",
                                                "u_pc[0]"};
  for (int i = 0; i < UNameCount; ++i) loc[i] = glGetUniformLocation(id, names[i]);
  // Samplers name their stage's unit once and for all.
  glUseProgram(id);
  for (GLint i = 0; i < 8; ++i) {
    if (loc[USamplers + i] >= 0) glUniform1i(loc[USamplers + i], i);
  }
}

void Device::createPipelineObjects() {
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  glGenBuffers(1, &m_upBuffer);
  glGenSamplers(static_cast<GLsizei>(c_textureStageCount), m_samplers);
  glGenFramebuffers(1, &m_fbo);
}

void Device::destroyPipelineObjects() {
  for (auto& [key, program] : m_programs) glDeleteProgram(program->id);
  m_programs.clear();
  glDeleteVertexArrays(1, &m_vao);
  glDeleteBuffers(1, &m_upBuffer);
  glDeleteSamplers(static_cast<GLsizei>(c_textureStageCount), m_samplers);
  glDeleteFramebuffers(1, &m_fbo);
}

void Device::applyViewport() {
  glViewport(static_cast<GLint>(m_viewport.X), static_cast<GLint>(m_viewport.Y), static_cast<GLsizei>(m_viewport.Width),
             static_cast<GLsizei>(m_viewport.Height));
  glDepthRange(m_viewport.MinZ, m_viewport.MaxZ);
  noteUniformChange(UViewport);
  noteUniformChange(UMisc);  // point scaling uses the viewport height
}

void Device::applyRenderState(uint32_t state) {
  const uint32_t* rs = m_renderStates;
  const uint32_t v = rs[state];
  switch (state) {
    case D3DRS_ZENABLE: (v ? glEnable : glDisable)(GL_DEPTH_TEST); break;
    case D3DRS_FILLMODE:
      glPolygonMode(GL_FRONT_AND_BACK, v == D3DFILL_POINT ? GL_POINT : v == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
      break;
    case D3DRS_ZWRITEENABLE: glDepthMask(v ? GL_TRUE : GL_FALSE); break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND: {
      uint32_t src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
      // Both-alpha modes set the destination factor too.
      if (src == 12) dst = D3DBLEND_INVSRCALPHA;
      if (src == 13) dst = D3DBLEND_SRCALPHA;
      glBlendFunc(blendOf(src), blendOf(dst));
      break;
    }
    case D3DRS_CULLMODE:
      if (v == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(v == D3DCULL_CW ? GL_FRONT : GL_BACK);
      }
      break;
    case D3DRS_ZFUNC: glDepthFunc(compareOf(v)); break;
    case D3DRS_ALPHABLENDENABLE: (v ? glEnable : glDisable)(GL_BLEND); break;
    case D3DRS_ZBIAS:
      if (v) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        glPolygonOffset(0.0f, -static_cast<float>(std::min(v, 16u)));
      } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
      }
      break;
    case D3DRS_STENCILENABLE: (v ? glEnable : glDisable)(GL_STENCIL_TEST); break;
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
      glStencilOp(stencilOpOf(rs[D3DRS_STENCILFAIL]), stencilOpOf(rs[D3DRS_STENCILZFAIL]),
                  stencilOpOf(rs[D3DRS_STENCILPASS]));
      break;
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
      glStencilFunc(compareOf(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF),
                    rs[D3DRS_STENCILMASK]);
      break;
    case D3DRS_STENCILWRITEMASK: glStencilMask(v); break;
    case D3DRS_COLORWRITEENABLE:
      // A target without alpha keeps the alpha of its clear (opaque), as the device reads it.
      glColorMask((v & 1) != 0, (v & 2) != 0, (v & 4) != 0,
                  (v & 8) != 0 && (!m_renderTarget || m_renderTarget->hasAlpha()));
      break;
    case D3DRS_BLENDOP: {
      static const GLenum ops[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                   GL_MIN,      GL_MAX};
      glBlendEquation(v < 6 ? ops[v] : GL_FUNC_ADD);
      break;
    }
    case D3DRS_SHADEMODE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_VERTEXBLEND:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE: m_keyDirty = true; break;
    case D3DRS_ALPHAREF:
    case D3DRS_TEXTUREFACTOR: noteUniformChange(UFactor); break;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_AMBIENT:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C: noteUniformChange(UMisc); break;
    default: break;  // dithering, clipping, multisampling: nothing to do
  }
}

void Device::applySamplerState(uint32_t stage, uint32_t type) {
  const uint32_t* ts = m_stageStates[stage];
  const GLuint s = m_samplers[stage];
  switch (type) {
    case D3DTSS_ADDRESSU: glSamplerParameteri(s, GL_TEXTURE_WRAP_S, addressOf(ts[type])); break;
    case D3DTSS_ADDRESSV: glSamplerParameteri(s, GL_TEXTURE_WRAP_T, addressOf(ts[type])); break;
    case D3DTSS_ADDRESSW: glSamplerParameteri(s, GL_TEXTURE_WRAP_R, addressOf(ts[type])); break;
    case D3DTSS_BORDERCOLOR: {
      float c[4];
      colourOf(ts[type], c);
      glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, c);
      break;
    }
    case D3DTSS_MAGFILTER:
      glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, ts[type] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
      break;
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER: {
      const bool linear = ts[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
      const uint32_t mip = ts[D3DTSS_MIPFILTER];
      GLint f = linear ? GL_LINEAR : GL_NEAREST;
      if (mip == D3DTEXF_POINT) f = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      if (mip >= D3DTEXF_LINEAR) f = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, f);
      break;
    }
    case D3DTSS_MIPMAPLODBIAS: glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, asFloat(ts[type])); break;
    case D3DTSS_MAXMIPLEVEL: glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, static_cast<float>(ts[type])); break;
    case D3DTSS_MAXANISOTROPY:
      glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::max(1u, ts[type])));
      glGetError();  // not every driver has anisotropy
      break;
    case D3DTSS_COLOROP:
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAOP:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
    case D3DTSS_TEXCOORDINDEX:
    case D3DTSS_TEXTURETRANSFORMFLAGS:
    case D3DTSS_COLORARG0:
    case D3DTSS_ALPHAARG0:
    case D3DTSS_RESULTARG: m_keyDirty = true; break;
    default: break;
  }
}

FixedKey Device::buildKey() const {
  FixedKey k;
  const uint32_t* rs = m_renderStates;
  const bool program = (m_vertexShader & 1) != 0;
  uint32_t fvf = program ? 0 : m_vertexShader;
  const VertexShaderObject* declared = nullptr;
  if (program) {
    auto found = m_vertexShaders.find(m_vertexShader);
    if (found != m_vertexShaders.end()) declared = &found->second;
    if (declared && declared->hasProgram) k.vertexProgram = m_vertexShader;
  }
  if (declared && !declared->hasProgram) {
    // Fixed function fed by a declaration: its registers name the inputs.
    for (const VertexElement& e : declared->elements) {
      if (e.location == c_attribPosition) k.rhw = false;
      if (e.location == c_attribWeights) k.weights = e.type <= c_float4 ? e.type + 1 : 1;
      if (e.location == c_attribNormal) k.hasNormal = true;
      if (e.location == c_attribPointSize) k.hasPointSize = true;
      if (e.location == c_attribDiffuse) k.hasDiffuse = true;
      if (e.location == c_attribSpecular) k.hasSpecular = true;
      if (e.location >= c_attribTexture0 && e.location < c_attribTexture0 + 8) {
        const uint32_t set = e.location - c_attribTexture0;
        k.texCount = std::max(k.texCount, set + 1);
        k.texSize[set] = e.type <= c_float4 ? e.type + 1 : 2;
      }
    }
  } else if (!program) {
    k.rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position >= D3DFVF_XYZB1) {
      const uint32_t betas = (position - D3DFVF_XYZB1) / 2 + 1;
      k.weights = (fvf & D3DFVF_LASTBETA_UBYTE4) ? betas - 1 : betas;
    }
    k.hasNormal = (fvf & D3DFVF_NORMAL) != 0;
    k.hasPointSize = (fvf & D3DFVF_PSIZE) != 0;
    k.hasDiffuse = (fvf & D3DFVF_DIFFUSE) != 0;
    k.hasSpecular = (fvf & D3DFVF_SPECULAR) != 0;
    k.texCount = std::min((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8u);
    for (uint32_t i = 0; i < k.texCount; ++i) {
      switch ((fvf >> (16 + 2 * i)) & 3) {
        case D3DFVF_TEXTUREFORMAT1: k.texSize[i] = 1; break;
        case D3DFVF_TEXTUREFORMAT3: k.texSize[i] = 3; break;
        case D3DFVF_TEXTUREFORMAT4: k.texSize[i] = 4; break;
        default: k.texSize[i] = 2; break;
      }
    }
  }
  if (!k.rhw && !k.vertexProgram) {
    k.lighting = rs[D3DRS_LIGHTING] != 0;
    k.vertexBlend = std::min(rs[D3DRS_VERTEXBLEND], 3u);
    if (k.vertexBlend > k.weights) k.vertexBlend = k.weights;
  }
  if (k.lighting) {
    k.colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    k.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    k.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
    k.diffuseSource = rs[D3DRS_DIFFUSEMATERIALSOURCE];
    k.specularSource = rs[D3DRS_SPECULARMATERIALSOURCE];
    k.ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE];
    k.emissiveSource = rs[D3DRS_EMISSIVEMATERIALSOURCE];
  }
  k.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
  k.fogEnable = rs[D3DRS_FOGENABLE] != 0;
  if (k.fogEnable) {
    k.fogTable = rs[D3DRS_FOGTABLEMODE] & 3;
    k.fogVertex = rs[D3DRS_FOGVERTEXMODE] & 3;
    k.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
  }
  k.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  k.pointSprite = rs[D3DRS_POINTSPRITEENABLE] != 0;
  k.pointScale = rs[D3DRS_POINTSCALEENABLE] != 0;
  if (rs[D3DRS_ALPHATESTENABLE]) k.alphaFunc = std::clamp(rs[D3DRS_ALPHAFUNC], 1u, 8u);
  if (m_pixelShader) k.pixelProgram = m_pixelShader;
  for (uint32_t i = 0; i < c_textureStageCount; ++i) {
    const uint32_t* ts = m_stageStates[i];
    if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE || ts[D3DTSS_COLOROP] > 26) break;
    StageKey& s = k.stage[i];
    s.colorOp = ts[D3DTSS_COLOROP];
    s.colorArg0 = ts[D3DTSS_COLORARG0] & 0x3F;
    s.colorArg1 = ts[D3DTSS_COLORARG1] & 0x3F;
    s.colorArg2 = ts[D3DTSS_COLORARG2] & 0x3F;
    s.alphaOp = ts[D3DTSS_ALPHAOP] > 26 ? D3DTOP_DISABLE : ts[D3DTSS_ALPHAOP];
    s.alphaArg0 = ts[D3DTSS_ALPHAARG0] & 0x3F;
    s.alphaArg1 = ts[D3DTSS_ALPHAARG1] & 0x3F;
    s.alphaArg2 = ts[D3DTSS_ALPHAARG2] & 0x3F;
    s.resultArg = ts[D3DTSS_RESULTARG] & 0x3F;
    s.texCoordIndex = ts[D3DTSS_TEXCOORDINDEX] & 0x30007u;
    s.transformFlags = ts[D3DTSS_TEXTURETRANSFORMFLAGS] & 0x1FF;
    if (m_textures[i]) {
      const GLenum target = baseOf(m_textures[i])->glTarget();
      s.textureKind = target == GL_TEXTURE_CUBE_MAP ? 2 : target == GL_TEXTURE_3D ? 3 : 1;
    }
    k.stages = i + 1;
  }
  // A pixel program samples its own stages: the kinds are all it needs of them.
  if (k.pixelProgram) {
    for (uint32_t i = 0; i < 4; ++i) {
      if (m_textures[i] && k.stages <= i) {
        const GLenum target = baseOf(m_textures[i])->glTarget();
        k.stage[i] = StageKey{};
        k.stage[i].textureKind = target == GL_TEXTURE_CUBE_MAP ? 2 : target == GL_TEXTURE_3D ? 3 : 1;
        k.stages = i + 1;
      }
    }
  }
  return k;
}

namespace {

GLuint compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL device: shader does not compile: %s\n%s\n", log, source.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program* Device::currentProgram() {
  if (!m_keyDirty && m_program) return m_program;
  m_keyDirty = false;
  const FixedKey key = buildKey();
  const std::string text = key.text();
  auto found = m_programs.find(text);
  if (found != m_programs.end()) return m_program = found->second.get();

  std::string vertexSource, fragmentSource;
  if (key.vertexProgram) {
    vertexSource = programVertexSource(m_vertexShaders.at(key.vertexProgram), key);
  } else {
    vertexSource = fixedVertexShader(key);
  }
  if (key.pixelProgram) {
    fragmentSource = programFragmentSource(m_pixelShaders.at(key.pixelProgram), key);
  } else {
    fragmentSource = fixedFragmentShader(key);
  }
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  auto program = std::make_unique<Program>();
  if (vs && fs) {
    program->id = glCreateProgram();
    glAttachShader(program->id, vs);
    glAttachShader(program->id, fs);
    glLinkProgram(program->id);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(program->id, sizeof log, nullptr, log);
      std::fprintf(stderr, "GL device: program does not link: %s\n", log);
      glDeleteProgram(program->id);
      program->id = 0;
    } else {
      program->findLocations();
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  ++m_context->control->programsBuilt;
  m_program = program.get();
  m_programs.emplace(text, std::move(program));
  return m_program;
}

void Device::uploadUniforms(Program& p) {
  const uint32_t* rs = m_renderStates;
  auto stale = [&](UniformGroup g) {
    if (p.seen[g] == m_uniformSerial[g]) return false;
    p.seen[g] = m_uniformSerial[g];
    return true;
  };
  auto matrix = [&](uint32_t state) -> const float* {
    static const D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    auto found = m_transforms.find(state);
    return &(found != m_transforms.end() ? found->second : identity).m[0][0];
  };
  auto set4 = [&](UniformName name, float a, float b, float c, float d) {
    if (p.loc[name] >= 0) glUniform4f(p.loc[name], a, b, c, d);
  };
  auto setColour = [&](UniformName name, const D3DCOLORVALUE& c) { set4(name, c.r, c.g, c.b, c.a); };
  auto setPacked = [&](UniformName name, uint32_t c) {
    float f[4];
    colourOf(c, f);
    set4(name, f[0], f[1], f[2], f[3]);
  };
  const float vw = static_cast<float>(m_viewport.Width), vh = static_cast<float>(m_viewport.Height);

  if (stale(UTransforms)) {
    float worlds[4][16], textures[8][16];
    for (uint32_t i = 0; i < 4; ++i) std::memcpy(worlds[i], matrix(D3DTS_WORLD + i), sizeof worlds[i]);
    for (uint32_t i = 0; i < 8; ++i) std::memcpy(textures[i], matrix(D3DTS_TEXTURE0 + i), sizeof textures[i]);
    if (p.loc[UWorld] >= 0) glUniformMatrix4fv(p.loc[UWorld], 4, GL_FALSE, &worlds[0][0]);
    if (p.loc[UView] >= 0) glUniformMatrix4fv(p.loc[UView], 1, GL_FALSE, matrix(D3DTS_VIEW));
    if (p.loc[UProj] >= 0) glUniformMatrix4fv(p.loc[UProj], 1, GL_FALSE, matrix(D3DTS_PROJECTION));
    if (p.loc[UTexMat] >= 0) glUniformMatrix4fv(p.loc[UTexMat], 8, GL_FALSE, &textures[0][0]);
  }
  if (stale(UViewport)) {
    set4(UPixel, 1.0f / vw, 1.0f / vh, 0, 0);
    set4(UViewportRect, static_cast<float>(m_viewport.X), static_cast<float>(m_viewport.Y), vw, vh);
  }
  if (stale(ULights)) {
    // Lights in camera space.
    D3DMATRIX view;
    std::memcpy(&view, matrix(D3DTS_VIEW), sizeof view);
    const size_t count = std::min<size_t>(m_enabledLights.size(), 8);
    GLint types[8] = {};
    float diffuse[8][4] = {}, specular[8][4] = {}, ambient[8][4] = {}, position[8][4] = {}, direction[8][4] = {},
          attenuation[8][4] = {};
    for (size_t i = 0; i < count; ++i) {
      const D3DLIGHT8& l = m_lights.at(m_enabledLights[i]);
      const D3DVECTOR& ps = l.Position;
      const D3DVECTOR& d = l.Direction;
      float dc[3];
      for (int c = 0; c < 3; ++c) {
        position[i][c] = ps.x * view.m[0][c] + ps.y * view.m[1][c] + ps.z * view.m[2][c] + view.m[3][c];
        dc[c] = d.x * view.m[0][c] + d.y * view.m[1][c] + d.z * view.m[2][c];
      }
      const float len = std::sqrt(dc[0] * dc[0] + dc[1] * dc[1] + dc[2] * dc[2]);
      for (int c = 0; c < 3; ++c) direction[i][c] = len > 0 ? dc[c] / len : dc[c];
      types[i] = static_cast<GLint>(l.Type);
      const float colours[3][4] = {{l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a},
                                   {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a},
                                   {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Falloff}};
      std::memcpy(diffuse[i], colours[0], sizeof diffuse[i]);
      std::memcpy(specular[i], colours[1], sizeof specular[i]);
      std::memcpy(ambient[i], colours[2], sizeof ambient[i]);
      position[i][3] = l.Range > 0 ? l.Range : 3.4e38f;
      direction[i][3] = std::cos(l.Phi * 0.5f);
      attenuation[i][0] = l.Attenuation0;
      attenuation[i][1] = l.Attenuation1;
      attenuation[i][2] = l.Attenuation2;
      attenuation[i][3] = std::cos(l.Theta * 0.5f);
    }
    if (p.loc[ULightCount] >= 0) glUniform1i(p.loc[ULightCount], static_cast<GLint>(count));
    if (count > 0 && p.loc[ULightType] >= 0) {
      const auto n = static_cast<GLsizei>(count);
      glUniform1iv(p.loc[ULightType], n, types);
      glUniform4fv(p.loc[ULightDiffuse], n, &diffuse[0][0]);
      glUniform4fv(p.loc[ULightSpecular], n, &specular[0][0]);
      glUniform4fv(p.loc[ULightAmbient], n, &ambient[0][0]);
      glUniform4fv(p.loc[ULightPos], n, &position[0][0]);
      glUniform4fv(p.loc[ULightDir], n, &direction[0][0]);
      glUniform4fv(p.loc[ULightAtt], n, &attenuation[0][0]);
    }
    setColour(UMatDiffuse, m_material.Diffuse);
    setColour(UMatAmbient, m_material.Ambient);
    setColour(UMatSpecular, m_material.Specular);
    setColour(UMatEmissive, m_material.Emissive);
    if (p.loc[UMatPower] >= 0) glUniform1f(p.loc[UMatPower], m_material.Power);
  }
  if (stale(UMisc)) {
    setPacked(UAmbient, rs[D3DRS_AMBIENT]);
    set4(UFog, asFloat(rs[D3DRS_FOGSTART]), asFloat(rs[D3DRS_FOGEND]), asFloat(rs[D3DRS_FOGDENSITY]), 0);
    setPacked(UFogColor, rs[D3DRS_FOGCOLOR]);
    set4(UPoint, asFloat(rs[D3DRS_POINTSIZE]), asFloat(rs[D3DRS_POINTSIZE_MIN]),
         std::min(asFloat(rs[D3DRS_POINTSIZE_MAX]), m_object->caps().MaxPointSize), 0);
    set4(UPointScale, asFloat(rs[D3DRS_POINTSCALE_A]), asFloat(rs[D3DRS_POINTSCALE_B]), asFloat(rs[D3DRS_POINTSCALE_C]),
         vh);
  }
  if (stale(UFactor)) {
    setPacked(UTFactor, rs[D3DRS_TEXTUREFACTOR]);
    if (p.loc[UAlphaRef] >= 0) glUniform1i(p.loc[UAlphaRef], static_cast<GLint>(rs[D3DRS_ALPHAREF] & 0xFF));
  }
  if (stale(UConstants)) {
    if (p.loc[UVertexConstants] >= 0) glUniform4fv(p.loc[UVertexConstants], 96, m_vsConstants.data());
    if (p.loc[UPixelConstants] >= 0) glUniform4fv(p.loc[UPixelConstants], 8, &m_psConstants[0][0]);
  }
}

bool Device::setupVertexInput(uint32_t startVertex, const void* userVertices, uint32_t userStride,
                              uint32_t vertexCount) {
  const std::vector<VertexElement>* elements = nullptr;
  if (m_vertexShader & 1) {
    auto found = m_vertexShaders.find(m_vertexShader);
    if (found == m_vertexShaders.end()) return false;
    elements = &found->second.elements;
  } else {
    if (m_elementsFvf != m_vertexShader) {
      m_fvfElements = elementsOfFvf(m_vertexShader);
      m_elementsFvf = m_vertexShader;
    }
    elements = &m_fvfElements;
  }
  std::vector<uintptr_t> key;
  m_inputKey.swap(key);  // cleared until this setup succeeds
  if (userVertices) {
    glBindBuffer(GL_ARRAY_BUFFER, m_upBuffer);
    const auto bytes = static_cast<GLsizeiptr>(static_cast<size_t>(vertexCount) * userStride);
    glBufferData(GL_ARRAY_BUFFER, bytes, userVertices, GL_STREAM_DRAW);
  } else {
    // The same layout from the same buffers at the same place needs no new pointers.
    const std::vector<uintptr_t> previous = std::move(key);
    key = {reinterpret_cast<uintptr_t>(elements), m_vertexShader, startVertex};
    for (const VertexElement& e : *elements) {
      if (e.stream >= 16 || !m_streams[e.stream]) return false;
      key.push_back(m_streams[e.stream]->glBuffer());
      key.push_back(m_streamStride[e.stream]);
    }
    if (key == previous) {
      for (const VertexElement& e : *elements) {
        const uint64_t end = (static_cast<uint64_t>(startVertex) + vertexCount - 1) * m_streamStride[e.stream] +
                             e.offset + elementSize(e.type);
        if (vertexCount > 0 && end > m_streams[e.stream]->size()) return false;
      }
      m_inputKey = std::move(key);
      return true;
    }
  }
  uint32_t used = 0;
  for (const VertexElement& e : *elements) {
    if (e.location >= 16) continue;
    GLuint buffer = m_upBuffer;
    uint32_t stride = userStride;
    if (!userVertices) {
      VertexBuffer* vb = e.stream < 16 ? m_streams[e.stream] : nullptr;
      if (!vb || !vb->glBuffer()) return false;
      stride = m_streamStride[e.stream];
      const uint64_t end =
          (static_cast<uint64_t>(startVertex) + vertexCount - 1) * stride + e.offset + elementSize(e.type);
      if (vertexCount > 0 && end > vb->size()) return false;
      buffer = vb->glBuffer();
    } else if (e.stream != 0) {
      continue;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto* offset =
        reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset) + static_cast<uintptr_t>(startVertex) * stride);
    const auto s = static_cast<GLsizei>(stride);
    switch (e.type) {
      case c_colour: glVertexAttribPointer(e.location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, offset); break;
      case c_ubyte4: glVertexAttribPointer(e.location, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, offset); break;
      case c_short2: glVertexAttribPointer(e.location, 2, GL_SHORT, GL_FALSE, s, offset); break;
      case c_short4: glVertexAttribPointer(e.location, 4, GL_SHORT, GL_FALSE, s, offset); break;
      default: glVertexAttribPointer(e.location, static_cast<GLint>(e.type + 1), GL_FLOAT, GL_FALSE, s, offset); break;
    }
    used |= 1u << e.location;
  }
  for (uint32_t i = 0; i < 16; ++i) {
    if (used & (1u << i)) {
      glEnableVertexAttribArray(i);
    } else {
      glDisableVertexAttribArray(i);
    }
  }
  if (!userVertices) m_inputKey = std::move(key);
  return true;
}

HRESULT Device::draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, bool indexed, uint32_t startVertex,
                     uint32_t startIndex, const void* userVertices, uint32_t userStride, uint32_t vertexRange) {
  if (!m_inScene || m_lost || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  if (primitiveCount > m_object->caps().MaxPrimitiveCount) return D3DERR_INVALIDCALL;
  m_context->makeCurrent();
  bindTargets();
  Program* program = currentProgram();
  if (!program || !program->id) return D3DERR_INVALIDCALL;
  // Other GL users of the context may have bound their own objects.
  glBindVertexArray(m_vao);
  glUseProgram(program->id);
  uploadUniforms(*program);
  for (uint32_t i = 0; i < c_textureStageCount; ++i) {
    if (!m_textures[i]) continue;
    BaseTexture* t = baseOf(m_textures[i]);
    t->prepare();
    glActiveTexture(GL_TEXTURE0 + i);
    glBindSampler(i, m_samplers[i]);
    glBindTexture(t->glTarget(), t->glTexture());
  }
  const uint32_t count = verticesOf(type, primitiveCount);
  if (indexed) {
    // minIndex and the vertex count bound what the indices may reach.
    if (!m_indices || !m_indices->glBuffer()) return D3DERR_INVALIDCALL;
    const uint32_t size = m_indices->fvfOrFormat() == D3DFMT_INDEX32 ? 4 : 2;
    if ((static_cast<uint64_t>(startIndex) + count) * size > m_indices->size()) return D3DERR_INVALIDCALL;
    if (!setupVertexInput(m_baseVertexIndex, nullptr, 0, vertexRange)) return D3DERR_INVALIDCALL;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices->glBuffer());
    glDrawElements(modeOf(type), static_cast<GLsizei>(count), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * size));
  } else {
    if (!setupVertexInput(userVertices ? 0 : startVertex, userVertices, userStride, count)) return D3DERR_INVALIDCALL;
    glDrawArrays(modeOf(type), 0, static_cast<GLsizei>(count));
  }
  markTargetDrawn();
  ++m_context->control->drawCalls;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) {
  return draw(type, primitiveCount, false, startVertex, 0, nullptr, 0, 0);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) {
  // The vertex range given is checked against the streams; indices are relative to the base vertex.
  return draw(type, primitiveCount, true, 0, startIndex, nullptr, 0, minIndex + vertexCount);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  // Drawing from user memory unbinds stream 0 and the indices.
  m_streams[0] = nullptr;
  m_indices = nullptr;
  if (!vertices || stride == 0) return D3DERR_INVALIDCALL;
  return draw(type, primitiveCount, false, 0, 0, vertices, stride, 0);
}

// ---- Shaders ----

HRESULT Device::CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle, uint32_t) {
  if (!declaration || !handle) return D3DERR_INVALIDCALL;
  VertexShaderObject shader;
  if (!parseDeclaration(declaration, shader)) return D3DERR_INVALIDCALL;
  if (function) {
    std::string error;
    if (!translateVertexProgram(function, shader.body, error)) {
      std::fprintf(stderr, "GL device: vertex program refused: %s\n", error.c_str());
      return D3DERR_INVALIDCALL;
    }
    shader.hasProgram = true;
  }
  *handle = takeShaderHandle();
  m_vertexShaders[*handle] = std::move(shader);
  return D3D_OK;
}

HRESULT Device::SetVertexShader(uint32_t handle) {
  if ((handle & 1) && !m_vertexShaders.count(handle)) return D3DERR_INVALIDCALL;
  if (handle != m_vertexShader) {
    m_vertexShader = handle;
    m_keyDirty = true;
    // Constants a declaration carries are loaded when it is set.
    if (handle & 1) {
      for (const auto& [reg, value] : m_vertexShaders[handle].constants) {
        std::copy(value.begin(), value.end(), m_vsConstants.begin() + reg * 4);
      }
      noteUniformChange(UConstants);
    }
  }
  return D3D_OK;
}

HRESULT Device::DeleteVertexShader(uint32_t handle) {
  if (!m_vertexShaders.erase(handle)) return D3DERR_INVALIDCALL;
  if (m_vertexShader == handle) m_vertexShader = 0;
  m_keyDirty = true;
  return D3D_OK;
}

HRESULT Device::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  if (!data || static_cast<uint64_t>(reg) + count > m_object->caps().MaxVertexShaderConst) return D3DERR_INVALIDCALL;
  std::memcpy(m_vsConstants.data() + static_cast<size_t>(reg) * 4, data, static_cast<size_t>(count) * 16);
  noteUniformChange(UConstants);
  return D3D_OK;
}

HRESULT Device::CreatePixelShader(const uint32_t* function, uint32_t* handle) {
  if (!function || !handle) return D3DERR_INVALIDCALL;
  PixelShaderObject shader;
  std::string error;
  if (!translatePixelProgram(function, shader.body, shader.version, error)) {
    std::fprintf(stderr, "GL device: pixel program refused: %s\n", error.c_str());
    return D3DERR_INVALIDCALL;
  }
  *handle = takeShaderHandle();
  m_pixelShaders[*handle] = std::move(shader);
  return D3D_OK;
}

HRESULT Device::SetPixelShader(uint32_t handle) {
  if (handle && !m_pixelShaders.count(handle)) return D3DERR_INVALIDCALL;
  if (handle != m_pixelShader) {
    m_pixelShader = handle;
    m_keyDirty = true;
  }
  return D3D_OK;
}

HRESULT Device::DeletePixelShader(uint32_t handle) {
  if (!m_pixelShaders.erase(handle)) return D3DERR_INVALIDCALL;
  if (m_pixelShader == handle) m_pixelShader = 0;
  m_keyDirty = true;
  return D3D_OK;
}

HRESULT Device::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  if (!data || static_cast<uint64_t>(reg) + count > 8) return D3DERR_INVALIDCALL;
  std::memcpy(&m_psConstants[reg][0], data, static_cast<size_t>(count) * 16);
  noteUniformChange(UConstants);
  return D3D_OK;
}

}  // namespace orka::d3d8::gl
