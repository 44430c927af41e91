#pragma once
// The mother hen's egg: a group whose members are the shell's chips (and,
// for the ship, the yolk's structure). It keeps the chip offset table: where
// each chip of the sheet "bossMotherHen4Chips" sits relative to the egg's
// centre, taken from the artwork's origin adjustments, after which each
// frame is re-centred so a chip drawn at its table place looks where the
// artwork put it.
#include "engine/present/Math3D.h"
#include "game/objects/EnemyGroup.h"

class Texture;

class BossMotherHen4 : public EnemyGroup {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUMCHIPS = 102;

    // Fills the chip table from the registered sheet when it is a sheet the
    // table was not made from; a sheet of any other frame count than
    // NUMCHIPS is fatal.
    BossMotherHen4();

    // Chip i's place relative to the egg's centre (units, y up).
    static Vector3 chipOffset(int index);
    // Whether `index` names a chip.
    static bool isChipIndex(int index) { return index >= 0 && index < NUMCHIPS; }

    // The play field's half width (units) as the controller sizes it now.
    static float halfWidth();

    // Makes one chip of `chipClass`'s kind for chip `index`, with `maxHealth`,
    // a member held at its table place in this egg's frame, at this egg's
    // scale. Every machine (inside a set-up call).
    void addChip(const RuntimeClass& chipClass, int index, int maxHealth);

private:
    static void buildChipTable(Texture& sheet);
};
