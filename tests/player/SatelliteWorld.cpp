/*
 * Builds the satellite test world on top of the hostile fixture. SetUp registers one sprite sheet
 * per SHEETS entry, padded to its frame count with frame-sized Quads. It then creates a networked
 * ObjectHolder under the server's root and, after one frame, points every role's controller at its
 * own copy of that holder. It also chains a describeObject hook that folds a satellite's type,
 * dock, owner and shots, or a dock's satellite, lock and player, into one compared number. The
 * server-side helpers store a closure in `pending` and run one frame, so the code runs inside the
 * server's frame.
 */
#include "SatelliteWorld.h"

#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/ObjectHolder.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteWeapon.h"

#include <cmath>

namespace {

// One sheet's sprite name, its frame count and the pixel size of each frame.
struct SheetSpec {
    const wchar_t* name;
    int frames;
    int width;
    int height;
};
// As the data set holds them.
constexpr SheetSpec SHEETS[] = {
    {L"dock", 2, 48, 48},
    {L"satelliteMicrogun", 6, 40, 40},
    {L"satelliteMicrogunAmmo", 8, 16, 16},
    {L"satelliteMicrogunMuzzle", 1, 32, 32},
    {L"satelliteMicrogunBullet", 1, 16, 8},
    {L"satelliteFlamethrower", 4, 40, 40},
    {L"satelliteFlamethrowerAmmo", 8, 16, 16},
    {L"satelliteFlugun", 4, 40, 40},
    {L"satelliteFlugunAmmo", 8, 16, 16},
    {L"satelliteRocket", 4, 40, 16},
    {L"godcorona1", 1, 256, 256},
    {L"particleExhaust", 1, 32, 32},
};

} // namespace

void SatelliteFixture::SetUp()
{
    HostileFixture::SetUp();
    for (const SheetSpec& s : SHEETS) {
        auto sheet = std::make_unique<Texture>(s.width, s.height, 0);
        // A first skin that the texture already holds is resized so it matches the frames added
        // below.
        if (!sheet->skins.empty())
            if (auto* first = dynamic_cast<Quad*>(sheet->skins[0]))
                first->setSize(static_cast<float>(s.width), static_cast<float>(s.height));
        // Counting starts at the existing skins, so a 2-frame sheet that comes with one skin gets
        // exactly one more Quad.
        for (int i = static_cast<int>(sheet->skins.size()); i < s.frames; ++i) {
            auto* frame = new Quad();
            frame->texture = sheet.get();
            frame->setSize(static_cast<float>(s.width), static_cast<float>(s.height));
            // Each frame points back at its sheet; satelliteSheets keeps the sheet alive for the
            // whole fixture.
            sheet->skins.push_back(frame);
        }
        sheet->registerSprites(resources, s.name);
        satelliteSheets.push_back(std::move(sheet));
    }
    onServer([&] {
        satelliteLayer = new ObjectHolder;
        server.registerObject(satelliteLayer, 0);
        server.root->netAddChild(satelliteLayer);
    });
    // The frame lets the layer reach the clients; without it the lookup inside satelliteLayerOn
    // would find nothing there.
    frame();
    forEachRole([&](NetRole& r) {
        controllerOf(r).layers[GameControllerFace::LAYER_SATELLITE] = satelliteLayerOn(r);
    });
    // The earlier hook runs first, so any value it set stays unless a satellite or dock overwrites
    // it below.
    auto previous = describeObject;
    describeObject = [previous](OvxBase& object, ObjectView& view) {
        if (previous)
            previous(object, view);
        if (auto* s = dynamic_cast<Satellite*>(&object)) {
            OvxBase* owner = s->getPlayerOwnerObject();
            // Example: type 2, dock UID 7 and owner UID 5 give 200000000 + 7000 + 5 = 200007005; a
            // weapon that has fired 3 shots adds 3000000.
            view.value = (s->getDock() ? s->getDock()->objectUID : 0) * 1000 + (owner ? owner->objectUID : 0) +
                         s->type * 100000000;
            if (auto* w = dynamic_cast<SatelliteWeapon*>(s))
                view.value += w->shotsFired * 1000000;
        }
        // Example: satellite UID 9, locked, with a player gives 9 * 4 + 1 + 2 = 39.
        if (auto* d = dynamic_cast<Dock*>(&object))
            view.value = (d->getSatellite() ? d->getSatellite()->objectUID : 0) * 4 + (d->locked ? 1 : 0) +
                         (d->getPlayer() ? 2 : 0);
    };
}

void SatelliteFixture::inNextFrame(std::function<void()> serverCode)
{
    pending = [this, serverCode] {
        NetRole::Scope scope(&server);
        serverCode();
    };
    frame();
}

// `s` is filled in by the closure while frame() runs, so it is set by the time it is returned;
// without bDrift it is held still at `at`.
Satellite* SatelliteFixture::drop(int type, const Vector3& at, bool bDrift)
{
    Satellite* s = nullptr;
    inNextFrame([&] {
        s = Satellite::drop(type, at);
        if (!bDrift)
            s->setMotion(at, Vector3());
    });
    return s;
}

void SatelliteFixture::moveTo(Satellite* s, const Vector3& at, const Vector3& drift)
{
    // Capturing by reference is enough here because frame() runs the closure before moveTo
    // returns.
    inNextFrame([&] { s->setMotion(at, drift); });
}

Dock* SatelliteFixture::mountOn(NetRole& role, PlayerInfo* p, int mount)
{
    PlayerObject* ship = shipOn(role, p);
    if (!ship)
        return nullptr;
    const std::vector<Dock*> docks = ship->getDocks();
    // Mounts count from 1: mount 1 is docks[0]. A mount of 0, one past the dock count, or a
    // missing ship gives nullptr.
    return mount >= 1 && mount <= static_cast<int>(docks.size()) ? docks[static_cast<size_t>(mount - 1)] : nullptr;
}

PlayerInfo* SatelliteFixture::pilot(std::initializer_list<int> unlockables)
{
    // The unlockables are set on every role's controller before the player joins.
    for (int u : unlockables)
        forEachRole([&](NetRole& r) { controllerOf(r).unlockables[u] = true; });
    PlayerInfo* p = join();
    untilFree(p);
    return p;
}

Satellite* SatelliteFixture::dockOnto(PlayerInfo* p, int mount, int type)
{
    Satellite* s = drop(type, mountOn(server, p, mount)->position);
    // A second frame follows the drop's own frame before the satellite is returned.
    frame();
    return s;
}

int SatelliteFixture::floatingOn(NetRole& role)
{
    int n = 0;
    for (BasicLink* c = satelliteLayerOn(role)->firstChild; c; c = c->next)
        n += dynamic_cast<Satellite*>(static_cast<OvxBase*>(c)) != nullptr;
    return n;
}

int SatelliteFixture::framesUntil(const std::function<bool()>& done, double seconds)
{
    // Example: 1.0 s at a step of 1/60 gives 60 frames at most.
    const int most = static_cast<int>(std::lround(seconds / testFrameStep));
    for (int i = 1; i <= most; ++i) {
        frame();
        // done is tested only after each frame, so a condition that already holds returns 1, not
        // 0; -1 means it never held.
        if (done())
            return i;
    }
    return -1;
}
