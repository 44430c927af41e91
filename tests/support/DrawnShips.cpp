#include "support/DrawnShips.h"

#include "support/KindOf.h"
#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/present/InterpolatedValue.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/ShipAttachment.h"
#include "game/player/WarpInRing.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "support/NearlyAgreed.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace {

RecoilSight sightOf(const InterpolatedValue& kick)
{
    return {kick.value, kick.from, kick.rate, kick.t};
}

Vector3 flat(float x, float y)
{
    return {x, y, 0.0f};
}

float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// From p to the nearest point between a and b.
float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    const float f = length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

Vector3 clampInto(const Vector3& p, const PlayfieldRect& f)
{
    return flat(std::clamp(p.x, std::min(f.left, f.right), std::max(f.left, f.right)),
                std::clamp(p.y, std::min(f.top, f.bottom), std::max(f.top, f.bottom)));
}

std::string text(const Vector3& p)
{
    std::ostringstream out;
    out.precision(9);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

std::string text(const RecoilSight& r)
{
    std::ostringstream out;
    out.precision(9);
    out << "value " << r.value << " from " << r.from << " rate " << r.rate << " progress " << r.t;
    return out.str();
}

template <class Sight>
const Sight* findById(const std::vector<Sight>& sights, int32_t id)
{
    auto at = std::lower_bound(sights.begin(), sights.end(), id,
                               [](const Sight& s, int32_t wanted) { return s.id < wanted; });
    return at != sights.end() && at->id == id ? &*at : nullptr;
}

// The states in which something stands where the ship is: drawn while it
// warps in and while it is alive; its wreck bursts from where the machine
// has it as it is killed, and its satellites drift away from there.
bool isShown(int32_t state)
{
    return state == PlayerObject::WARP_IN || state == PlayerObject::ALIVE || state == PlayerObject::KILLED;
}

const char* kindName(int32_t kind)
{
    switch (kind) {
    case RiderSight::DOCK: return "dock";
    case RiderSight::SATELLITE: return "docked satellite";
    default: return "attachment";
    }
}

} // namespace

bool RecoilSight::sameAs(const RecoilSight& other) const
{
    if (atRest() && other.atRest())
        return true;
    return value == other.value && from == other.from && rate == other.rate && t == other.t;
}

RecoilSight RecoilSight::shipEaseAdvanced(double frameStep) const
{
    InterpolatedValue ease(rate, PlayerObject::RECOIL_EASING, true, false);
    ease.from = from;
    ease.to = 0.0f;
    ease.t = t;
    ease.tick(0.0, frameStep);
    return sightOf(ease);
}

DrawnSights drawnSightsOf(NetRole& role, double frameStep)
{
    DrawnSights out;
    out.frameStep = frameStep;
    out.hostUID = role.isServer ? 0 : role.hostUID;
    auto* root = kindOf<MyRootObject>(role.root);
    GameController* gc = root ? root->getController() : nullptr;
    out.field = gc ? gc->playfield : PlayfieldRect{-1e9f, 1e9f, 1e9f, -1e9f};
    if (gc && role.isServer)
        out.headingLead = NearlyAgreed::headingLead(*gc, frameStep);
    double roundTrip = 0.0;
    if (role.getServerRoundTrip(roundTrip))
        out.roundTrip = roundTrip;
    for (const auto& [id, o] : role.objectMap) {
        if (auto* ship = kindOf<PlayerObject>(o)) {
            ShipSight s;
            s.id = id;
            s.state = ship->state;
            PlayerInfo* player = ship->getPlayer();
            s.ownerHost = player ? player->ownerId : 0;
            const float r = ship->recoilOffset.value;
            // A client draws the ship at its place; the server's place may
            // lag a kick its weapon made after placing it, and its ease lags
            // the clients' by an advance after such a kick.
            s.at = ship->presentation ? flat(ship->position.x - r * ship->headingVector.x,
                                             ship->position.y - r * ship->headingVector.y)
                                      : flat(ship->target[0], ship->target[1]);
            // The owner's input as its last message carried it: the local
            // target may have moved since (the player's next control, a
            // test steering it between frames), and the server follows
            // only what was sent. Before its first message (none on the
            // server yet) its local target stands in.
            if (!role.isServer && player && player->ownerId == role.hostUID) {
                const Vector3& sent =
                    player->inputHistory.empty() ? player->localTarget : player->inputHistory.back().target;
                s.input = flat(sent.x, sent.y);
            }
            s.recoil = sightOf(ship->recoilOffset);
            s.heading = ship->heading;
            out.ships.push_back(s);
            continue;
        }
        RiderSight rider;
        rider.id = id;
        PlayerObject* ship = nullptr;
        if (auto* dock = kindOf<Dock>(o)) {
            PlayerInfo* player = dock->getPlayer();
            ship = player ? player->getShip() : nullptr;
            if (!ship)
                continue;
            rider.kind = RiderSight::DOCK;
            rider.offset = flat(dock->position.x - ship->target[0], dock->position.y - ship->target[1]);
        } else if (auto* satellite = kindOf<Satellite>(o); satellite && satellite->getDock()) {
            ship = satellite->ownerShip();
            if (!ship)
                continue;
            rider.kind = RiderSight::SATELLITE;
            const InterpolatedVector& glide = satellite->dockApproach;
            const float progress = glide.bClamp ? std::clamp(glide.t, 0.0f, 1.0f) : glide.t;
            const float share = InterpolatedValue::interpolate(glide.type, 0.0f, 1.0f, progress);
            const float r = satellite->recoil.value;
            rider.offset = flat(satellite->position.x - r * ship->headingVector.x - share * ship->target[0],
                                satellite->position.y - r * ship->headingVector.y - share * ship->target[1]);
            rider.slack = (1.0f - share) * std::hypot(satellite->velocity.x, satellite->velocity.y) *
                          static_cast<float>(frameStep);
            rider.unturned = (1.0f - share) * std::hypot(glide.from.x, glide.from.y);
            rider.recoil = sightOf(satellite->recoil);
        } else if (auto* attachment = kindOf<ShipAttachment>(o)) {
            ship = attachment->getShip();
            if (!ship)
                continue;
            rider.kind = RiderSight::ATTACHMENT;
            // The server's ring stands where it was made and is drawn
            // nowhere: it is sighted at the server's ship.
            if (!(role.isServer && kindOf<WarpInRing>(attachment)))
                rider.offset =
                    flat(attachment->position.x - ship->position.x, attachment->position.y - ship->position.y);
            rider.unturned = std::hypot(rider.offset.x, rider.offset.y);
        } else {
            continue;
        }
        rider.shipId = ship->objectUID;
        out.riders.push_back(rider);
    }
    auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };
    std::sort(out.ships.begin(), out.ships.end(), byId);
    std::sort(out.riders.begin(), out.riders.end(), byId);
    return out;
}

void DrawnComparison::compareKick(const char* what, int32_t id, const RecoilSight& server, const RecoilSight& client,
                                  bool bMayLeave, bool bShip, double frameStep, Kick& kick,
                                  std::vector<std::string>& faults)
{
    // A kick the server made after its advance of this frame stands at the
    // start of its ease; the clients have advanced it once.
    if (bShip && server.t == 0.0f && server.from != 0.0f && server.rate > 0.0f)
        kick.bServerBehind = true;
    const RecoilSight expected = kick.bServerBehind ? server.shipEaseAdvanced(frameStep) : server;
    if (client.sameAs(expected)) {
        kick.bInStep = true;
        kick.outFor = 0.0;
        // Equal again once the ease has ended.
        if (kick.bServerBehind && expected.sameAs(server))
            kick.bServerBehind = false;
        return;
    }
    const bool bWasBehind = std::exchange(kick.bServerBehind, false);
    if (kick.bInStep && !bMayLeave) {
        faults.push_back(std::string("the recoil of ") + what + " " + std::to_string(id) + " left step: the server's " +
                         text(server) + (bWasBehind ? " (a kick made in its turn, one advance behind: " +
                                                          text(expected) + ")"
                                                    : std::string()) +
                         ", the client's " + text(client));
        return;
    }
    kick.bInStep = false;
    kick.outFor += frameStep;
    if (kick.outFor > REJOIN && kick.outFor - frameStep <= REJOIN)
        faults.push_back(std::string("the recoil of ") + what + " " + std::to_string(id) + " has been out of step for " +
                         std::to_string(REJOIN) + " s: the server's " + text(server) + ", the client's " +
                         text(client));
}

void DrawnComparison::compareOwnShip(const ShipSight& c, const DrawnSights& server, const DrawnSights& client,
                                     std::vector<std::string>& faults)
{
    const ShipSight* s = findById(server.ships, c.id);
    if (bPipe) {
        // The owner's input reaches the server in the next frame: what it
        // drew one frame ago is where the server has its ship now, held
        // inside the server's play field of now as the server holds the
        // input (the field moves while the camera zooms: the owner drew it
        // inside the field of the frame it sent the input in).
        auto before = ownDrawn.find(c.id);
        if (s && isShown(s->state) && before != ownDrawn.end() && client.roundTrip == 0.0) {
            const Vector3 drawn = clampInto(before->second, server.field);
            if (distance(drawn, s->at) > BOUND)
                faults.push_back("the owner's ship " + std::to_string(c.id) + " was drawn at " + text(before->second) +
                                 ", the server has it at " + text(s->at) + " a frame later");
        }
        return;
    }
    // Over UDP the server follows the owner's inputs whenever they arrive,
    // never before the owner sent them (the client sends its input of frame
    // k after it has played the server's frame k): each new place of the
    // ship on the server is an input of the client's, held inside the
    // server's play field, in the order sent.
    auto [follow, bNew] = following.try_emplace(c.id, sentBase);
    const int latest = clientFrames - 1; // the server's frame n has at most the input of frame n - 1
    if (s && previousServerAt.count(c.id) && distance(previousServerAt[c.id], s->at) > 0.0f) {
        bool bFound = false;
        for (int k = std::max(follow->second, sentBase); k <= latest && !bFound; ++k) {
            auto it = sent[static_cast<size_t>(k - sentBase)].find(c.id);
            if (it == sent[static_cast<size_t>(k - sentBase)].end())
                continue;
            const Vector3 held = clampInto(
                flat(Packet::quantizeFloat(it->second.x), Packet::quantizeFloat(it->second.y)), server.field);
            if (distance(held, s->at) <= 0.001f) {
                follow->second = k;
                bFound = true;
            }
        }
        if (!bFound)
            faults.push_back("the server has the owner's ship " + std::to_string(c.id) + " at " + text(s->at) +
                             ", where no input the client sent from its frame " + std::to_string(follow->second) +
                             " to " + std::to_string(latest) + " puts it");
    }
    if (s)
        previousServerAt[c.id] = s->at;
    // The owner draws its ship where its inputs put it one round trip ago,
    // between two of them, inside its play field.
    const int span = 1 + static_cast<int>(std::ceil(std::max(client.roundTrip, 0.0) / client.frameStep));
    const int newest = clientFrames;
    bool bOnPath = false;
    Vector3 later = clampInto(c.input, client.field);
    for (int k = newest - 1; k >= std::max(sentBase, newest - span) && !bOnPath; --k) {
        auto it = sent[static_cast<size_t>(k - sentBase)].find(c.id);
        if (it == sent[static_cast<size_t>(k - sentBase)].end())
            break;
        const Vector3 earlier = clampInto(it->second, client.field);
        bOnPath = distanceToSegment(c.at, earlier, later) <= BOUND;
        later = earlier;
    }
    if (!bOnPath && distance(c.at, clampInto(c.input, client.field)) > BOUND)
        faults.push_back("the owner's ship " + std::to_string(c.id) + " is drawn at " + text(c.at) +
                         ", off the path of its inputs of the last round trip (the newest " + text(c.input) + ")");
}

void DrawnComparison::frame(const DrawnSights& server, const DrawnSights& client, std::vector<std::string>& faults)
{
    ++clientFrames;
    const double frameStep = client.frameStep;
    const bool bOwner = client.hostUID != 0;
    if (!bPipe) {
        std::map<int32_t, Vector3> inputs;
        for (const ShipSight& c : client.ships)
            if (bOwner && c.ownerHost == client.hostUID)
                inputs[c.id] = c.input;
        sent.push_back(std::move(inputs));
        // Enough for a round trip of seconds and a server far ahead.
        constexpr size_t KEPT = 4096;
        while (sent.size() > KEPT) {
            sent.pop_front();
            ++sentBase;
        }
    }
    std::map<int32_t, Vector3> drawnNow;
    for (const ShipSight& c : client.ships) {
        const ShipSight* s = findById(server.ships, c.id);
        Kick& kick = shipKicks[c.id];
        const bool bOwn = bOwner && c.ownerHost == client.hostUID;
        if (bOwn) {
            if (isShown(c.state)) {
                compareOwnShip(c, server, client, faults);
                drawnNow[c.id] = c.at;
            }
        } else if (s && isShown(c.state) && isShown(s->state) && distance(c.at, s->at) > BOUND) {
            faults.push_back("ship " + std::to_string(c.id) + " (state " + std::to_string(c.state) + ") is drawn at " +
                             text(c.at) + ", the server has it at " + text(s->at));
        }
        if (s && std::fabs(NearlyAgreed::angleApart(c.heading, s->heading)) >
                     server.headingLead + NearlyAgreed::HEADING_ROUNDING)
            faults.push_back("ship " + std::to_string(c.id) + " heads " + std::to_string(c.heading) +
                             ", the server's " + std::to_string(s->heading) + " (its scroll turn moves it " +
                             std::to_string(server.headingLead) + " in a frame)");
        // At its warp-in every machine kicks the ship back from where it has
        // the ship's target and the play field's rectangles when it takes the
        // change (the owner's target a round trip ahead, the rectangles of
        // the frame before while the camera zooms): the kicks may part there
        // and come back in step as they ease out.
        const bool bWarpIn = c.state == PlayerObject::WARP_IN && kick.state != PlayerObject::WARP_IN;
        if (s)
            compareKick("ship", c.id, s->recoil, c.recoil, bWarpIn, true, frameStep, kick, faults);
        kick.state = c.state;
    }
    ownDrawn = std::move(drawnNow);
    for (const RiderSight& c : client.riders) {
        const RiderSight* s = findById(server.riders, c.id);
        if (!s || s->shipId != c.shipId || s->kind != c.kind)
            continue;
        // Where the two machines' ships head apart within the server's
        // scroll turn of a frame, the server's offset is turned to the
        // client's heading (by that frame's turn at most: a ship that heads
        // further apart is a fault of its own); what does not turn with the
        // ship may then stand apart by the turn's arc.
        const ShipSight* clientShip = findById(client.ships, c.shipId);
        const ShipSight* serverShip = findById(server.ships, c.shipId);
        const float apart =
            clientShip && serverShip ? NearlyAgreed::angleApart(clientShip->heading, serverShip->heading) : 0.0f;
        const float turn = std::clamp(apart, -server.headingLead, server.headingLead);
        const float cs = std::cos(turn), sn = std::sin(turn);
        const Vector3 expected = turn == 0.0f ? s->offset
                                              : flat(cs * s->offset.x - sn * s->offset.y,
                                                     sn * s->offset.x + cs * s->offset.y);
        const float allowed = RIDER_BOUND + s->slack + std::fabs(turn) * std::max(c.unturned, s->unturned);
        const float off = distance(c.offset, expected);
        if (off > allowed)
            faults.push_back(std::string("the ") + kindName(c.kind) + " " + std::to_string(c.id) + " of ship " +
                             std::to_string(c.shipId) + " sits " + text(c.offset) +
                             " from where the client draws its ship, the server's " + text(s->offset) + " (" +
                             std::to_string(off) + " units apart, allowed " + std::to_string(allowed) + ")");
        if (c.kind == RiderSight::SATELLITE)
            compareKick("docked satellite", c.id, s->recoil, c.recoil, false, false, frameStep, riderKicks[c.id],
                        faults);
    }
}

void DrawnShips::check(NetRole& server, PipeClient& client, double frameStep)
{
    std::vector<std::string> faults;
    auto [pairing, bNew] = pairings.try_emplace(&client, true);
    pairing->second.frame(drawnSightsOf(server, frameStep), drawnSightsOf(client, frameStep), faults);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}
