/*
 * Builds the world for the enemy-shot tests on top of the shot fixture. It sets a fixed play
 * camera, registers a texture sheet for each SHEETS entry under its name, adds a networked bullet
 * layer under the server's root, and gives each role a local back layer. SetUp runs one frame
 * after linking the bullet layer, so every client holds its copy before each controller's
 * LAYER_BULLET points at it. The earlier lockstep describer is wrapped rather than replaced.
 * makeShip turns an enemy into a target for hostile shots by listing its shapes among the players'
 * shapes on every role.
 */
#include "HostileWorld.h"

#include "engine/core/ResourceManager.h"
#include "engine/present/Camera.h"
#include "engine/present/Renderable.h"
#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/ObjectHolder.h"
#include "game/player/DamageSource.h"

#include <string>

namespace {

// One sprite sheet: its registered name, its frame count and the side length of its square
// texture.
struct SheetSpec {
    const wchar_t* name;
    int frames;
    int size;
};
// As the data set holds them.
constexpr SheetSpec SHEETS[] = {
    {L"debugGroup", 1, 64},          {L"bulletBolt1", 4, 16},    {L"bulletBolt2", 4, 16},
    {L"bulletBolt3", 4, 16},         {L"bulletBolt4", 4, 20},    {L"bulletDroppings", 4, 16},
    {L"invaderBullet", 1, 16},       {L"invaderBoss", 7, 36},    {L"invaderSquare", 1, 16},
    {L"chickenLaunch", 2, 48},       {L"ironchefProjectiles", 5, 24}, {L"bulletFluGlop", 4, 48},
    {L"ringC", 1, 64},
};

// The usual view: 400 units to either side, 240 above and below.
Camera* playCamera()
{
    // The camera is made once and kept for the whole run. SetUp points the scene at this function,
    // and TearDown puts the previous one back.
    static Camera* camera = [] {
        auto* c = new Camera;
        c->position = {0, 0, -400};
        c->target = {0, 0, 0};
        c->fovFactor = 0.6f;
        return c;
    }();
    return camera;
}

} // namespace

void HostileFixture::SetUp()
{
    ShotFixture::SetUp();
    savedCamera = Renderable::sceneLinks.currentCamera;
    Renderable::sceneLinks.currentCamera = &playCamera;
    for (const SheetSpec& s : SHEETS) {
        auto sheet = std::make_unique<Texture>(s.size, s.size, 0);
        // Adds a Quad for each frame after the first, each sized to the whole sheet.
        for (int i = 1; i < s.frames; ++i) {
            auto* frame = new Quad();
            frame->texture = sheet.get();
            frame->setSize(static_cast<float>(s.size), static_cast<float>(s.size));
            sheet->skins.push_back(frame);
        }
        sheet->registerSprites(resources, s.name);
        sheets.push_back(std::move(sheet));
    }
    onServer([&] {
        bulletLayer = new ObjectHolder;
        server.registerObject(bulletLayer, 0);
        server.root->netAddChild(bulletLayer);
    });
    frame();
    forEachRole([&](NetRole& r) {
        PlayerTestController& gc = controllerOf(r);
        gc.layers[GameControllerFace::LAYER_BULLET] = bulletLayerOn(r);
        backLayers[&r] = std::make_unique<OvxBase>();
        gc.layers[GameControllerFace::LAYER_BACK] = backLayers[&r].get();
    });
    // Runs the earlier describer first, then folds in damage and the dead flag. For example, value
    // 5 with damage 2 on a live shot gives 5*3+2 = 17.
    auto previous = describeObject;
    describeObject = [previous](OvxBase& object, ObjectView& view) {
        if (previous)
            previous(object, view);
        if (auto* d = dynamic_cast<DamageSource*>(&object))
            view.value = view.value * 3 + d->damage + (d->bDead ? 1 : 0);
    };
}

void HostileFixture::TearDown()
{
    Renderable::sceneLinks.currentCamera = savedCamera;
    ShotFixture::TearDown();
}

std::vector<DamageSource*> HostileFixture::shotsOn(NetRole& role)
{
    std::vector<DamageSource*> out;
    // The list is empty when the layer has no copy on that role yet.
    if (OvxBase* layer = bulletLayerOn(role))
        for (BasicLink* c = layer->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<DamageSource*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
    return out;
}

TargetEnemy* HostileFixture::makeShip(const Vector3& at, float radius, int health)
{
    TargetEnemy* e = makeEnemy(at, radius, health);
    // Each role's own copy goes into that role's controller list, under that role's scope.
    forEachRole([&](NetRole& r) {
        NetRole::Scope scope(&r);
        on<TargetEnemy>(r, e)->registerShapes(controllerOf(r).playerShapes);
    });
    // A still shape: its previous centre is its centre from the next frame
    // on (else it would sweep from where it was made).
    frame();
    forEachRole([&](NetRole& r) {
        NetRole::Scope scope(&r);
        on<TargetEnemy>(r, e)->update();
    });
    return e;
}
