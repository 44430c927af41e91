/*
 * Decides where a client draws a ship and how its skin looks. The constructor makes the skin and
 * the predictor mark only where their resources exist; onReplicated then picks the hull set and
 * exhaust colour and starts the glide. Each tick, placeTarget writes ship.target: for the own ship
 * from the player's delayed target clamped to the playfield, for other ships by interpolating
 * between the positions that onSync received. It then steps bank and thrust, which tickSkin hands
 * to the skin together with the ship's position and rotation. The static helpers depend only on
 * their arguments.
 */
#include "game/player/ShipPresentation.h"

#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/SpaceshipSkin.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared with role->gameType: the predictor mark shows only in that game type.
constexpr int NETWORK_CLIENT = 3;
constexpr float SCROLL_FLAME = 7.0f; // flame factor per unit of scroll speed

PlayfieldRect fieldOf(GameControllerFace* gc)
{
    // With no controller the rect is default-built; placeTarget clamps to it only when a
    // controller exists.
    return gc ? gc->playfield : PlayfieldRect{};
}

} // namespace

ShipPresentation::ShipPresentation(PlayerObject& ship_) : ship(ship_)
{
    // The data set has both hulls and the flames; a world without them
    // (a suite) computes the same numbers and draws nothing.
    if (hasResource(L"spaceshipClassic") && hasResource(L"spaceshipHensolo") && hasResource(L"exhaustSpaceship")) {
        skin = std::make_unique<SpaceshipSkin>();
        skin->host = &ship;
    }
    if (Skin* mark = skinOrNull(L"networkPredictor:0")) {
        predictor = std::make_unique<Renderable>();
        predictor->setQuad(mark);
    }
}

ShipPresentation::~ShipPresentation() = default;

bool ShipPresentation::isOwnShip() const
{
    PlayerInfo* player = ship.getPlayer();
    return player && player->isLocalPlayer();
}

void ShipPresentation::onReplicated()
{
    GameControllerFace* gc = currentGameController();
    // Gives UNLOCKED_SHIP_TYPE when the unlockable is set, and 1 otherwise or without a
    // controller.
    shipType = gc && gc->unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP] ? UNLOCKED_SHIP_TYPE : 1;
    if (skin) {
        skin->setShipType(shipType);
        if (PlayerInfo* player = ship.getPlayer())
            skin->setExhaustColor(player->playerID, PlayerInfoFace::playerID2color(player->playerID));
    }
    // The glide starts at the current target, so the first onSync glides from where the ship
    // already stands.
    resetGlide(Vector3(ship.target[0], ship.target[1], 0.0f));
}

void ShipPresentation::resetGlide(const Vector3& p)
{
    // With from, to and current point all equal, the glide holds the ship at p until the next
    // update, whatever glideProgress does.
    glideFrom = glideTo = glideAt = p;
    glideProgress = 0.0f;
    serverTarget = p;
}

void ShipPresentation::onSync(const Vector3& p, bool bStill)
{
    NetRole* role = NetRole::getCurrent();
    serverTarget = p;
    // For another ship, targetDelta records the jump from the drawn target to the new server
    // position, and placeTarget banks on it. The glide restarts from glideAt rather than the old
    // glideTo, so the ship never jumps. glideRate is 1/netTickInterval: at 0.05 s it is 20, so the
    // glide reaches p in one network tick.
    if (!isOwnShip()) {
        if (PlayerInfo* player = ship.getPlayer())
            player->targetDelta = p - Vector3(ship.target[0], ship.target[1], 0.0f);
        glideFrom = glideAt;
        glideTo = p;
        glideProgress = 0.0f;
        if (role && role->netTickInterval > 0.0)
            glideRate = static_cast<float>(1.0 / role->netTickInterval);
        return;
    }
    // The own ship takes the server's position only when it holds still or in a replay; otherwise
    // placeTarget's delayed target stands.
    if (bStill || (role && role->gameType == NetRole::GAME_REPLAY)) {
        ship.target[0] = p.x;
        ship.target[1] = p.y;
        ship.target[2] = 0.0f;
    }
}

void ShipPresentation::placeTarget(double dt)
{
    NetRole* role = NetRole::getCurrent();
    PlayerInfo* player = ship.getPlayer();
    GameControllerFace* gc = currentGameController();
    bShowsPredictor = false;
    if (isOwnShip()) {
        double roundTrip = 0.0;
        // Without a connection to a server nothing has delayed the target:
        // the ship stays where the server put it.
        if (role && role->gameType != NetRole::GAME_REPLAY && role->getServerRoundTrip(roundTrip)) {
            const PlayfieldRect f = fieldOf(gc);
            // isOwnShip is true only with a non-null player, so the player is valid here. The min
            // and max of the edges keep std::clamp's low bound at or below its high bound,
            // whichever way the playfield runs.
            ship.target[0] =
                gc ? std::clamp(player->delayedTarget.x, std::min(f.left, f.right), std::max(f.left, f.right))
                   : player->delayedTarget.x;
            ship.target[1] =
                gc ? std::clamp(player->delayedTarget.y, std::min(f.top, f.bottom), std::max(f.top, f.bottom))
                   : player->delayedTarget.y;
            ship.target[2] = 0.0f;
        }
        predictorAt = player->localTarget;
        bShowsPredictor = role && role->gameType == NETWORK_CLIENT;
    } else {
        // Capped at 1, so without a new update the ship stops at glideTo; at a rate of 20 and a dt
        // of 0.016 it advances by 0.32 per frame.
        glideProgress = std::min(1.0f, glideProgress + glideRate * static_cast<float>(dt));
        glideAt = glideFrom + (glideTo - glideFrom) * glideProgress;
        ship.target[0] = glideAt.x;
        ship.target[1] = glideAt.y;
        ship.target[2] = 0.0f;
    }
    // Another ship with no player still glides, but its bank and thrust keep their last values.
    if (!player)
        return;
    const int orientation = ship.getOrientation();
    bank = nextBank(bank, lateralOf(orientation, player->targetDelta), dt);
    // With a viewFactor of 0.5, base is 0.5 * 7 + 1 = 4.5.
    const float base = (gc ? gc->viewFactor : 1.0f) * SCROLL_FLAME + 1.0f;
    thrust = thrustOf(orientation, base, player->normVelocity[0], player->normVelocity[1]);
    if (skin) {
        skin->setBank(bank);
        skin->setThrust(thrust);
    }
}

void ShipPresentation::tickSkin(double time, double dt)
{
    if (skin) {
        skin->position = ship.position;
        skin->rotation = ship.rotation;
        skin->update();
        skin->tick(time, dt);
    }
    if (predictor) {
        predictor->position = predictorAt;
        predictor->update();
    }
}

void ShipPresentation::renderPredictor()
{
    if (predictor && bShowsPredictor)
        predictor->render();
}

void ShipPresentation::renderSkin()
{
    if (skin)
        skin->render();
}

float ShipPresentation::lateralOf(int orientation, const Vector3& delta)
{
    switch (orientation) {
    case 0: return -delta.y;
    case 1: return delta.x;
    case 2: return delta.y;
    default: return -delta.x;
    }
}

float ShipPresentation::nextBank(float b, float lateral, double dt)
{
    // With BANK_RATE at 4 and a dt of 0.1, the step is 0.4: 0.8 moving right goes to 1.2 and is
    // clamped to 1, and 0.3 with no motion falls to 0 and stops there without passing it.
    const float step = BANK_RATE * static_cast<float>(dt);
    if (lateral > 0.0f)
        b += step;
    else if (lateral < 0.0f)
        b -= step;
    else if (b > 0.0f)
        b = std::max(0.0f, b - step);
    else
        b = std::min(0.0f, b + step);
    return std::clamp(b, -1.0f, 1.0f);
}

int ShipPresentation::hullFrame(float b, int frames)
{
    // Maps a bank of -1 to 1 onto frames 0 to frames-1, truncating: with 5 frames, a bank of 0
    // gives 2, 1 gives 4, and 0.4 gives 4 * 0.7 = 2.8, so 2.
    return static_cast<int>(static_cast<float>(frames - 1) * std::clamp((b + 1.0f) * 0.5f, 0.0f, 1.0f));
}

float ShipPresentation::thrustOf(int orientation, float base, float nx, float ny)
{
    switch (orientation) {
    // For orientation 0 with base 1: nx 1 gives 1.5 and nx -1 gives 0.5, and any |ny| adds half of
    // itself.
    case 0: return std::fabs(ny) * 0.5f + base + nx * 0.5f;
    case 1: return std::fabs(nx) * 0.5f + base + ny * 0.5f;
    case 2: return std::fabs(ny) * 0.5f + base - nx * 0.5f;
    default: return std::fabs(nx) * 0.5f + base - ny * 0.5f;
    }
}
