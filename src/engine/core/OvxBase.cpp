#include "engine/core/OvxBase.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Ovx.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <cstdint>

OVX_DEFINE_CLASS(OvxBase, BasicLink)

OvxBase::OvxBase()
{
    liveLink.object = this;
    if (ovx)
        ovx->liveObjects.addChild(&liveLink);
}

OvxBase::~OvxBase()
{
    // Registered objects are ended through destroy() while a network role
    // exists; there is no network role in the engine yet.
    while (lastChild)
        lastChild->destroy();
    // The list the link joined, even if the engine has changed since.
    if (liveLink.parent)
        liveLink.parent->removeChild(&liveLink);
    while (references.firstChild)
        static_cast<ObjectRef*>(references.firstChild)->set(nullptr);
}

void OvxBase::destroy()
{
    // A registered object goes through the root object's networked delete
    // once a network role exists; until then every object is deleted here.
    delete this;
}

void OvxBase::tick(double time, double dt)
{
    StateBase::tick(time, dt);
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.done; it.step())
        static_cast<OvxBase*>(it.current)->tick(time, dt);
}

void OvxBase::render()
{
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.done; it.step())
        static_cast<OvxBase*>(it.current)->render();
}

OvxBase* OvxBase::findHit(int& skip)
{
    if (bDisabled)
        return nullptr;
    OvxBase* found = nullptr;
    for (ChildIterator it(this, ChildIterator::BACKWARDS); !it.done; it.step()) {
        if (OvxBase* r = static_cast<OvxBase*>(it.current)->findHit(skip)) {
            found = r;
            if (--skip < 0)
                return r;
        }
    }
    if (isHit() && --skip < 0)
        return this;
    return found;
}

bool OvxBase::isHit()
{
    return false;
}

bool OvxBase::previewEvent(Event& e)
{
    if (bDisabled)
        return true;
    OvxBase* p = getParentObject();
    if (p && p->previewEvent(e))
        return true;
    return onPreviewEvent(e);
}

bool OvxBase::bubbleEvent(Event& e)
{
    if (bDisabled)
        return false;
    if (onBubbleEvent(e))
        return true;
    OvxBase* p = getParentObject();
    return p ? p->bubbleEvent(e) : false;
}

bool OvxBase::onPreviewEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onPreviewEvent(e) : false;
}

bool OvxBase::onEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onEvent(e) : false;
}

bool OvxBase::onBubbleEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onBubbleEvent(e) : false;
}

void OvxBase::onOVXmodeChange(int, int) {}
void OvxBase::onInputModeChange() {}
void OvxBase::purgeIfUnused() {}
void OvxBase::onPresentationChange() {}
void OvxBase::netSerialize(Packet&) {}
void OvxBase::netReplicate(Packet&) {}
void OvxBase::netPostReplicate() {}
void OvxBase::netPostSpawn() {}

void OvxBase::deleteChildren()
{
    // Each destroy() takes the child out of the list before it returns.
    while (lastChild)
        lastChild->destroy();
}

OvxBase* OvxBase::addChild(OvxBase* child)
{
    BasicLink::addChild(child);
    return child;
}

void OvxBase::removeChild(OvxBase* child)
{
    BasicLink::removeChild(child);
}

void OvxBase::addPropertiesTo(PropertyContainer* container)
{
    container->addChild(
        new PropertyInt(L"objectUID", Property::NO_SERIALIZE | Property::NO_SERIALIZE_2, &objectUID));
    PropertyContainer* group = new PropertyContainer(L"StateBase", 0);
    StateBase::addPropertiesTo(group);
    container->addChild(group);
}

PropertyContainer* OvxBase::createProperties()
{
    PropertyContainer* container = new PropertyContainer(
        getClass()->name + format(L" (%08lx)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this))), 0);
    addPropertiesTo(container);
    return container;
}

OvxBase* OvxBase::getParentObject() const
{
    return dynamic_cast<OvxBase*>(parent);
}

OvxBase* OvxBase::findAncestorOfKind(const RuntimeClass* kind)
{
    for (OvxBase* o = this; o; o = o->getParentObject())
        if (o->getClass()->isKindOf(kind))
            return o;
    return nullptr;
}

bool OvxBase::routeEvent(Event& e)
{
    OvxBase* x = e.target;
    if (!x)
        return false;
    OvxBase* p = x->getParentObject();
    if (p && p->previewEvent(e))
        return true;
    if (!x->bDisabled && x->onEvent(e))
        return true;
    // The parent is read before onEvent: a handler may not delete it.
    return p ? p->bubbleEvent(e) : false;
}
