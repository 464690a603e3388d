#pragma once
// The AI's long-lived singletons (the handle table, the template registries,
// the behaviour registry, the AI settings and the AI console) exist from
// program start, and a level's AI scripts replace them wholesale with AI.reset
// and tear them down with AI.kill. Main thread only.
#include <string>

namespace orka::ks::ai {

// Creates the singletons in program start-up order, each into its global.
void startAI();
// AI.kill, then fresh singletons; the game's AI-level switch goes off.
// Answers "AI reseted.".
std::string resetAI();
// Empties the services that live on and destroys the singletons, clearing each
// global; those already gone are skipped. Answers "AI shut down.".
std::string killAI();

}  // namespace orka::ks::ai
