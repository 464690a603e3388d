#pragma once
// The plan interpreters' control entries, one class per entry kind; each
// serves the plan statement type it reports.
#include "ai/bot/BAPInterpreter.h"

namespace orka::ks::ai::bap {

class TankMoveTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class TankMoveToObject final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class TankMoveToDirection final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class TankResetControls final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class TankTurnTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTTurn; }
};

class CarMoveTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class CarMoveToDirection final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class CarMoveToObject final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class CarResetControls final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class PlaneMoveTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class PlaneMoveToDirection final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class PlaneMoveToObject final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class PlaneAimAt final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class PlaneResetControls final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class BoatMoveTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class BoatMoveToObject final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class BoatMoveToDirection final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class BoatResetControls final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class InfanteryMoveTo final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class InfanteryMoveToObject final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class InfanteryMoveToDirection final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToDirection; }
};

class InfanteryResetControls final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTResetControls; }
};

class Trigger final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTTrigger; }
};

class TriggerContinously final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTTriggerContinously; }
};

class KeyTurretAimAt final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class MouseTurretAimAt final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTAimAt; }
};

class MouseTurretLookAt final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTLookAt; }
};

class Sense final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTSense; }
};

class SoldierPose final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTSoldierPose; }
};

class MoveToLight final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class MoveToLightSoldier final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class MoveToMedium final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class MoveToMediumBoat final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class MoveToMediumSoldier final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveTo; }
};

class MoveToObjectMedium final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class MoveToObjectMediumBoat final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class MoveToObjectMediumSoldier final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTMoveToObject; }
};

class InfoWrapper final : public BAPControlEntry {
 public:
  BAPStatementType getStatementType() const override { return BAPSTInfoWrapper; }
};

}  // namespace orka::ks::ai::bap
