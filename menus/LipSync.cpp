#include "menus/LipSync.h"

#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks {

using namespace ai;

std::string lipSyncUsEnglish(int32_t id) {
  switch (id) {
    case RMLocalDefending:
      return "i_eoimie";
    case RMLocalAttacking:
      return "iei";
    case RMLocalRoger:
      return "eoie";
    case RMLocalNegative:
      return "eie";
    case RMLocalWait:
      return "eie";
    case RMLocalFire:
      return "IEO";
    case RMLocalHoldFire:
      return "O;ieo";
    case RMLocalFireInHole:
      return "IE-OEIOOOOO;-";
    case RMLocalMedic:
      return "MIMI";
    case RMLocalTakeCover:
      return "IOMOE";
    case RMLocalBailOut:
      return "IEIO";
    case RMLocalCoverMe:
      return "IOE";
    case RMLocalHoldPosition:
      return "OE-I-OMIE";
    case RMLocalYouTakePoint:
      return "oeomIE";
    case RMLocalFallBack:
      return "OEI";
    case RMLocalStickTogether:
      return "ieoi";
    case RMLocalFollowMe:
      return "EOME";
    case RMLocalGo:
      return "EMO-EMO;EMO";
    case RMLocalGetIn:
      return "ieoi";
    case RMLocalCheckYourSix:
      return "IOMOE";
    case RMLocalAbandonShip:
      return "IEIO";
    case RMLocalNeedRepairs:
      return "MIMI";
    default:
      return {};
  }
}

std::string lipSyncEnglish(int32_t id) {
  switch (id) {
    case RMLocalDefending:
      return "ieoimie";
    case RMLocalAttacking:
      return "ie_ie_";
    case RMLocalRoger:
      return "oie";
    case RMLocalNegative:
      return "o";
    case RMLocalWait:
      return "ie";
    case RMLocalFire:
      return "IEO";
    case RMLocalHoldFire:
      return "O;ieo";
    case RMLocalFireInHole:
      return "IEOEIOOOOO;-";
    case RMLocalMedic:
      return "MIMI";
    case RMLocalTakeCover:
      return "IMOE";
    case RMLocalBailOut:
      return "IEO";
    case RMLocalCoverMe:
      return "oe";
    case RMLocalHoldPosition:
      return "oeiOMIE";
    case RMLocalYouTakePoint:
      return "oemie";
    case RMLocalFallBack:
      return "OEI";
    case RMLocalStickTogether:
      return "ie_eoei";
    case RMLocalFollowMe:
      return "EOME";
    case RMLocalGo:
      return "eo";
    case RMLocalGetIn:
      return "im_eoieoe";
    case RMLocalCheckYourSix:
      return "IEOEO;-IMOE";
    case RMLocalAbandonShip:
      return "IEO";
    case RMLocalNeedRepairs:
      return "MIMI";
    default:
      return {};
  }
}

std::string lipSyncRussian(int32_t id) {
  switch (id) {
    case RMLocalDefending:
      return "ieo_oime";
    case RMLocalAttacking:
      return "ieo;io";
    case RMLocalRoger:
      return "ei";
    case RMLocalNegative:
      return "ie";
    case RMLocalWait:
      return "oeI";
    case RMLocalFire:
      return "iEO";
    case RMLocalHoldFire:
      return "EMIEO";
    case RMLocalFireInHole:
      return "IEOEIO";
    case RMLocalMedic:
      return "MIMI";
    case RMLocalTakeCover:
      return "OEIEI";
    case RMLocalBailOut:
      return "EIMEIOEO";
    case RMLocalCoverMe:
      return "IEOE";
    case RMLocalHoldPosition:
      return "oeieMIo";
    case RMLocalYouTakePoint:
      return "imeieoe";
    case RMLocalFallBack:
      return "ioE";
    case RMLocalStickTogether:
      return "ieo;miE";
    case RMLocalFollowMe:
      return "EIMO";
    case RMLocalGo:
      return "eiO";
    case RMLocalGetIn:
      return "ieoi";
    case RMLocalCheckYourSix:
      return "IOMOE";
    case RMLocalAbandonShip:
      return "IEIO";
    case RMLocalNeedRepairs:
      return "MIMI";
    default:
      return {};
  }
}

std::string lipSyncGerman(int32_t id) {
  switch (id) {
    case RMLocalDefending:
      return "ieoi;mio-e";
    case RMLocalAttacking:
      return "iEI";
    case RMLocalRoger:
      return "Oie";
    case RMLocalNegative:
      return "ei";
    case RMLocalWait:
      return "EI__ieiooe;_";
    case RMLocalFire:
      return "IO--IO";
    case RMLocalHoldFire:
      return "OMEIE";
    case RMLocalFireInHole:
      return "IEO;-OEIO";
    case RMLocalMedic:
      return "Eim_;i_om_iioie_";
    case RMLocalTakeCover:
      return "IEMIO";
    case RMLocalBailOut:
      return "IOEI";
    case RMLocalCoverMe:
      return "IEOE";
    case RMLocalHoldPosition:
      return "oeioMIE";
    case RMLocalYouTakePoint:
      return "Omi_eimin";
    case RMLocalFallBack:
      return "IEOEE-";
    case RMLocalStickTogether:
      return "IE-EOEIEII-";
    case RMLocalFollowMe:
      return "EOME";
    case RMLocalGo:
      return "ei_EO";
    case RMLocalGetIn:
      return "EOIOE";
    case RMLocalCheckYourSix:
      return "IOE";
    case RMLocalAbandonShip:
      return "IOEI";
    case RMLocalNeedRepairs:
      return "MIMI";
    default:
      return {};
  }
}

std::string lipSyncJapanese(int32_t id) {
  switch (id) {
    case RMLocalDefending:
      return "ie;OOemi";
    case RMLocalAttacking:
      return "oeOOIEIEM-";
    case RMLocalRoger:
      return "oe";
    case RMLocalNegative:
      return "ei";
    case RMLocalWait:
      return "EI";
    case RMLocalFire:
      return "IMO";
    case RMLocalHoldFire:
      return "EI";
    case RMLocalFireInHole:
      return "IEO;OI";
    case RMLocalMedic:
      return "EMI";
    case RMLocalTakeCover:
      return "IEO";
    case RMLocalBailOut:
      return "ieO";
    case RMLocalCoverMe:
      return "imO";
    case RMLocalHoldPosition:
      return "IMOEI";
    case RMLocalYouTakePoint:
      return "IEO;OEI";
    case RMLocalFallBack:
      return "IEO";
    case RMLocalStickTogether:
      return "IE-I";
    case RMLocalFollowMe:
      return "IEOE";
    case RMLocalGo:
      return "EOI";
    case RMLocalGetIn:
      return "IE-I";
    case RMLocalCheckYourSix:
      return "IEO-";
    case RMLocalAbandonShip:
      return "ieO-";
    case RMLocalNeedRepairs:
      return "EMI-";
    default:
      return {};
  }
}

std::string lipSyncText(const std::string& language, int32_t id) {
  if (language == "UsEnglish") return lipSyncUsEnglish(id);
  if (language == "English") return lipSyncEnglish(id);
  if (language == "Russian") return lipSyncRussian(id);
  if (language == "German") return lipSyncGerman(id);
  if (language == "Japanese") return lipSyncJapanese(id);
  return lipSyncUsEnglish(id);
}

}  // namespace orka::ks
