#include "game/module/ClientCommandHost.h"

namespace orka::ks {

tes2::Hook<IClientCommandHost*> g_clientCommandHost{"g_clientCommandHost"};
tes2::Hook<ISoundCommandHost*> g_soundCommandHost{"g_soundCommandHost"};

bool clientHostExists() { return g_clientCommandHost != nullptr; }
bool soundHostExists() { return g_soundCommandHost != nullptr; }

}  // namespace orka::ks
