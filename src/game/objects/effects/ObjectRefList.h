#pragma once
// A list of weak references to other objects that travels inside its
// holder's copy. Its children are ObjectRefHolders; an entry whose object
// died stays with a null reference. It answers OvxBase's class record and is
// never registered itself.
#include "engine/core/OvxBase.h"

class ObjectRefList : public OvxBase {
public:
    ObjectRefList();
    ~ObjectRefList() override;

    // Appends an entry for `object` (null allowed).
    void append(OvxBase* object);
    // The first entry's object; null for an empty list or a dead object.
    OvxBase* first() const;

    // A has-entries bit; with entries, every live registered entry's object
    // by reference, then a null reference. Reading appends the entries read
    // (references to objects this machine lacks are skipped).
    void netReplicate(Packet& packet) override;
};
