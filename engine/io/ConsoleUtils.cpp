// Console object Utils: small calculations for scripts (integer remainder,
// vector components, expression truth, one arithmetic operator).
#include "engine/core/ConsoleCommand.h"
#include "engine/io/ConsoleExpression.h"

namespace orka::tes2::io {
namespace {

ConsoleCommandList& ioList() { return getModuleCommandList("io"); }

Vec3 withComponent(Vec3 v, int index, float value) {
  (index == 0 ? v.x : index == 1 ? v.y : v.z) = value;
  return v;
}

ConsoleObject s_utils("Utils", c_fullAccess, true);

ConsoleFunction s_modI(ioList(), "modI", CKMethod, "int", {"int", "int"}, 2, 2,
                       [](ConsoleFunction& call) {
                         int64_t a = call.argInt(0), b = call.argInt(1);
                         // The remainder takes the sign of a; by zero it is 0.
                         call.setResultInt(b == 0 ? 0 : static_cast<int32_t>(a % b));
                       });
ConsoleFunction s_setV3X(ioList(), "setV3X", CKMethod, "Vec3", {"Vec3", "float"}, 2, 2,
                         [](ConsoleFunction& call) {
                           call.setResultVec3(withComponent(call.argVec3(0), 0, call.argFloat(1)));
                         });
ConsoleFunction s_setV3Y(ioList(), "setV3Y", CKMethod, "Vec3", {"Vec3", "float"}, 2, 2,
                         [](ConsoleFunction& call) {
                           call.setResultVec3(withComponent(call.argVec3(0), 1, call.argFloat(1)));
                         });
ConsoleFunction s_setV3Z(ioList(), "setV3Z", CKMethod, "Vec3", {"Vec3", "float"}, 2, 2,
                         [](ConsoleFunction& call) {
                           call.setResultVec3(withComponent(call.argVec3(0), 2, call.argFloat(1)));
                         });
ConsoleFunction s_getV3X(ioList(), "getV3X", CKMethod, "float", {"Vec3"}, 1, 1,
                         [](ConsoleFunction& call) { call.setResultFloat(call.argVec3(0).x); });
ConsoleFunction s_getV3Y(ioList(), "getV3Y", CKMethod, "float", {"Vec3"}, 1, 1,
                         [](ConsoleFunction& call) { call.setResultFloat(call.argVec3(0).y); });
ConsoleFunction s_getV3Z(ioList(), "getV3Z", CKMethod, "float", {"Vec3"}, 1, 1,
                         [](ConsoleFunction& call) { call.setResultFloat(call.argVec3(0).z); });
ConsoleFunction s_expr(ioList(), "expr", CKMethod, "bool",
                       {"std::string", "std::string", "std::string"}, 1, 3,
                       [](ConsoleFunction& call) {
                         int n = call.argumentCount();
                         std::string error;
                         bool truth = evaluateExpression(
                             call.argText(0), n > 1 ? call.argText(1) : std::string(),
                             n > 2 ? call.argText(2) : std::string(), error);
                         call.setResultBool(error.empty() && truth);
                       });
ConsoleFunction s_mathExprI(ioList(), "mathExprI", CKMethod, "int", {"int", "std::string", "int"},
                            3, 3, [](ConsoleFunction& call) {
                              call.setResultInt(
                                  calculateInt(call.argInt(0), call.argText(1), call.argInt(2)));
                            });
ConsoleFunction s_mathExprF(ioList(), "mathExprF", CKMethod, "float",
                            {"float", "std::string", "float"}, 3, 3, [](ConsoleFunction& call) {
                              call.setResultFloat(calculateFloat(call.argFloat(0), call.argText(1),
                                                                 call.argFloat(2)));
                            });
ConsoleFunction s_mathExprV2(ioList(), "mathExprV2", CKMethod, "Vec2",
                             {"Vec2", "std::string", "Vec2"}, 3, 3, [](ConsoleFunction& call) {
                               Vec2 result = call.argVec2(0);
                               calculateVec2(result, call.argVec2(0), call.argText(1),
                                             call.argVec2(2));
                               call.setResultVec2(result);
                             });
ConsoleFunction s_mathExprV3(ioList(), "mathExprV3", CKMethod, "Vec3",
                             {"Vec3", "std::string", "Vec3"}, 3, 3, [](ConsoleFunction& call) {
                               Vec3 result = call.argVec3(0);
                               calculateVec3(result, call.argVec3(0), call.argText(1),
                                             call.argVec3(2));
                               call.setResultVec3(result);
                             });
ConsoleFunction s_mathExprV4(ioList(), "mathExprV4", CKMethod, "Vec4",
                             {"Vec4", "std::string", "Vec4"}, 3, 3, [](ConsoleFunction& call) {
                               Vec4 result = call.argVec4(0);
                               calculateVec4(result, call.argVec4(0), call.argText(1),
                                             call.argVec4(2));
                               call.setResultVec4(result);
                             });

}  // namespace
}  // namespace orka::tes2::io
