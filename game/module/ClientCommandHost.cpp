#include "game/module/ClientCommandHost.h"

namespace orka::ks {

IClientCommandHost* g_clientCommandHost = nullptr;
ISoundCommandHost* g_soundCommandHost = nullptr;

bool clientHostExists() { return g_clientCommandHost != nullptr; }
bool soundHostExists() { return g_soundCommandHost != nullptr; }

}  // namespace orka::ks
