#pragma once
// A game for the enemies suite: the real root on a server and two clients
// (GameSession), both players joined, the data set's sheets as plain frames
// (with the data set's frame counts), a camera that sees the usual play
// field, and scripts that run on every machine inside one remote call, as
// a wave's script does. The lockstep comparer also sees each enemy's
// health, each player's score and food, each pick-up's type and each
// ship's weapon and power.
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/DrawPreparation.h"
#include "engine/present/Texture.h"
#include "game/flow/GameController.h"
#include "game/objects/MoverController.h"
#include "support/GameSession.h"

#include <functional>
#include <memory>
#include <vector>

class Camera;
class Collectible;
class GameObject;
class PlayerInfo;
class PlayerObject;

struct EnemiesWorld : GameSessionFixture {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    Camera* (*savedCamera)() = nullptr;
    NetRole* roles[3] = {&server, &first, &second};
    NetRole* clients[2] = {&first, &second};

    // The second client joins in the test instead (a copy made from the
    // replicated state), compared as the first from its join on.
    bool bSecondJoinsLater = false;

    void SetUp() override;
    void TearDown() override;
    // Frames until every ship has warped in and lost its ring.
    void waitForShips();

    // Runs `script` on every machine with its own controller, inside one
    // remote call the server sends (the way a wave script runs), then one
    // frame.
    void everywhere(std::function<void(GameController&)> script);
    // Server code (outside any call), then one frame.
    void serverCode(const std::function<void(GameController&)>& code);
    // Server code run inside the server's next frame (from the turn of
    // `layer`, the back layer by default), then that frame and the next (the
    // clients run the calls of the server's frame). From the back layer's
    // turn, what it makes in server-only code (drops, satellites) holds its
    // first frame on every machine alike; from the player-shot layer's turn
    // it runs where a player's shot lands, after the enemies have moved.
    void duringServerFrame(const std::function<void(GameController&)>& code,
                           int layer = GameControllerFace::LAYER_BACK);
    // `script` on every machine inside one remote call the server sends
    // from its next frame, as a shot's hit is sent; then that frame and the
    // next.
    void everywhereFromServerFrame(std::function<void(GameController&)> script);

    // Server code: a hit of `amount` on the object's first circle, which
    // every machine's copy takes (the server's at once, a client's when the
    // call arrives), the way a shot's hit is taken.
    void hitEverywhere(GameObject& target, GameObject* source, int amount);

    // A sheet the fixture registered.
    Texture* sheetNamed(const wchar_t* name) { return dynamic_cast<Texture*>(resources.find(false, name)); }
    PlayerInfo* player(NetRole& role, int index);
    PlayerObject* ship(NetRole& role, int index);
    // The server's ship of player `index` to (x, y); frames until it stands.
    void placeShip(int index, float x, float y);
    template <class T>
    T* on(NetRole& role, const OvxBase* object)
    {
        return object ? dynamic_cast<T*>(role.lookupObject(object->objectUID)) : nullptr;
    }
    template <class T>
    std::vector<T*> inLayer(NetRole& role, int layer)
    {
        std::vector<T*> out;
        if (OvxBase* l = controllerOf(role).getLayer(layer))
            for (BasicLink* c = l->firstChild; c; c = c->next)
                if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                    out.push_back(t);
        return out;
    }
    // Server code as the drops do it: a pick-up made through its class
    // record, spawned at `at` and linked into the world layer. The server's
    // item.
    Collectible* drop(uint32_t classId, const Vector3& at, int type, OvxBase* reservedFor = nullptr);
    // What a wave's build makes ahead: a `Kind` set up by `construct` on
    // every machine inside one remote call and linked into the play layer,
    // as a wave script places it; `listed` takes what the server's lists
    // (it and everything below it, as the build walks the layers) the
    // moment it is placed. Its id.
    template <class Kind>
    int placeListing(const std::function<void(Kind&)>& construct, std::vector<Texture*>& listed)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* object = new Kind;
            THEROLE->registerObject(object, 0);
            construct(*object);
            object->netPostReplicateAll();
            object->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(object);
            if (THEROLE == &server) {
                appendTreeTextures(*object, listed);
                id = static_cast<int>(object->objectUID);
            }
        });
        return id;
    }
    // For the object `id` that listed `listed` when it was made: each of
    // `sheets` is listed, and for `count` frames (while it lives) no
    // machine's copy of it, nor anything below one, comes to draw from a
    // texture outside `listed`. Then the object dies and `after` frames run.
    void expectDrawsOnlyListed(int id, const std::vector<Texture*>& listed, const std::vector<const wchar_t*>& sheets,
                               int count, int after);
    // A command from the server naming the message class `className` for
    // the object `id`, its arguments written by `args`, fed to `client`.
    // True when the client dropped the link (a malformed command).
    bool feedCommand(PipeClient& client, const wchar_t* className, int id, const std::function<void(Packet&)>& args);
};

// A wave script's way of placing an enemy, on every machine: made,
// registered, initialised, put on its point (z 0, angle pi/2), linked into
// the play layer.
template <class Kind>
Kind* placeEnemy(GameController& gc, float x, float y)
{
    NetRole* role = THEROLE;
    auto* enemy = new Kind;
    role->registerObject(enemy, 0);
    enemy->init();
    enemy->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
    enemy->netPostReplicateAll();
    enemy->netPostSpawnAll();
    gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(enemy);
    return enemy;
}
