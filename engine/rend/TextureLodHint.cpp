#include "engine/rend/TextureLodHint.h"

namespace orka::tes2 {

namespace {
float s_hint = -1.0f;
}

void setTextureLodHint(float hint) { s_hint = hint; }
float getTextureLodHint() { return s_hint; }

}  // namespace orka::tes2
