#pragma once
// The plan interpreters' control entries, one class per entry kind; each
// serves the plan statement type it reports; an entry without its body yet
// fails its statement.
#include "ai/planinterpreter/BAPInterpreter.h"

namespace orka::ks::ai {

class EntryTankMoveTo final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryTankMoveToObject final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryTankMoveToDirection final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class EntryTankResetControls final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class EntryTankTurnTo final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTTurn; }
};

class EntryCarMoveTo final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryCarMoveToDirection final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class EntryCarMoveToObject final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryCarResetControls final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class EntryPlaneMoveTo final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryPlaneMoveToDirection final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class EntryPlaneMoveToObject final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryPlaneAimAt final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class EntryPlaneResetControls final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

// Rolls an aircraft hard to the order's side through the order's angle.
class EntryPlaneRoll3d final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTRoll3d; }
};

class EntryBoatMoveTo final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryBoatMoveToObject final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryBoatMoveToDirection final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class EntryBoatResetControls final : public BAPControlEntry {
 public:
  // Vehicle entries: bodies in VehicleEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class EntryInfanteryMoveTo final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryInfanteryMoveToObject final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryInfanteryMoveToDirection final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class EntryInfanteryResetControls final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class EntryTrigger final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTTrigger; }
};

class EntryTriggerContinously final : public BAPControlEntry {
 public:
  // Soldier and button entries: bodies in SoldierEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTTriggerContinously; }
};

class EntryKeyTurretAimAt final : public BAPControlEntry {
 public:
  // Turret entries: bodies in TurretEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class EntryMouseTurretAimAt final : public BAPControlEntry {
 public:
  // Turret entries: bodies in TurretEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class EntryMouseTurretLookAt final : public BAPControlEntry {
 public:
  // Turret entries: bodies in TurretEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTLookAt; }
};

class EntrySense final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTSense; }
};

class EntrySoldierPose final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTSoldierPose; }
};

class EntryMoveToLight final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryMoveToLightSoldier final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryMoveToMedium final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryMoveToMediumBoat final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryMoveToMediumSoldier final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class EntryMoveToObjectMedium final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryMoveToObjectMediumBoat final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryMoveToObjectMediumSoldier final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class EntryInfoWrapper final : public BAPControlEntry {
 public:
  // Lower-detail entries: bodies in LodEntries.cpp.
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getStatementType() const override { return BAPSTInfoWrapper; }
};

}  // namespace orka::ks::ai
