#pragma once
// Kit: the equipment of one soldier class, an item whose children are the
// arms and kit parts a soldier receives. Handed over whole, it lies on the
// ground after a drop until someone takes it or its time to live runs out.
#include <cstdint>

#include "game/objects/Item.h"

namespace orka::ks {

class KitTemplate;

constexpr tes2::InterfaceId IID_Kit = 50040;
constexpr tes2::ClassId CLSID_KitNetworkable = 39006;

class KitImpl : public ItemImpl {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void stop() override;
  // The time-to-live message: a kit still holding its contents leaves the game.
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;

  // Only a soldier takes a kit.
  void pickUp(tes2::world::IPlayer* player, tes2::world::IObject* holder) override;
  void drop(tes2::world::IPlayer* player, tes2::world::IObject* holder) override;
  // On the server the time to live starts.
  bool activate() override;

  // The network descriptors of the fire arms inside.
  void registerWeaponDescriptors();
  void unregisterWeaponDescriptors();
  // Drops the descriptor a kit registered for one of its weapons, wherever
  // the weapon is now (a soldier carries it once he took the kit).
  static void unregisterWeaponDescriptor(tes2::world::IObject* weapon);

  KitTemplate* kitTemplate() const;

 protected:
  explicit KitImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~KitImpl() override = default;

 private:
  void checkItemIndexes();
};

using Kit = tes2::world::ObjectShell<KitImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
