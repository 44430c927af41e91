#pragma once
// A node of the intrusive object tree. A parent owns its children: deleting a
// node deletes them. Finished objects are not deleted by whoever decides they
// are done; they set bDead and their parent's next destroying pass ends them.
//
// The list operations check nothing and never allocate: a child is in at most
// one list, callers remove it from its old parent before inserting it
// elsewhere, and only children of this node are removed from it.
#include "engine/core/RuntimeObject.h"

class BasicLink : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    BasicLink() = default;
    // Unlinks from the parent, then deletes the children last first.
    ~BasicLink() override;

    BasicLink(const BasicLink&) = delete;
    BasicLink& operator=(const BasicLink&) = delete;

    // Ends the node; by default it deletes it.
    virtual void destroy();

    // Appends at the end and returns child.
    BasicLink* addChild(BasicLink* child);
    void addChildFirst(BasicLink* child);
    // Links child just before `before`; a null `before` appends at the end.
    void insertChildBefore(BasicLink* child, BasicLink* before);
    // The child's own prev and next are left as they were; every insertion
    // sets them again.
    void removeChild(BasicLink* child);
    void deleteAllChildren();
    // Dead and inactive children included.
    int countChildren() const;
    // One step of the private random generator picks among all children; a
    // single child is returned without a draw, none gives null.
    BasicLink* getRandomChild() const;

    BasicLink* prev = nullptr;
    BasicLink* next = nullptr;
    BasicLink* firstChild = nullptr;
    BasicLink* lastChild = nullptr;
    BasicLink* parent = nullptr;
    bool bDead = false;     // skipped by every walk, destroyed by a destroying one
    bool bInactive = false; // skipped unless the walk includes inactive children
};
