#pragma once
// The intrusive lists in which the response physics keeps its collision
// components: the links live in the components, so adding and removing never
// allocates. The list owns nothing.

namespace orka::tes2::world {

class ResponseListNode;

struct ResponseList {
  ResponseListNode* first = nullptr;
  ResponseListNode* last = nullptr;
};

// The link fields every response component begins with.
class ResponseListNode {
 public:
  ResponseListNode* previous = nullptr;
  ResponseListNode* next = nullptr;

  // Adds this node at the end. False when the list's last node already has a
  // next link (a broken list): the list stays as it was and this node's links
  // are cleared.
  bool appendTo(ResponseList& list);
  // Takes this node out and clears its links, so a second removal answers false
  // instead of relinking stale neighbours. False for a list shape it cannot
  // take the node out of; the list then stays as it was. Membership is not
  // checked: callers remove only members.
  bool removeFrom(ResponseList& list);
};

}  // namespace orka::tes2::world
