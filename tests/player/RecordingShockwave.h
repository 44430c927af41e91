#pragma once
// The player suite's stand-in for the enemies library's shockwave.
#include "game/objects/GameObject.h"
#include "game/player/hostile/ShockwaveEntry.h"

#include <vector>

// Stands in for the enemies library's shockwave under its registered name:
// records what each construct was given.
class RecordingShockwave : public GameObject, public ShockwaveEntry {
    OVX_DECLARE_CLASS();

public:
    struct Made {
        OvxBase* owner;
        Vector3 position;
        float radius;
        int32_t startDamage;
        int32_t endDamage;
        uint32_t kind;
        float rate;
    };
    static std::vector<Made> made;
    void construct(OvxBase* owner, const Vector3& at, float radius, int32_t startDamage, int32_t endDamage,
                   uint32_t kind, float rate) override
    {
        // The server's record only: the real wave sends its own call.
        made.push_back({owner, at, radius, startDamage, endDamage, kind, rate});
    }
};
