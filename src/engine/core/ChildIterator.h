#pragma once
// A walk over the children of one node, on the stack:
//
//     for (ChildIterator it(owner, flags); !it.done; it.step())
//         use(it.current);
//
// Dead children are never yielded. `next` is read before `current` is
// yielded, so the yielded child may be deleted or marked dead during its turn
// (a destroying walk destroys a dead child as it leaves it); the child the walk
// will look at next must stay alive until the walk reaches it.
#include "engine/core/BasicLink.h"

class ChildIterator {
public:
    static constexpr int BACKWARDS = 1;        // from lastChild by prev
    static constexpr int DESTROY_DEAD = 2;     // destroy dead children on leaving them
    static constexpr int INCLUDE_INACTIVE = 4; // yield inactive children too

    explicit ChildIterator(BasicLink* owner, int flags = 0)
        : flags(flags), owner(owner), next((flags & BACKWARDS) ? owner->lastChild : owner->firstChild)
    {
        step();
    }

    void step()
    {
        for (;;) {
            if (current && (flags & DESTROY_DEAD) && current->bDead) {
                current->destroy();
                current = nullptr;
            }
            current = next;
            if (!current) {
                done = true;
                return;
            }
            next = (flags & BACKWARDS) ? current->prev : current->next;
            if (!current->bDead && (!current->bInactive || (flags & INCLUDE_INACTIVE)))
                return;
        }
    }

    bool done = false;
    BasicLink* current = nullptr;
    int flags;
    BasicLink* owner;
    BasicLink* next;
};
