/*
 * Builds a group whose members are chips, each placed at an offset read from its frame in the
 * "bossMotherHen4Chips" sheet. The constructor fills the shared offset table from the frames'
 * origins, once per sheet, then resets those origins. addChip creates, registers and adds a chip,
 * then places it at its table offset with the group's scale.
 */
#include "game/bosses/motherhen/BossMotherHen4.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/bosses/motherhen/BossMotherHen4Chips.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"

#include <array>

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4, EnemyGroup, classIdOf(L"BossMotherHen4"))

namespace {

std::array<Vector3, BossMotherHen4::NUMCHIPS> chipTable{};
// The sheet the table was taken from. A later load (a second engine in one
// process) makes a new sheet whose frames still carry the artwork's origins:
// the table is made again from it.
const Texture* tableSheet = nullptr;

bool centred(const Skin& frame)
{
    return frame.origin.x == 0.0f && frame.origin.y == 0.0f;
}

} // namespace

BossMotherHen4::BossMotherHen4()
{
    bSequenceBonus = true;
    bDieWhenEmpty = false;
    numKilledInOrder = 0;
    bInOrder = true;
    bCounts = false;
    bEssential = false;
    rotationOffset = -1.5707964f;
    Texture* sheet = sheetOrNull(L"bossMotherHen4Chips");
    if (!sheet)
        return;
    // The table is kept only when this is the sheet it came from and every frame's origin is 0 in
    // x and y. A new sheet, or any frame still offset, rebuilds it.
    bool bFresh = sheet != tableSheet;
    for (size_t i = 0; !bFresh && i < sheet->skins.size(); ++i)
        bFresh = sheet->skins[i] && !centred(*sheet->skins[i]);
    if (!bFresh)
        return;
    const int numChips = static_cast<int>(sheet->skins.size());
    OVX_ASSERT_TEXT(NUMCHIPS == numChips, L"NUMCHIPS==numChips");
    buildChipTable(*sheet);
}

void BossMotherHen4::buildChipTable(Texture& sheet)
{
    for (int i = 0; i < NUMCHIPS; ++i) {
        Skin* frame = sheet.skins[static_cast<size_t>(i)];
        if (!frame) {
            chipTable[static_cast<size_t>(i)] = Vector3();
            continue;
        }
        // The offset is the negated origin, read before setOrigin replaces it. For example, a
        // frame with origin (-40, 12, 0) puts its chip at (40, -12, 0).
        chipTable[static_cast<size_t>(i)] = Vector3(-frame->origin.x, -frame->origin.y, -frame->origin.z);
        frame->setOrigin(5);
    }
    tableSheet = &sheet;
}

Vector3 BossMotherHen4::chipOffset(int index)
{
    return isChipIndex(index) ? chipTable[static_cast<size_t>(index)] : Vector3();
}

float BossMotherHen4::halfWidth()
{
    GameControllerFace* gc = currentGameController();
    // Without a game controller, it falls back to half the logical width.
    return gc ? gc->getPlayfieldBounds().right : static_cast<float>(LOGICAL_WIDTH / 2);
}

void BossMotherHen4::addChip(const RuntimeClass& chipClass, int index, int maxHealth)
{
    auto* chip = dynamic_cast<BossMotherHen4Chips*>(chipClass.create());
    // A class that does not create a chip is skipped before any registering or adding.
    if (!chip)
        return;
    THEROLE->registerObject(chip, 0);
    chip->construct(index, maxHealth);
    chip->netPostReplicateAll();
    chip->netPostSpawnAll();
    addMember(chip);
    const Vector3 at = chipOffset(index);
    if (MoverController* mc = chip->getMoverController())
        mc->placeAt(at.x, at.y, at.z, 0.0f, this);
    chip->scale = scale;
    chip->update();
}
