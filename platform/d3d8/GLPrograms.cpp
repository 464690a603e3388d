// Shader programs: validated vs.1.x and ps.1.x token streams translated into
// GLSL bodies, and the shaders around them.
#include <cstring>
#include <set>

#include "platform/d3d8/GLDevice.h"
#include "platform/d3d8/ShaderOpcodes.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"

namespace orka::d3d8::gl {

using namespace shader;

namespace {

std::string n(uint32_t v) { return std::to_string(v); }

std::string floatText(float f) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  std::string s = text;
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  if (s == "inf") return "3.4e38";
  if (s == "-inf") return "-3.4e38";
  if (s == "nan" || s == "-nan") return "0.0";
  return s;
}

const char* const c_components = "xyzw";

std::string swizzleText(uint32_t token) {
  if ((token & kSwizzleMask) == kNoSwizzle) return "";
  std::string s = ".";
  for (uint32_t i = 0; i < 4; ++i) s += c_components[swizzleComponent(token, i)];
  return s;
}

std::string maskText(uint32_t token) {
  const uint32_t mask = (token & kWriteMaskMask) >> 16;
  if (mask == 0xF || mask == 0) return "";
  std::string s = ".";
  for (uint32_t i = 0; i < 4; ++i) {
    if (mask & (1u << i)) s += c_components[i];
  }
  return s;
}

class Translator {
 public:
  Translator(const uint32_t* tokens, bool pixel) : m_tokens(tokens), m_pixel(pixel) {}

  bool run(std::string& body, std::string& error) {
    const Validation v = validateProgram(m_tokens, kUnbounded);
    if (!v.ok) {
      error = "invalid program at token " + std::to_string(v.at) + ": " + v.message;
      return false;
    }
    m_version = m_tokens[0] & 0xFFFF;
    size_t i = 1;
    while (i < v.length) {
      const uint32_t t = m_tokens[i];
      if (t == kEndToken) break;
      const uint32_t op = t & kOpcodeMask;
      if (op == OpComment) {
        i += 1 + commentWords(t);
        continue;
      }
      const OpcodeInfo* info = findOpcode(op);
      if (!info) {
        error = "unknown opcode " + std::to_string(op);
        return false;
      }
      const size_t params = info->destinations + info->sources + (op == OpDef ? kDefLiterals : 0);
      if (!instruction(op, m_tokens + i + 1, error)) return false;
      i += 1 + params;
    }
    body = m_code;
    return true;
  }

  std::set<uint32_t> inputs;  // vertex registers read
  uint32_t version() const { return m_version; }

 private:
  std::string reg(uint32_t token, bool destination) {
    const uint32_t type = registerType(token), number = registerNumber(token);
    if (m_pixel) {
      switch (type) {
        case RegTemp: return "r" + n(number);
        case RegInput: return number == 0 ? "v_diffuse" : "v_specular";
        case RegConst: return "c" + n(number);
        case RegTexture: return "t" + n(number);
        default: return "r0";
      }
    }
    switch (type) {
      case RegTemp: return "r" + n(number);
      case RegInput: inputs.insert(number); return "v" + n(number);
      case RegConst:
        if (!destination && (token & kRelativeAddressing)) return "constant(a0 + " + n(number) + ")";
        return "u_c[" + n(number) + "]";
      case RegAddress: return "a0v";
      case RegRasterOut: return number == RasterPosition ? "oPos" : number == RasterFog ? "oFog" : "oPts";
      case RegAttributeOut: return "oD" + n(number & 1);
      case RegTexCoordOut: return "oT[" + n(number & 7) + "]";
      default: return "r0";
    }
  }

  // A source with its swizzle and modifier.
  std::string source(uint32_t token) {
    std::string r = reg(token, false) + swizzleText(token);
    switch ((token & kSourceModifierMask) >> kSourceModifierShift) {
      case SrcNegate: return "(-" + r + ")";
      case SrcBias: return "(" + r + " - 0.5)";
      case SrcBiasNegate: return "(0.5 - " + r + ")";
      case SrcSign: return "(2.0 * " + r + " - 1.0)";
      case SrcSignNegate: return "(1.0 - 2.0 * " + r + ")";
      case SrcComplement: return "(1.0 - " + r + ")";
      case SrcX2: return "(2.0 * " + r + ")";
      case SrcX2Negate: return "(-2.0 * " + r + ")";
      default: return r;
    }
  }

  // The row `row` of a matrix source: the register `row` above it.
  std::string matrixRow(uint32_t token, uint32_t row) {
    return source((token & ~kRegisterNumberMask) | ((registerNumber(token) + row) & kRegisterNumberMask));
  }

  void assign(uint32_t dst, const std::string& value) {
    std::string v = value;
    const uint32_t shift = (dst & kResultShiftMask) >> kResultShiftShift;
    static const char* const scales[16] = {"", "2.0", "4.0", "8.0", "", "",      "",     "",
                                           "", "",    "",    "",    "", "0.125", "0.25", "0.5"};
    if (shift && scales[shift][0]) v = "(" + v + ") * " + scales[shift];
    if (dst & kResultSaturate) v = "clamp(" + v + ", 0.0, 1.0)";
    // Pixel registers hold -1 to 1.
    if (m_pixel) v = "clamp(" + v + ", -1.0, 1.0)";
    const std::string mask = maskText(dst);
    const std::string target = reg(dst, true);
    if (!m_pixel && registerType(dst) == RegAddress) {
      m_code += "  a0 = int(floor((" + v + ").x));\n";
      return;
    }
    m_code += "  " + target + mask + " = (" + v + ")" + mask + ";\n";
  }

  bool instruction(uint32_t op, const uint32_t* p, std::string& error) {
    auto s = [&](int i) { return source(p[1 + i]); };
    const uint32_t d = p[0];
    switch (op) {
      case OpNop: return true;
      case OpMov: assign(d, s(0)); return true;
      case OpAdd: assign(d, s(0) + " + " + s(1)); return true;
      case OpSub: assign(d, s(0) + " - " + s(1)); return true;
      case OpMad: assign(d, s(0) + " * " + s(1) + " + " + s(2)); return true;
      case OpMul: assign(d, s(0) + " * " + s(1)); return true;
      case OpRcp: assign(d, "vec4(reciprocal((" + s(0) + ").w))"); return true;
      case OpRsq: assign(d, "vec4(reciprocal(sqrt(abs((" + s(0) + ").w))))"); return true;
      case OpDp3: assign(d, "vec4(dot((" + s(0) + ").xyz, (" + s(1) + ").xyz))"); return true;
      case OpDp4: assign(d, "vec4(dot(" + s(0) + ", " + s(1) + "))"); return true;
      case OpMin: assign(d, "min(" + s(0) + ", " + s(1) + ")"); return true;
      case OpMax: assign(d, "max(" + s(0) + ", " + s(1) + ")"); return true;
      case OpSlt: assign(d, "vec4(lessThan(" + s(0) + ", " + s(1) + "))"); return true;
      case OpSge: assign(d, "vec4(greaterThanEqual(" + s(0) + ", " + s(1) + "))"); return true;
      case OpExp: assign(d, "vec4(exp2((" + s(0) + ").w))"); return true;
      case OpExpP: assign(d, "expPartial((" + s(0) + ").w)"); return true;
      case OpLog: assign(d, "vec4(logFull((" + s(0) + ").w))"); return true;
      case OpLogP: assign(d, "logPartial((" + s(0) + ").w)"); return true;
      case OpLit: assign(d, "lighting(" + s(0) + ")"); return true;
      case OpDst:
        assign(d, "vec4(1.0, (" + s(0) + ").y * (" + s(1) + ").y, (" + s(0) + ").z, (" + s(1) + ").w)");
        return true;
      case OpFrc: assign(d, "fract(" + s(0) + ")"); return true;
      case OpLrp: assign(d, "mix(" + s(2) + ", " + s(1) + ", " + s(0) + ")"); return true;
      case OpCnd: assign(d, "((" + s(0) + ").w > 0.5 ? " + s(1) + " : " + s(2) + ")"); return true;
      case OpCmp:
        assign(d, "mix(" + s(2) + ", " + s(1) + ", vec4(greaterThanEqual(" + s(0) + ", vec4(0.0))))");
        return true;
      case OpM4x4:
      case OpM4x3:
      case OpM3x4:
      case OpM3x3:
      case OpM3x2: {
        const bool four = op == OpM4x4 || op == OpM4x3;
        const uint32_t rows = op == OpM4x4 || op == OpM3x4 ? 4 : op == OpM3x2 ? 2 : 3;
        std::string v = "vec4(";
        for (uint32_t r = 0; r < 4; ++r) {
          if (r) v += ", ";
          if (r >= rows) {
            v += "0.0";
          } else if (four) {
            v += "dot(" + s(0) + ", " + matrixRow(p[2], r) + ")";
          } else {
            v += "dot((" + s(0) + ").xyz, (" + matrixRow(p[2], r) + ").xyz)";
          }
        }
        v += ")";
        // Only the rows the matrix has are written.
        const uint32_t keep = (1u << rows) - 1;
        const uint32_t mask = ((d & kWriteMaskMask) >> 16) & keep;
        assign((d & ~kWriteMaskMask) | (mask << 16), v);
        return true;
      }
      case OpDef: {
        float f[4];
        std::memcpy(f, p + 1, sizeof f);
        m_code += "  " + reg(d, true) + " = vec4(" + floatText(f[0]) + ", " + floatText(f[1]) + ", " + floatText(f[2]) +
                  ", " + floatText(f[3]) + ");\n";
        return true;
      }
      case OpTex: {
        const uint32_t t = registerNumber(d) & 3;
        m_code += "  t" + n(t) + " = sampleStage" + n(t) + "();\n";
        m_samplers.insert(t);
        return true;
      }
      case OpTexCoord: {
        const uint32_t t = registerNumber(d) & 3;
        m_code += "  t" + n(t) + " = vec4(clamp(v_tex[" + n(t) + "].xyz, 0.0, 1.0), 1.0);\n";
        return true;
      }
      case OpTexKill: {
        const uint32_t t = registerNumber(d) & 3;
        m_code += "  if (any(lessThan(v_tex[" + n(t) + "].xyz, vec3(0.0)))) discard;\n";
        return true;
      }
      default: error = "instruction " + std::to_string(op) + " is not translated"; return false;
    }
  }

  const uint32_t* m_tokens;
  bool m_pixel;
  uint32_t m_version = 0;
  std::string m_code;
  std::set<uint32_t> m_samplers;
};

const char* c_vertexHelpers = R"(float reciprocal(float x) { return x == 0.0 ? 3.4e38 : 1.0 / x; }
float logFull(float x) { return x == 0.0 ? -3.4e38 : log2(abs(x)); }
vec4 expPartial(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 logPartial(float x) {
  float l = logFull(x);
  float e = floor(l);
  return vec4(e, abs(x) / exp2(e), l, 1.0);
}
vec4 lighting(vec4 s) {
  float p = clamp(s.w, -128.0, 128.0);
  return vec4(1.0, max(s.x, 0.0), s.x > 0.0 && s.y > 0.0 ? pow(s.y, p) : 0.0, 1.0);
}
)";

}  // namespace

bool translateVertexProgram(const uint32_t* tokens, std::string& body, std::string& error) {
  if (!tokens || !isVertexVersion(tokens[0])) {
    error = "not a vertex program";
    return false;
  }
  Translator t(tokens, false);
  if (!t.run(body, error)) return false;
  std::string inputs;
  for (uint32_t i : t.inputs) inputs += "layout(location = " + n(i) + ") in vec4 v" + n(i) + ";\n";
  body = inputs + "\n" + body;  // declarations, a blank line, then the statements
  return true;
}

bool translatePixelProgram(const uint32_t* tokens, std::string& body, uint32_t& version, std::string& error) {
  if (!tokens || !isPixelVersion(tokens[0])) {
    error = "not a pixel program";
    return false;
  }
  Translator t(tokens, true);
  if (!t.run(body, error)) return false;
  version = t.version();
  return true;
}

std::string programVertexSource(const VertexShaderObject& shader, const FixedKey& key) {
  const size_t split = shader.body.find("\n\n");
  std::string s = "#version 330 core\n";
  s += shader.body.substr(0, split + 1);
  s += "uniform vec4 u_c[96];\nuniform vec4 u_pixel;\nuniform vec4 u_point;\n";
  const std::string q = key.flat ? "flat " : "";
  s += q + "out vec4 v_diffuse;\n" + q +
       "out vec4 v_specular;\nout vec4 v_tex[8];\nout float v_fog;\nout float v_depth;\n";
  s += c_vertexHelpers;
  s += "vec4 constant(int i) { return i >= 0 && i < 96 ? u_c[i] : vec4(0.0); }\n";
  s += "void main() {\n";
  s += "  vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0), r3 = vec4(0.0), r4 = vec4(0.0), r5 = vec4(0.0);\n";
  s += "  vec4 r6 = vec4(0.0), r7 = vec4(0.0), r8 = vec4(0.0), r9 = vec4(0.0), r10 = vec4(0.0), r11 = vec4(0.0);\n";
  s += "  vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0), oD0 = vec4(1.0), oD1 = vec4(0.0), oFog = vec4(1.0), oPts = u_point;\n";
  s += "  vec4 oT[8];\n  for (int i = 0; i < 8; ++i) oT[i] = vec4(0.0, 0.0, 0.0, 1.0);\n";
  s += "  int a0 = 0;\n  vec4 a0v = vec4(0.0);\n";
  s += shader.body.substr(split + 2);
  s += "  vec4 clip = oPos;\n";
  s += clipFixup();
  s += "  v_diffuse = clamp(oD0, 0.0, 1.0);\n  v_specular = clamp(oD1, 0.0, 1.0);\n";
  s += "  for (int i = 0; i < 8; ++i) v_tex[i] = oT[i];\n";
  s += "  v_fog = clamp(oFog.x, 0.0, 1.0);\n  v_depth = abs(clip.w);\n";
  s += "  gl_PointSize = clamp(oPts.x, u_point.y, u_point.z);\n";
  s += "}\n";
  return s;
}

std::string programFragmentSource(const PixelShaderObject& shader, const FixedKey& key) {
  const std::string q = key.flat ? "flat " : "";
  std::string s = "#version 330 core\n";
  s += q + "in vec4 v_diffuse;\n" + q + "in vec4 v_specular;\nin vec4 v_tex[8];\nin float v_fog;\nin float v_depth;\n";
  s += "uniform vec4 u_pc[8];\nuniform int u_alphaRef;\nuniform vec4 u_fogColor;\nuniform vec4 u_fog;\n";
  static const char* const types[] = {"sampler2D", "sampler2D", "samplerCube", "sampler3D"};
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t kind = i < key.stages ? key.stage[i].textureKind : 0;
    s += std::string("uniform ") + types[kind] + " u_s" + n(i) + ";\n";
    const std::string coords = kind == 2 || kind == 3 ? "v_tex[" + n(i) + "].xyz" : "v_tex[" + n(i) + "].xy";
    s += "vec4 sampleStage" + n(i) + "() { return " +
         (kind ? "texture(u_s" + n(i) + ", " + coords + ")" : "vec4(1.0)") + "; }\n";
  }
  s += "out vec4 o_colour;\n";
  s += "void main() {\n";
  s += "  vec4 r0 = vec4(0.0), r1 = vec4(0.0), t0 = vec4(0.0), t1 = vec4(0.0), t2 = vec4(0.0), t3 = vec4(0.0);\n";
  for (uint32_t i = 0; i < 8; ++i) s += "  vec4 c" + n(i) + " = u_pc[" + n(i) + "];\n";
  s += shader.body;
  s += "  vec4 colour = r0;\n";
  // The specular sum belongs to the fixed-function stages only.
  FixedKey tail = key;
  tail.specularEnable = false;
  s += fragmentTail(tail);
  s += "}\n";
  return s;
}

}  // namespace orka::d3d8::gl
