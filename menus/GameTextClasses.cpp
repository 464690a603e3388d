#include "menus/GameGuiClasses.h"
#include "menus/KsAddSubEffectNodes.h"
#include "menus/KsColorEffects.h"
#include "menus/KsCreditsNode.h"
#include "menus/KsLocaleData.h"
#include "menus/KsSliderNodes.h"
#include "menus/KsStyles.h"
#include "menus/KsTextNode.h"
#include "menus/KsVerticalScrollNodes.h"

namespace orka::glyx {

void registerGameTextClasses() {
  // Naming each class keeps its file, and with it its registration, in the program.
  for (ClassInfo* info :
       {&KsStyle::staticClassInfo(), &KsStyle2::staticClassInfo(), &KsLeftOutlineStyle::staticClassInfo(),
        &KsCenterStyle::staticClassInfo(), &KsOutlineStyle::staticClassInfo(), &KsTextNode::staticClassInfo(),
        &KsAddSubEffectNode::staticClassInfo(), &KsAddSubNextEffectNode::staticClassInfo(),
        &KsMultiplyColorEffect::staticClassInfo(), &KsMultiplyColorEffect2::staticClassInfo(),
        &KsSliderNode::staticClassInfo(), &KsFixedSliderNode::staticClassInfo(), &KsCreditsNode::staticClassInfo(),
        &KsVerticalScrollNode::staticClassInfo(), &KsVerticalScrollExNode::staticClassInfo(),
        &KsLocaleData::staticClassInfo(), &KsLocaleStringData::staticClassInfo(), &KsLocaleNode::staticClassInfo()})
    (void)info;
}

}  // namespace orka::glyx
