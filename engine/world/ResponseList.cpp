#include "engine/world/ResponseList.h"

namespace orka::tes2::world {

bool ResponseListNode::appendTo(ResponseList& list) {
  if (!list.first) {
    list.first = list.last = this;
    previous = next = nullptr;
    return true;
  }
  if (!list.last || list.last->next) {
    previous = next = nullptr;
    return false;
  }
  list.last->next = this;
  next = nullptr;
  previous = list.last;
  list.last = this;
  return true;
}

bool ResponseListNode::removeFrom(ResponseList& list) {
  if (this == list.first) {
    if (previous) return false;
    if (this == list.last) {
      list.first = list.last = nullptr;
    } else {
      // A first node without a next link that is not the last: broken list.
      if (!next) return false;
      list.first = next;
      next->previous = nullptr;
    }
  } else if (this != list.last && next && previous) {
    previous->next = next;
    next->previous = previous;
  } else {
    if (!previous || !list.first) return false;
    previous->next = nullptr;
    list.last = previous;
  }
  previous = next = nullptr;
  return true;
}

}  // namespace orka::tes2::world
