/*
 * Adds pObject after OvxBase's own parts, both in the property list and in the replicated data, so
 * a reader finds it at the same place a writer put it.
 */
#include "engine/core/OvxBasePointer.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_CLASS(OvxBasePointer, OvxBase)

void OvxBasePointer::addPropertiesTo(PropertyContainer* container)
{
    OvxBase::addPropertiesTo(container);
    container->addChild(new PropertyPointer(L"pObject", 0, &pObject, &OvxBase::classRecord));
}

void OvxBasePointer::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    packet.doPointer2(pObject);
}
