// The fixed-function pipeline as generated GLSL.
#include "platform/d3d8/GLShaderGen.h"

#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8::gl {

namespace {

std::string n(uint32_t v) { return std::to_string(v); }

constexpr uint32_t c_taSelectMask = 0xF, c_taComplement = 0x10, c_taAlphaReplicate = 0x20;
constexpr uint32_t c_taSpecular = 4, c_taTemp = 5;
constexpr uint32_t c_tciCameraNormal = 0x10000, c_tciCameraPosition = 0x20000, c_tciReflection = 0x30000;
constexpr uint32_t c_ttffProjected = 256;

// A stage argument as a vec4 expression.
std::string argument(uint32_t arg, uint32_t stage) {
  std::string base;
  switch (arg & c_taSelectMask) {
    case D3DTA_DIFFUSE: base = "v_diffuse"; break;
    case D3DTA_CURRENT: base = stage == 0 ? "v_diffuse" : "current"; break;
    case D3DTA_TEXTURE: base = "tex" + n(stage); break;
    case D3DTA_TFACTOR: base = "u_tfactor"; break;
    case c_taSpecular: base = "v_specular"; break;
    case c_taTemp: base = "temp"; break;
    default: base = "vec4(1.0)"; break;
  }
  if (arg & c_taAlphaReplicate) base = "(" + base + ").aaaa";
  if (arg & c_taComplement) base = "(vec4(1.0) - " + base + ")";
  return base;
}

// The operation on arguments a1, a2, a0 of swizzle `s` (".rgb" or ".a").
std::string operation(uint32_t op, const std::string& s, uint32_t stage) {
  const std::string a1 = "a1" + s, a2 = "a2" + s, a0 = "a0" + s;
  const std::string cur = stage == 0 ? "v_diffuse" : "current";
  switch (op) {
    case 2: return a1;
    case 3: return a2;
    case 4: return a1 + " * " + a2;
    case 5: return a1 + " * " + a2 + " * 2.0";
    case 6: return a1 + " * " + a2 + " * 4.0";
    case 7: return a1 + " + " + a2;
    case 8: return a1 + " + " + a2 + " - 0.5";
    case 9: return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case 10: return a1 + " - " + a2;
    case 11: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case 12: return "mix(" + a2 + ", " + a1 + ", v_diffuse.a)";
    case 13: return "mix(" + a2 + ", " + a1 + ", tex" + n(stage) + ".a)";
    case 14: return "mix(" + a2 + ", " + a1 + ", u_tfactor.a)";
    case 15: return a1 + " + " + a2 + " * (1.0 - tex" + n(stage) + ".a)";
    case 16: return "mix(" + a2 + ", " + a1 + ", " + cur + ".a)";
    case 18: return s == ".a" ? a1 : a1 + " + a1.a * " + a2;
    case 19: return s == ".a" ? a1 : a1 + " * " + a2 + " + a1.a";
    case 20: return s == ".a" ? a1 : "(1.0 - a1.a) * " + a2 + " + " + a1;
    case 21: return s == ".a" ? a1 : "(vec3(1.0) - " + a1 + ") * " + a2 + " + a1.a";
    case 24:
      return s == ".a" ? "vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5)).a"
                       : "vec3(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5))";
    case 25: return a0 + " + " + a1 + " * " + a2;
    case 26: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return a1;  // premodulate and bump mapping pass the first argument
  }
}

std::string fogFactor(uint32_t mode, const std::string& d) {
  switch (mode) {
    case D3DFOG_LINEAR: return "(u_fog.y - " + d + ") / (u_fog.y - u_fog.x)";
    case D3DFOG_EXP: return "exp(-" + d + " * u_fog.z)";
    case D3DFOG_EXP2: return "exp(-(" + d + " * u_fog.z) * (" + d + " * u_fog.z))";
    default: return "1.0";
  }
}

std::string varyings(const FixedKey& key, const char* direction) {
  const std::string q = key.flat ? "flat " : "";
  const std::string d = direction;
  return q + d + " vec4 v_diffuse;\n" + q + d + " vec4 v_specular;\n" + d + " vec4 v_tex[8];\n" + d +
         " float v_fog;\n" + d + " float v_depth;\n";
}

const char* c_vertexUniforms = R"(uniform mat4 u_world[4];
uniform mat4 u_view;
uniform mat4 u_proj;
uniform mat4 u_texMat[8];
uniform vec4 u_pixel;
uniform vec4 u_viewport;
uniform int u_lightCount;
uniform int u_lightType[8];
uniform vec4 u_lightDiffuse[8];
uniform vec4 u_lightSpecular[8];
uniform vec4 u_lightAmbient[8];
uniform vec4 u_lightPos[8];
uniform vec4 u_lightDir[8];
uniform vec4 u_lightAtt[8];
uniform vec4 u_matDiffuse;
uniform vec4 u_matAmbient;
uniform vec4 u_matSpecular;
uniform vec4 u_matEmissive;
uniform float u_matPower;
uniform vec4 u_ambient;
uniform vec4 u_fog;
uniform vec4 u_point;
uniform vec4 u_pointScale;
)";

}  // namespace

std::string FixedKey::text() const {
  std::string t;
  auto put = [&t](uint32_t v) { t.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(rhw | (hasNormal << 1) | (hasPointSize << 2) | (hasDiffuse << 3) | (hasSpecular << 4) | (lighting << 5) |
      (colorVertex << 6) | (localViewer << 7) | (normalize << 8) | (specularEnable << 9) | (fogEnable << 10) |
      (rangeFog << 11) | (flat << 12) | (pointSprite << 13) | (pointScale << 14));
  put(weights | (texCount << 4) | (vertexBlend << 8) | (fogTable << 12) | (fogVertex << 16) | (alphaFunc << 20) |
      (stages << 24));
  put(diffuseSource | (specularSource << 4) | (ambientSource << 8) | (emissiveSource << 12));
  for (uint32_t i = 0; i < texCount && i < 8; ++i) put(texSize[i]);
  for (uint32_t i = 0; i < stages; ++i) {
    const StageKey& s = stage[i];
    put(s.colorOp | (s.colorArg0 << 8) | (s.colorArg1 << 16) | (s.colorArg2 << 24));
    put(s.alphaOp | (s.alphaArg0 << 8) | (s.alphaArg1 << 16) | (s.alphaArg2 << 24));
    put(s.resultArg | (s.textureKind << 8) | (s.transformFlags << 12));
    put(s.texCoordIndex);
  }
  put(vertexProgram);
  put(pixelProgram);
  return t;
}

const char* clipFixup() {
  return "  gl_Position = vec4(clip.x + clip.w * u_pixel.x, -clip.y + clip.w * u_pixel.y, clip.z, clip.w);\n";
}

std::string fixedVertexShader(const FixedKey& key) {
  std::string s = "#version 330 core\n";
  s += "layout(location = 0) in vec4 a_pos;\n";
  s += "layout(location = 1) in vec4 a_weights;\n";
  s += "layout(location = 3) in vec3 a_normal;\n";
  s += "layout(location = 4) in float a_psize;\n";
  s += "layout(location = 5) in vec4 a_diffuse;\n";
  s += "layout(location = 6) in vec4 a_specular;\n";
  for (uint32_t i = 0; i < key.texCount; ++i) s += "layout(location = " + n(7 + i) + ") in vec4 a_tex" + n(i) + ";\n";
  s += c_vertexUniforms;
  s += varyings(key, "out");
  s += "void main() {\n";
  s += "  vec4 vd = " + std::string(key.hasDiffuse ? "a_diffuse" : "vec4(1.0)") + ";\n";
  s += "  vec4 vs = " + std::string(key.hasSpecular ? "a_specular" : "vec4(0.0)") + ";\n";
  s += "  vec3 nrm = " + std::string(key.hasNormal ? "a_normal" : "vec3(0.0)") + ";\n";
  s += "  vec4 cam;\n";
  if (key.rhw) {
    s += "  float w = a_pos.w != 0.0 ? 1.0 / a_pos.w : 1.0;\n";
    s += "  vec2 ndc = (a_pos.xy + 0.5 - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0;\n";
    s += "  gl_Position = vec4(ndc * w, a_pos.z * w, w);\n";
    s += "  cam = vec4(0.0, 0.0, w, 1.0);\n";
  } else {
    s += "  vec4 p = vec4(a_pos.xyz, 1.0);\n";
    if (key.vertexBlend > 0) {
      s += "  float weight[4] = float[4](a_weights.x, a_weights.y, a_weights.z, 0.0);\n";
      s += "  float last = 1.0;\n";
      s += "  cam = vec4(0.0); vec3 bn = vec3(0.0);\n";
      for (uint32_t i = 0; i <= key.vertexBlend && i < 4; ++i) {
        const std::string w = i == key.vertexBlend ? "last" : "weight[" + n(i) + "]";
        if (i < key.vertexBlend) s += "  last -= weight[" + n(i) + "];\n";
        s += "  cam += " + w + " * (u_view * (u_world[" + n(i) + "] * p));\n";
        s += "  bn += " + w + " * (mat3(u_view * u_world[" + n(i) + "]) * nrm);\n";
      }
      s += "  nrm = bn;\n";
    } else {
      s += "  cam = u_view * (u_world[0] * p);\n";
      s += "  nrm = transpose(inverse(mat3(u_view * u_world[0]))) * nrm;\n";
    }
    if (key.normalize) s += "  if (dot(nrm, nrm) > 0.0) nrm = normalize(nrm);\n";
    s += "  vec4 clip = u_proj * cam;\n";
    s += clipFixup();
  }
  if (key.lighting) {
    auto source = [&](uint32_t src, const char* material) -> std::string {
      if (key.colorVertex && src == D3DMCS_COLOR1 && key.hasDiffuse) return "a_diffuse";
      if (key.colorVertex && src == D3DMCS_COLOR2 && key.hasSpecular) return "a_specular";
      return material;
    };
    s += "  vec4 md = " + source(key.diffuseSource, "u_matDiffuse") + ";\n";
    s += "  vec4 ma = " + source(key.ambientSource, "u_matAmbient") + ";\n";
    s += "  vec4 ms = " + source(key.specularSource, "u_matSpecular") + ";\n";
    s += "  vec4 me = " + source(key.emissiveSource, "u_matEmissive") + ";\n";
    s += "  vec3 amb = vec3(0.0), dif = vec3(0.0), spe = vec3(0.0);\n";
    s += std::string("  vec3 eye = ") + (key.localViewer ? "-normalize(cam.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    s += R"(  for (int i = 0; i < u_lightCount; ++i) {
    vec3 L;
    float att = 1.0;
    if (u_lightType[i] == 3) {
      L = -u_lightDir[i].xyz;
    } else {
      vec3 toLight = u_lightPos[i].xyz - cam.xyz;
      float d = length(toLight);
      if (d > u_lightPos[i].w) continue;
      L = d > 0.0 ? toLight / d : vec3(0.0, 0.0, 1.0);
      float q = u_lightAtt[i].x + u_lightAtt[i].y * d + u_lightAtt[i].z * d * d;
      att = q > 0.0 ? 1.0 / q : 1.0;
      if (u_lightType[i] == 2) {
        float rho = dot(-L, u_lightDir[i].xyz);
        float inner = u_lightAtt[i].w, outer = u_lightDir[i].w;
        if (rho <= outer) att = 0.0;
        else if (rho < inner) att *= pow((rho - outer) / max(inner - outer, 1e-6), u_lightAmbient[i].w);
      }
    }
    amb += u_lightAmbient[i].rgb * att;
    float nl = dot(nrm, L);
    if (nl > 0.0) {
      dif += u_lightDiffuse[i].rgb * nl * att;
      float nh = max(dot(nrm, normalize(L + eye)), 0.0);
      if (u_matPower > 0.0) spe += u_lightSpecular[i].rgb * pow(nh, u_matPower) * att;
    }
  }
)";
    s += "  v_diffuse = vec4(clamp(me.rgb + ma.rgb * (u_ambient.rgb + amb) + md.rgb * dif, 0.0, 1.0), md.a);\n";
    s += "  v_specular = vec4(clamp(ms.rgb * spe, 0.0, 1.0), vs.a);\n";
  } else {
    s += "  v_diffuse = vd;\n  v_specular = vs;\n";
  }
  // Texture coordinates per stage.
  for (uint32_t i = 0; i < key.stages; ++i) {
    const StageKey& st = key.stage[i];
    const uint32_t gen = st.texCoordIndex & 0xFFFF0000u, set = st.texCoordIndex & 0xFFFFu;
    std::string tc = "vec4(0.0, 0.0, 0.0, 1.0)";
    if (gen == c_tciCameraNormal) {
      tc = "vec4(nrm, 1.0)";
    } else if (gen == c_tciCameraPosition) {
      tc = "vec4(cam.xyz, 1.0)";
    } else if (gen == c_tciReflection) {
      tc = "vec4(reflect(normalize(cam.xyz), nrm), 1.0)";
    } else if (set < key.texCount) {
      // Missing components: 1 right after the last given one, so a 2D
      // transform's translation sits in the third row.
      const std::string a = "a_tex" + n(set);
      switch (key.texSize[set]) {
        case 1: tc = "vec4(" + a + ".x, 1.0, 0.0, 0.0)"; break;
        case 2: tc = "vec4(" + a + ".xy, 1.0, 0.0)"; break;
        case 3: tc = "vec4(" + a + ".xyz, 1.0)"; break;
        default: tc = a; break;
      }
    }
    s += "  v_tex[" + n(i) + "] = " + tc + ";\n";
    if ((st.transformFlags & 0xFF) != 0) s += "  v_tex[" + n(i) + "] = u_texMat[" + n(i) + "] * v_tex[" + n(i) + "];\n";
  }
  // Fog.
  if (key.fogEnable && key.fogTable == D3DFOG_NONE && key.fogVertex != D3DFOG_NONE && !key.rhw) {
    const std::string d = key.rangeFog ? "length(cam.xyz)" : "abs(cam.z)";
    s += "  v_fog = clamp(" + fogFactor(key.fogVertex, d) + ", 0.0, 1.0);\n";
  } else {
    s += "  v_fog = " + std::string(key.hasSpecular ? "a_specular.a" : "1.0") + ";\n";
  }
  s += "  v_depth = abs(cam.z);\n";
  s += "  float size = " + std::string(key.hasPointSize ? "a_psize" : "u_point.x") + ";\n";
  if (key.pointScale && !key.rhw) {
    s += "  float pd = length(cam.xyz);\n";
    s += "  size = u_viewport.w * size * sqrt(1.0 / max(u_pointScale.x + u_pointScale.y * pd + u_pointScale.z * pd * "
         "pd, 1e-6));\n";
  }
  s += "  gl_PointSize = clamp(size, u_point.y, u_point.z);\n";
  s += "}\n";
  return s;
}

std::string fragmentTail(const FixedKey& key) {
  std::string s;
  if (key.specularEnable) s += "  colour.rgb = clamp(colour.rgb + v_specular.rgb, 0.0, 1.0);\n";
  if (key.fogEnable) {
    if (key.fogTable != D3DFOG_NONE) {
      s += "  float f = clamp(" + fogFactor(key.fogTable, "v_depth") + ", 0.0, 1.0);\n";
    } else {
      s += "  float f = clamp(v_fog, 0.0, 1.0);\n";
    }
    s += "  colour.rgb = mix(u_fogColor.rgb, colour.rgb, f);\n";
  }
  if (key.alphaFunc != 0 && key.alphaFunc != D3DCMP_ALWAYS) {
    static const char* const ops[] = {"", "false", "<", "==", "<=", ">", "!=", ">="};
    if (key.alphaFunc == D3DCMP_NEVER) {
      s += "  discard;\n";
    } else if (key.alphaFunc < 8) {
      s += "  int alpha = int(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5);\n";
      s += "  if (!(alpha " + std::string(ops[key.alphaFunc]) + " u_alphaRef)) discard;\n";
    }
  }
  s += "  o_colour = colour;\n";
  return s;
}

namespace {
const char* samplerType(uint32_t kind) {
  switch (kind) {
    case 2: return "samplerCube";
    case 3: return "sampler3D";
    default: return "sampler2D";
  }
}
}  // namespace

std::string fixedFragmentShader(const FixedKey& key) {
  std::string s = "#version 330 core\n";
  s += varyings(key, "in");
  for (uint32_t i = 0; i < 8; ++i) {
    const uint32_t kind = i < key.stages ? key.stage[i].textureKind : 0;
    s += "uniform " + std::string(samplerType(kind)) + " u_s" + n(i) + ";\n";
  }
  s += "uniform vec4 u_tfactor;\nuniform int u_alphaRef;\nuniform vec4 u_fogColor;\nuniform vec4 u_fog;\n";
  s += "out vec4 o_colour;\n";
  s += "void main() {\n  vec4 current = v_diffuse;\n  vec4 temp = vec4(0.0);\n";
  for (uint32_t i = 0; i < key.stages; ++i) {
    const StageKey& st = key.stage[i];
    const std::string si = n(i);
    // A vertex program's stages read the output register their index names.
    const std::string set = key.vertexProgram ? n(st.texCoordIndex & 7) : si;
    std::string tc = key.pointSprite ? "vec4(gl_PointCoord, 0.0, 1.0)" : "v_tex[" + set + "]";
    const uint32_t count = st.transformFlags & 0xFF;
    if ((st.transformFlags & c_ttffProjected) && count >= 2 && !key.pointSprite) {
      const char* last = count == 2 ? "y" : count == 3 ? "z" : "w";
      tc = "(" + tc + " / " + tc + "." + last + ")";
    }
    if (st.textureKind == 0) {
      s += "  vec4 tex" + si + " = vec4(1.0);\n";
    } else if (st.textureKind == 1) {
      s += "  vec4 tex" + si + " = texture(u_s" + si + ", " + tc + ".xy);\n";
    } else {
      s += "  vec4 tex" + si + " = texture(u_s" + si + ", " + tc + ".xyz);\n";
    }
    s += "  {\n";
    s += "    vec4 a1 = " + argument(st.colorArg1, i) + ", a2 = " + argument(st.colorArg2, i) +
         ", a0 = " + argument(st.colorArg0, i) + ";\n";
    s += "    vec3 rgb = clamp(" + operation(st.colorOp, ".rgb", i) + ", 0.0, 1.0);\n";
    if (st.alphaOp == D3DTOP_DISABLE) {
      s += "    float alpha = " + std::string(i == 0 ? "v_diffuse" : "current") + ".a;\n";
    } else if (st.colorOp == 24) {
      s += "    float alpha = rgb.r;\n";
    } else {
      s += "    a1 = " + argument(st.alphaArg1, i) + "; a2 = " + argument(st.alphaArg2, i) +
           "; a0 = " + argument(st.alphaArg0, i) + ";\n";
      s += "    float alpha = clamp(" + operation(st.alphaOp, ".a", i) + ", 0.0, 1.0);\n";
    }
    s += std::string("    ") + ((st.resultArg & c_taSelectMask) == c_taTemp ? "temp" : "current") +
         " = vec4(rgb, alpha);\n";
    s += "  }\n";
  }
  s += "  vec4 colour = current;\n";
  s += fragmentTail(key);
  s += "}\n";
  return s;
}

}  // namespace orka::d3d8::gl
