#include "engine/net/NetworkDescriptorManager.h"

#include <algorithm>
#include <new>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::net {

Hook<NetworkDescriptorManager*> g_networkDescriptorManager{"g_networkDescriptorManager"};
Hook<IDescriptorNotices*> g_descriptorNotices{"g_descriptorNotices"};

namespace {

constexpr uint32_t c_projectileTemplateClass = 38037;

world::IPlayerControlObject* pcoOf(world::IObject* object) {
  return queryAs<world::IPlayerControlObject>(object, world::IID_IPlayerControlObject);
}

bool forcesId(Networkable* networkable) {
  return networkable->getInfo() && networkable->getInfo()->getForceNetworkableId();
}

bool isUnique(Networkable* networkable) {
  return networkable->getInfo() && networkable->getInfo()->getIsUnique();
}

world::IObject* rootOf(world::IObject* object) {
  while (world::IObject* parent = object->getParent()) object = parent;
  return object;
}

// Every player control object below first, depth first, also below other ones.
void collectControlObjects(world::IObject* first, std::vector<world::IObject*>& out) {
  for (world::IObject* child = first; child; child = child->getNextSibling()) {
    if (pcoOf(child)) out.push_back(child);
    collectControlObjects(child->getFirstChild(), out);
  }
}

bool equivalent(world::IObject* a, world::IObject* b) {
  world::IObjectTemplate* ta = a->getTemplate();
  world::IObjectTemplate* tb = b->getTemplate();
  if (!ta || !tb) return false;
  if (ta == tb) return true;
  if (ta->getClassId() != tb->getClassId()) return false;
  auto* ra = static_cast<world::RotationalBundleTemplate*>(ta->queryTemplateInterface(world::CLSID_RotationalBundleTemplate));
  auto* rb = static_cast<world::RotationalBundleTemplate*>(tb->queryTemplateInterface(world::CLSID_RotationalBundleTemplate));
  if (!ra || !rb) return false;
  auto same = [](const Vec3& x, const Vec3& y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
  return ra->automaticReset == rb->automaticReset && ra->inputToYaw == rb->inputToYaw &&
         ra->inputToPitch == rb->inputToPitch && ra->inputToRoll == rb->inputToRoll &&
         same(ra->minRotation, rb->minRotation) && same(ra->maxRotation, rb->maxRotation) &&
         same(ra->maxSpeed, rb->maxSpeed) && same(ra->acceleration, rb->acceleration);
}

}  // namespace

IDescriptorNotices* NetworkDescriptorManager::notices() const {
  return m_notices ? m_notices : g_descriptorNotices.get();
}

NetworkDescriptorManager::~NetworkDescriptorManager() {
  for (auto& [id, descriptor] : m_all) delete descriptor;
}

void NetworkDescriptorManager::reset() {
  for (auto& [id, descriptor] : m_all) delete descriptor;
  m_objects.clear();
  m_all.clear();
  m_global.clear();
  m_scoped.clear();
  m_nextId = c_firstAutomaticId;
}

void NetworkDescriptorManager::recomputeNextId() {
  uint32_t next = m_all.empty() ? 0 : uint32_t(m_all.rbegin()->first) + 1;
  m_nextId = uint16_t(next > 512 ? next : 512);
}

uint16_t NetworkDescriptorManager::addPlayer(world::IPlayer* player) {
  if (!player) return 0;
  Networkable* networkable = queryAs<Networkable>(player, CINetworkable);
  if (!networkable) return 0;
  return createDescriptor(networkable, uint16_t(2 * player->getId() + 1));
}

uint16_t NetworkDescriptorManager::registerObject(world::IObject* object, uint16_t requestedId) {
  if (!object) return 0;
  if (world::IObjectTemplate* objectTemplate = object->getTemplate()) m_templates.insert(objectTemplate->getId());
  return createDescriptors(object, requestedId);
}

uint16_t NetworkDescriptorManager::createDescriptor(Networkable* networkable, uint16_t requestedId) {
  if (!networkable) return 0;
  if (world::IObject* object = networkable->getObject()) return registerObject(object, requestedId);
  auto* descriptor = new (std::nothrow) NetworkableDescriptor();
  if (!descriptor) {
    ORKA_LOG(DTError) << "Failed to allocate memory for networkable descriptor";
    return 0;
  }
  descriptor->parts.push_back({networkable});
  const uint16_t wanted = requestedId ? requestedId : freeRunStart(1);
  const uint16_t id = wanted ? assignNetworkId(wanted) : 0;
  if (id == 0) {
    ORKA_LOG(DTError) << "Failed to assign networkID";
    delete descriptor;
    return 0;
  }
  initDescriptor(descriptor, id);
  descriptor->own = 1;
  return networkable->getNetworkId();
}

uint16_t NetworkDescriptorManager::assignNetworkId(uint16_t requestedId) {
  if (requestedId == 0) {
    // Past the last id the automatic ones start again at the first (a free
    // run was chosen for them).
    if (m_nextId == 0) m_nextId = c_firstAutomaticId;
    return m_nextId++;
  }
  if (m_all.count(requestedId)) {
    ORKA_LOG(DTError) << "Duplicate descriptor detected error " << requestedId;
    return 0;
  }
  if (requestedId >= m_nextId) m_nextId = uint16_t(requestedId + 1);
  return requestedId;
}

uint16_t NetworkDescriptorManager::freeRunStart(size_t count) {
  // The automatic ids go round: a server that runs for days makes more
  // objects than 16 bits count, and an id must never name two descriptors.
  // The run is consecutive because a client numbers a tree's later
  // descriptors on from the first id it is told.
  const uint32_t length = uint32_t(std::max<size_t>(count, 1));
  const uint32_t span = 0x10000u - c_firstAutomaticId;
  if (length > span) return 0;
  uint32_t start = m_nextId == 0 ? c_firstAutomaticId : m_nextId;
  for (uint32_t tried = 0; tried < span; ++tried, ++start) {
    if (start + length > 0x10000u) start = c_firstAutomaticId;
    uint32_t id = start;
    while (id < start + length && !m_all.count(uint16_t(id))) ++id;
    if (id == start + length) {
      m_nextId = uint16_t(start);
      return uint16_t(start);
    }
  }
  ORKA_LOG(DTError) << "Out of network ids";
  return 0;
}

void NetworkDescriptorManager::initDescriptor(NetworkableDescriptor* descriptor, uint16_t networkId) {
  if (!descriptor) return;
  Networkable* first = descriptor->first();
  if (first) first->setNetworkId(networkId);
  descriptor->networkId = networkId;
  descriptor->own = 0;
  descriptor->maxSize = 0;
  world::IObject* object = first ? first->getObject() : nullptr;
  if (object) {
    m_objects[networkId] = object;
    world::IObject* root = rootOf(object);
    if (world::IPlayerControlObject* pco = pcoOf(object)) {
      descriptor->owner = pco->getPcoId();
    } else if (forcesId(first) || root == object) {
      descriptor->owner = -1;
    } else {
      world::IObjectTemplate* rootTemplate = root->getTemplate();
      world::IObjectTemplate* objectTemplate = object->getTemplate();
      ORKA_LOG(DTError) << "Descriptors can only be assigned to PCO:s or RootObjects. RootObject = "
                        << (rootTemplate ? rootTemplate->getName() : std::string())
                        << " Object = " << (objectTemplate ? objectTemplate->getName() : std::string());
    }
  }
  auto existing = m_all.find(networkId);
  if (existing != m_all.end() && existing->second != descriptor) {
    // The id names the new descriptor; the old one goes as if removed rather
    // than staying filed (or leaking) under an id that is no longer its own.
    ORKA_LOG(DTError) << "Duplicate descriptor " << networkId << " detected error";
    NetworkableDescriptor* old = existing->second;
    m_global.erase(networkId);
    m_scoped.erase(networkId);
    if (IDescriptorNotices* told = notices()) told->descriptorRemoved(old);
    delete old;
  }
  m_all[networkId] = descriptor;
  const bool scoped = object && first->getBasePriority() >= 0.0f;
  if (!scoped) {
    m_global[networkId] = descriptor;
    if (IDescriptorNotices* told = notices()) told->globalDescriptorAdded(descriptor);
  } else {
    m_scoped[networkId] = descriptor;
    IDescriptorNotices* told = notices();
    if (first->getBasePriority() > 0.0f && told) told->scopedDescriptorAdded(descriptor);
  }
  for (const auto& part : descriptor->parts)
    if (!part.empty()) descriptor->maxSize += part[0]->getMinimumBits();
}

uint16_t NetworkDescriptorManager::createDescriptors(world::IObject* object, uint16_t requestedId) {
  Networkable* own = networkableOf(object);
  if (!own) return 0;
  std::vector<world::IObject*> roots;
  if (pcoOf(object)) roots.push_back(object);
  collectControlObjects(object->getFirstChild(), roots);
  if (roots.empty()) roots.push_back(object);

  std::vector<std::vector<Member>> members(roots.size());
  for (size_t r = 0; r < roots.size(); ++r) {
    auto add = [&](world::IObject* member) {
      if (Networkable* networkable = networkableOf(member)) {
        world::IObjectTemplate* t = member->getTemplate();
        members[r].push_back({member, networkable, t ? t->getClassId() : 0u});
      }
    };
    add(roots[r]);
    // Depth first, not into player control objects: they are roots of their own.
    std::vector<world::IObject*> stack;
    auto pushChildren = [&stack](world::IObject* parent) {
      std::vector<world::IObject*> children;
      for (world::IObject* child = parent->getFirstChild(); child; child = child->getNextSibling())
        children.push_back(child);
      stack.insert(stack.end(), children.rbegin(), children.rend());
    };
    pushChildren(roots[r]);
    while (!stack.empty()) {
      world::IObject* node = stack.back();
      stack.pop_back();
      if (pcoOf(node)) continue;
      add(node);
      pushChildren(node);
    }
  }

  world::IObjectTemplate* objectTemplate = object->getTemplate();
  Layout computed;
  const Layout* layout = nullptr;
  if (objectTemplate) {
    auto cached = m_layouts.find(objectTemplate->getId());
    if (cached == m_layouts.end())
      cached = m_layouts.emplace(objectTemplate->getId(), computeLayout(object, members)).first;
    layout = &cached->second;
  } else {
    computed = computeLayout(object, members);
    layout = &computed;
  }

  if (requestedId == 0) {
    requestedId = freeRunStart(roots.size());
    if (requestedId == 0) return 0;
  }
  bool firstMade = true;
  for (size_t r = 0; r < roots.size(); ++r) {
    auto* descriptor = new (std::nothrow) NetworkableDescriptor();
    if (!descriptor) {
      ORKA_LOG(DTError) << "Failed to allocate memory for networkable descriptor";
      continue;
    }
    // A cached layout may come from an object of the template with more members.
    if (r < layout->size()) {
      for (const auto& group : (*layout)[r]) {
        std::vector<Networkable*> part;
        for (size_t index : group)
          if (index < members[r].size()) part.push_back(members[r][index].networkable);
        if (!part.empty()) descriptor->parts.push_back(std::move(part));
      }
    }
    if (descriptor->parts.empty()) {
      delete descriptor;
      continue;
    }
    uint16_t id = assignNetworkId(firstMade ? requestedId : 0);
    // The tree's later descriptors follow its first id, also when the ids
    // have gone round past the last and the first is below the next one.
    if (firstMade && id != 0 && roots.size() > 1) m_nextId = uint16_t(id + 1);
    firstMade = false;
    if (id == 0) {
      ORKA_LOG(DTError) << "Failed to assign networkID";
      delete descriptor;
      continue;
    }
    initDescriptor(descriptor, id);
    if (roots[r] == object) descriptor->own = 1;
  }
  return own->getNetworkId();
}

NetworkDescriptorManager::Layout NetworkDescriptorManager::computeLayout(
    world::IObject* registered, const std::vector<std::vector<Member>>& members) const {
  Layout layout(members.size());
  for (size_t r = 0; r < members.size(); ++r) {
    auto& groups = layout[r];
    const auto& list = members[r];
    for (size_t i = 0; i < list.size(); ++i) {
      const Member& m = list[i];
      const bool hasParent = m.object->getParent() != nullptr;
      if (m.templateClass == c_projectileTemplateClass && hasParent) continue;
      if (forcesId(m.networkable) && m.object != registered && hasParent) continue;
      bool joined = false;
      if (!isUnique(m.networkable)) {
        for (auto& group : groups) {
          if (equivalent(list[group.front()].object, m.object)) {
            group.push_back(i);
            joined = true;
            break;
          }
        }
      }
      if (!joined) groups.push_back({i});
    }
  }
  return layout;
}

void NetworkDescriptorManager::dropDescriptor(uint16_t networkId) {
  auto it = m_all.find(networkId);
  if (it == m_all.end()) return;
  NetworkableDescriptor* descriptor = it->second;
  m_objects.erase(networkId);
  m_all.erase(it);
  m_global.erase(networkId);
  m_scoped.erase(networkId);
  if (IDescriptorNotices* told = notices()) told->descriptorRemoved(descriptor);
  delete descriptor;
}

void NetworkDescriptorManager::removeDescriptor(uint16_t networkId) {
  NetworkableDescriptor* descriptor = getDescriptor(networkId);
  if (!descriptor) return;
  Networkable* first = descriptor->first();
  world::IObject* object = first ? first->getObject() : nullptr;
  if (!object) {
    dropDescriptor(networkId);
    return;
  }
  std::vector<world::IObject*> controls;
  if (pcoOf(object)) controls.push_back(object);
  collectControlObjects(object->getFirstChild(), controls);
  if (controls.empty()) controls.push_back(object);
  for (world::IObject* control : controls) {
    Networkable* networkable = networkableOf(control);
    if (networkable) dropDescriptor(networkable->getNetworkId());
  }
}

world::IObject* NetworkDescriptorManager::getObject(uint16_t networkId) const {
  auto it = m_objects.find(networkId);
  return it == m_objects.end() ? nullptr : it->second;
}

NetworkableDescriptor* NetworkDescriptorManager::getDescriptor(uint16_t networkId) const {
  auto it = m_all.find(networkId);
  return it == m_all.end() ? nullptr : it->second;
}

bool NetworkDescriptorManager::writeAll(BitStream& stream, NetworkableDescriptor* descriptor,
                                        BaselineBuffer* baseline, const uint32_t* masks, int32_t mode,
                                        bool useMasks) {
  if (!descriptor) return false;
  if (stream.bitsLeftToWrite() < descriptor->maxSize) return false;
  if (baseline) baseline->cursor = 0;
  for (size_t i = 0; i < descriptor->parts.size(); ++i) {
    if (descriptor->parts[i].empty()) continue;
    Networkable* writer = descriptor->parts[i][0];
    uint32_t mask = ~0u;
    int32_t partMode = 3;
    if (masks) {
      // Only 12 change masks exist.
      if (i >= c_maxMasks) return false;
      mask = useMasks ? masks[i] & writer->getValidStateBits() : masks[i];
      partMode = useMasks ? mode : 3;
    } else if (useMasks) {
      mask = writer->getValidStateBits();
      partMode = mode;
    }
    if (!writer->write(stream, baseline, mask, partMode)) return false;
  }
  return true;
}

bool NetworkDescriptorManager::readAll(BitStream& stream, NetworkableDescriptor* descriptor,
                                       BaselineBuffer* baseline, float timeMs, bool flag) {
  if (!descriptor) return false;
  if (baseline) baseline->cursor = 0;
  for (const auto& part : descriptor->parts) {
    const uint32_t start = stream.readPosition();
    const uint16_t cursor = baseline ? baseline->cursor : 0;
    for (Networkable* networkable : part) {
      stream.setReadPosition(start);
      if (baseline) baseline->cursor = cursor;
      networkable->read(stream, timeMs, flag, baseline);
    }
  }
  return true;
}

bool NetworkDescriptorManager::writeParts(BitStream& stream, NetworkableDescriptor* descriptor,
                                          const uint32_t* masks, int32_t mode, bool useMasks) {
  return writeAll(stream, descriptor, nullptr, masks, mode, useMasks);
}

bool NetworkDescriptorManager::writeParts(BitStream& stream, uint16_t networkId, const uint32_t* masks,
                                          int32_t mode, bool useMasks) {
  return writeAll(stream, getDescriptor(networkId), nullptr, masks, mode, useMasks);
}

bool NetworkDescriptorManager::readParts(BitStream& stream, uint16_t networkId, float timeMs, bool flag) {
  return readAll(stream, getDescriptor(networkId), nullptr, timeMs, flag);
}

bool NetworkDescriptorManager::readParts(BitStream& stream, NetworkableDescriptor* descriptor, float timeMs,
                                         bool flag) {
  return readAll(stream, descriptor, nullptr, timeMs, flag);
}

bool NetworkDescriptorManager::saveBaseline(NetworkableDescriptor* descriptor, BaselineBuffer& baseline) {
  if (!descriptor) return false;
  baseline.cursor = 0;
  for (const auto& part : descriptor->parts)
    if (!part.empty() && !part[0]->saveBaseline(baseline)) return false;
  return true;
}

bool NetworkDescriptorManager::saveBaseline(BaselineBuffer& baseline, uint16_t networkId) {
  return saveBaseline(getDescriptor(networkId), baseline);
}

bool NetworkDescriptorManager::writePartsAgainst(BitStream& stream, uint16_t networkId, BaselineBuffer& baseline,
                                                 const uint32_t* masks, int32_t mode, bool useMasks) {
  return writeAll(stream, getDescriptor(networkId), &baseline, masks, mode, useMasks);
}

bool NetworkDescriptorManager::writePartsAgainst(BitStream& stream, NetworkableDescriptor* descriptor,
                                                 BaselineBuffer& baseline, const uint32_t* masks, int32_t mode,
                                                 bool useMasks) {
  return writeAll(stream, descriptor, &baseline, masks, mode, useMasks);
}

bool NetworkDescriptorManager::readPartsAgainst(BitStream& stream, uint16_t networkId, BaselineBuffer& baseline,
                                                float timeMs, bool flag) {
  return readAll(stream, getDescriptor(networkId), &baseline, timeMs, flag);
}

bool NetworkDescriptorManager::readPartsAgainst(BitStream& stream, NetworkableDescriptor* descriptor,
                                                BaselineBuffer& baseline, float timeMs, bool flag) {
  return readAll(stream, descriptor, &baseline, timeMs, flag);
}

bool NetworkDescriptorManager::captureMasks(NetworkableDescriptor* descriptor, uint32_t* masks) {
  if (!descriptor || !masks) return false;
  for (size_t i = 0; i < descriptor->parts.size() && i < c_maxMasks; ++i) {
    masks[i] = 0;
    if (!descriptor->parts[i].empty()) descriptor->parts[i][0]->capture(masks[i]);
  }
  return true;
}

}  // namespace orka::tes2::net
