#pragma once
// A registered object holding one plain object pointer. Unlike ObjectRef the
// pointer is not cleared when its object dies.
#include "engine/core/OvxBase.h"

class OvxBasePointer : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // OvxBase's, then "pObject".
    void addPropertiesTo(PropertyContainer* container) override;
    // OvxBase's, then pObject by network id (none: 0).
    void netReplicate(Packet& packet) override;

    OvxBase* pObject = nullptr;
};
