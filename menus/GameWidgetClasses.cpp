#include "menus/GameGuiClasses.h"
#include "menus/KsButtonNodes.h"
#include "menus/KsColorNodes.h"
#include "menus/KsFillNodes.h"
#include "menus/KsOccupiedVehicle.h"
#include "menus/KsPictureNodes.h"
#include "menus/KsTimeoutNodes.h"

namespace orka::glyx {

void registerGameWidgetClasses() {
  // Asking for each record links its file and registers the class.
  for (ClassInfo* record : {&KsButtonNode::staticClassInfo(), &KsSelectButtonNode::staticClassInfo(),
                            &KsNavigationButtonNode::staticClassInfo(), &KsVariablePictureNode::staticClassInfo(),
                            &KsTransformNode::staticClassInfo(), &KsTransformNodeSize::staticClassInfo(),
                            &KsAnimationNode::staticClassInfo(), &KsBinkNode::staticClassInfo(),
                            &KsCrosshairNode::staticClassInfo(), &KsPictureFillNode::staticClassInfo(),
                            &KsVariablePictureFillNode::staticClassInfo(),
                            &KsVariablePictureFillNode2::staticClassInfo(), &KsScrollPictureNode::staticClassInfo(),
                            &KsVariableTimeoutActionNode::staticClassInfo(),
                            &KsVariableTimeoutActionNode2::staticClassInfo(),
                            &KsOccupiedVehicleNode::staticClassInfo(), &KsOccupiedVehicleData::staticClassInfo(),
                            &KsColorData::staticClassInfo(), &KsColorFillNode::staticClassInfo(),
                            &KsGaugeNode::staticClassInfo(), &KsRectangle::staticClassInfo()})
    (void)record;
}

}  // namespace orka::glyx
