#pragma once
// The fighting chick boss of the splitting fight: one of four colours on
// its tinted body layer (the splitting group numbers them as it makes
// them), an egg dropped below it now and then. Every machine lays the egg
// from the attack call's position with the shared generator.
#include "game/bosses/chicks/BossChick.h"
#include "game/objects/SplitSpawnEntry.h"

#include <cstdint>

class BossChickA : public BossChick, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_COLOURS = 4;
    static constexpr uint32_t WHITE = 0xFFFFFFFFu;

    // Enemy's part, phase (16-bit float), state (varint), time in state
    // (32-bit float), colourIndex (varint); a phase outside [0, 1) or a time
    // that is not finite fails the copy.
    void netReplicate(Packet& packet) override;
    // The crash targets, then the tinted layer's colour.
    void netPostReplicate() override;
    // One egg a little below `at`, falling straight down.
    void local_attack(const Vector3& at, int param) override;
    // The splitting group's set-up: construct with the colour.
    void initSplitSpawn(int colourIndex) override;

    // Remote sender: every machine runs local_construct.
    void construct(int colour);
    // BossChick's local_init, then the colour index.
    void local_construct(int colour);

    // The colour of an index: four colours by the index modulo 4, white
    // for a negative one.
    static uint32_t colourFor(int colourIndex);

    int32_t colourIndex = -1;

private:
};
