#pragma once
// The portal manager follows chosen moving objects (passers) through the
// doorways of chosen static objects (cells) and tells listeners of every
// passage. The AI listens to the objects it drives.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IModule;
}

namespace orka::tes2::world {

class IObject;

constexpr InterfaceId IID_IPortalManager = 3779117819u;
constexpr ClassId CLSID_PortalManager = 283933184;

enum PortalEventKind : int32_t {
  PEKEntered = 0,
  PEKLeft = 1,
};

class PortalEvent {
 public:
  PortalEvent(int32_t kind, IObject* passer, IObject* cell, int32_t portalId)
      : m_kind(kind), m_passer(passer), m_cell(cell), m_portalId(portalId) {}
  virtual ~PortalEvent() = default;
  int32_t getKind() const { return m_kind; }
  IObject* getPasser() const { return m_passer; }
  IObject* getCell() const { return m_cell; }
  // The id the cell's mesh gives the crossed portal.
  int32_t getPortalId() const { return m_portalId; }

 private:
  int32_t m_kind;
  IObject* m_passer;
  IObject* m_cell;
  int32_t m_portalId;
};

class IPortalListener {
 public:
  // The event lives only during the call.
  virtual void onPortalEvent(const PortalEvent& event) = 0;

 protected:
  ~IPortalListener() = default;
};

class IPortalManager : public IBase {
 public:
  // The point is in the object's own frame.
  virtual void registerPasser(IObject* object, const Vec3& offset) = 0;
  virtual void unregisterPasser(IObject* object) = 0;
  virtual void registerCell(IObject* object) = 0;
  virtual void unregisterCell(IObject* object) = 0;
  virtual void addListener(int32_t kind, IPortalListener* listener) = 0;
  virtual void removeListener(int32_t kind, IPortalListener* listener) = 0;
  // False when the object is no registered passer.
  virtual bool addPasserListener(int32_t kind, IObject* passer, IPortalListener* listener) = 0;
  virtual bool removePasserListener(int32_t kind, IObject* passer, IPortalListener* listener) = 0;
  // False when the object is no cell.
  virtual bool addCellListener(int32_t kind, IObject* cell, IPortalListener* listener) = 0;
  virtual bool removeCellListener(int32_t kind, IObject* cell, IPortalListener* listener) = 0;
  // Moves every passer's point from its last place to its current one.
  virtual void update(float tickTime) = 0;
  // The portals as lines, while Portal.showStats is on.
  virtual void drawDebug() = 0;
};

// The "PortalManager" singleton; null until the registry creates it.
extern Hook<IPortalManager*> g_portalManager;

IModule* createPortalModule();

}  // namespace orka::tes2::world
