/*
 * Keeps member Sounds in a BasicLink of pointer elements and chooses one per event. pick applies
 * the group's interval by moving the chosen sound's lastPlayTime, so the refusal itself happens in
 * Sound's own play.
 */
#include "engine/present/SoundGroup.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBasePointer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Sound.h"

SoundGroup::SoundGroup(double interval) : minInterval(interval) {}

void SoundGroup::add(Sound* sound)
{
    auto* element = new OvxBasePointer();
    element->pObject = sound;
    sounds.addChild(element);
    // This overwrites the sound's own minInterval, which pick relies on: the sound refuses exactly
    // while the group's interval runs.
    sound->minInterval = minInterval;
}

Sound* SoundGroup::pick()
{
    OVX_ASSERT_TEXT(sounds.firstChild != nullptr, L"!sounds.isEmpty()");
    auto* element = static_cast<OvxBasePointer*>(sounds.getRandomChild());
    // With members A, B and C and C picked last, a repeat of C steps to the next element, wrapping
    // to A. With two members a repeat is left as it is.
    if (sounds.countChildren() > 2 && element == pLastPicked)
        element = static_cast<OvxBasePointer*>(element->next ? element->next : sounds.firstChild);
    // This is updated even when the pick will stay silent.
    pLastPicked = element;
    auto* sound = static_cast<Sound*>(element->pObject);

    const double now = ovx ? ovx->getTime() : 0.0;
    // With interval 0.2 and the group last sounding at 3.0, a pick at 3.1 gets lastPlayTime 3.0,
    // and its play is refused because 3.1 < 3.2.
    if (now >= lastPlayTime + minInterval) {
        lastPlayTime = now;
    } else {
        // Sound::play refuses it while its own interval, the group's, has not
        // passed since the group last sounded.
        sound->lastPlayTime = lastPlayTime;
    }
    return sound;
}

SoundGroup* SoundGroup::create(const std::wstring& groupName, const std::wstring& baseName, double interval)
{
    auto* group = new SoundGroup(interval);
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    OVX_ASSERT_TEXT(resources != nullptr, L"ovx->pResourceManager!=NULL");
    // The group is registered before its members are looked up.
    resources->addResource(group, groupName);
    int i = 0;
    for (;;) {
        OvxBase* found = resources->find(false, format(L"%s%d", baseName.c_str(), i + 1));
        // With baseName "hit", "hit1" and "hit2" are added, and the scan stops at the first name
        // that is missing or not a Sound.
        if (!found || !found->getClass()->isKindOf(&Sound::classRecord))
            break;
        group->add(static_cast<Sound*>(found));
        ++i;
    }
    OVX_ASSERT_TEXT(i > 0, L"i>0");
    OVX_LOG(L"Creating sound group '%s' (%d sounds).", groupName.c_str(), i);
    return group;
}
