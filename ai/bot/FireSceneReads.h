#pragma once
// What the program's fire scenes read of an AI object: one of its parts, one
// of its template's plug-ins; null when it lacks it.
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AITemplates.h"

namespace orka::ks::ai {

template <class Part>
Part* partOf(const AIObjectInformation* information, int index) {
  return information ? dynamic_cast<Part*>(information->getPart(index)) : nullptr;
}

template <class PlugIn>
const PlugIn* plugInOf(const AIObjectInformation* information, int kind) {
  const AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const PlugIn*>(aiTemplate->getPlugIn(kind)) : nullptr;
}

}  // namespace orka::ks::ai
