/*
 * Plays one chicken cry from the scene's "chickenPlucks" group, with a random pitch and place,
 * through a short-lived emitter.
 */
#include "game/scenes/ChickenPluck.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/SoundGroup.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/SoundEmitter.h"
#include "game/scenes/SceneResource.h"

namespace {

constexpr float LOWEST_FREQUENCY = 0.5f; // of the sound's own
constexpr float FREQUENCY_SPREAD = 0.3f;

SoundGroup* plucks()
{
    // OVX_FAIL is raised when the resource is missing or is not a SoundGroup.
    auto* group = dynamic_cast<SoundGroup*>(findSceneResource(L"chickenPlucks"));
    if (!group)
        OVX_FAIL(L"Resource 'chickenPlucks' is not a sound group.");
    return group;
}

} // namespace

void playChickenPluck(float volume)
{
    // This is the first draw. r = 0 gives a factor of 0.5, and r near 1 gives nearly 0.8.
    const float frequency = LOWEST_FREQUENCY + FREQUENCY_SPREAD * static_cast<float>(effectRandomFraction());
    // This is the second draw. The integer half of the logical width is scaled by r, so the place
    // lies between x = 0 and the half width.
    const Vector3 place(static_cast<float>(LOGICAL_WIDTH / 2) * static_cast<float>(effectRandomFraction()), 0.0f,
                        0.0f);
    // The group picks the sound after the two draws above.
    Sound* sound = plucks()->pick();
    SoundEmitter emitter;
    emitter.play(sound, place, frequency, volume, 0.0);
    emitter.release();
}
