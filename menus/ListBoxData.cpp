#include "menus/ListBoxData.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(ListBoxData, Data)

}  // namespace orka::glyx
