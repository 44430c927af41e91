/*
 * Checks, once per frame, the copied fields on which server and clients may only nearly agree:
 * key-carrier glow sizes and fades, base radii of shapes whose owner draws its own squash,
 * egg-shell angles, and state-machine scroll turns with the headings that follow them. check
 * drives everything. It records what each machine sized each glow from and notices newly connected
 * links, which show that copies were retaken. It then runs the per-client checks and finally
 * stores each machine's carrier scales, pruning records of vanished objects for the next frame.
 * All records are keyed by role pointer, and forget drops a client's records.
 */
#include "support/NearlyAgreed.h"

#include "support/KindOf.h"
#include "support/OnPurpose.h"

#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/present/InterpolatedValue.h"
#include "game/enemies/shells/EggShell.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/glow/KeyCarrierGlow.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/weapons/OutletContinuous.h"
#include "game/player/weapons/OutletLaser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

namespace {

// The enemy on `role` whose glow `glow` is, or null.
Enemy* carrierOf(NetRole& role, const OvxBase* glow)
{
    // Scans every object of the role, because the glow holds no link to its carrier; the carrier
    // is found by its keyGlow target pointer.
    for (const auto& [id, o] : role.objectMap)
        if (auto* e = kindOf<Enemy>(o); e && e->keyGlow.target == glow)
            return e;
    return nullptr;
}

// The x scale of an object as it is made.
constexpr float MADE_SCALE = 1.0f;

float relativeOff(float a, float b)
{
    // Computes |a/b - 1|, so a 1.002 against b 1.0 gives 0.002. When b is zero, any nonzero a
    // counts as fully off (1), and two zeros agree.
    return b != 0.0f ? std::fabs(a / b - 1.0f) : (a != 0.0f ? 1.0f : 0.0f);
}

GameController* controllerOf(NetRole& role)
{
    auto* root = kindOf<MyRootObject>(role.root);
    return root ? root->getController() : nullptr;
}

// The scroll direction where the turn stands at progress `t`, as its ease
// gives it (held at 1 at the end).
float turnAt(const InterpolatedValue& turn, float t)
{
    // Progress past the end is clamped, so an advance that overshoots reports the turn's final
    // direction.
    return InterpolatedValue::interpolate(turn.type, turn.from, turn.to, std::min(t, 1.0f));
}

} // namespace

bool NearlyAgreed::isStateMachineTurnUnderWay(const GameController& gc)
{
    const InterpolatedValue& turn = gc.scrollAngle;
    // The waves' own turns would have rates of their own.
    const bool bStateMachine = turn.rate == Packet::quantizeFloat(GameController::WAVE_RATE) ||
                               turn.rate == Packet::quantizeFloat(GameController::CHAPTER_RATE);
    // A turn whose progress has reached 1 no longer moves and is not treated as under way.
    return bStateMachine && turn.t < 1.0f;
}

float NearlyAgreed::headingLead(const GameController& server, double frameStep)
{
    if (!isStateMachineTurnUnderWay(server))
        return 0.0f;
    const InterpolatedValue& turn = server.scrollAngle;
    // The heading change of one more server advance: the eased value at the advanced progress
    // minus the current one. For a linear turn from 0 to 1 whose advance takes t from 0.5 to 0.6,
    // it gives 0.1.
    return std::fabs(turnAt(turn, advanceProgress(turn.t, turn.rate, frameStep)) - turnAt(turn, turn.t));
}

float NearlyAgreed::angleApart(float a, float b)
{
    // std::remainder brings the difference into [-pi, pi] across the wrap: 6.2 against 0.1 gives
    // about -0.18 rather than 6.1. A non-finite input makes a NaN, which is reported as pi, the
    // farthest two angles can be apart.
    float d = std::remainder(a - b, InterpolatedValue::TWO_PI);
    return std::isfinite(d) ? d : InterpolatedValue::PI;
}

void NearlyAgreed::checkScrollTurn(NetRole& server, PipeClient& client)
{
    GameController* s = controllerOf(server);
    GameController* c = controllerOf(client);
    // The check runs when either side is mid-turn, because the two sides take the turn's advances
    // a frame apart and so do not start or end it together.
    if (!s || !c || (!isStateMachineTurnUnderWay(*s) && !isStateMachineTurnUnderWay(*c)))
        return;
    const InterpolatedValue& theirs = s->scrollAngle;
    const InterpolatedValue& mine = c->scrollAngle;
    // The client may stand up to one server advance ahead, capped at 1 where that advance would
    // finish the turn.
    const float next = std::min(advanceProgress(theirs.t, theirs.rate, testFrameStep), 1.0f);
    EXPECT_TRUE(mine.t >= theirs.t && mine.t <= next)
        << "the scroll turn's progress " << mine.t << ", the server's " << theirs.t << " (its next advance " << next
        << ")";
    // Once the client's turn has ended, its target may have been wrapped into [0, 2 pi), so the
    // wrapped server target is accepted too.
    EXPECT_TRUE(mine.to == theirs.to || (mine.t >= 1.0f && mine.to == InterpolatedValue::wrapAngle(theirs.to)))
        << "the scroll turn's target " << mine.to << " at progress " << mine.t << ", the server's " << theirs.to;
    // Headings may part by the server's next advance plus rounding; outside a turn headingLead is
    // 0.
    const float bound = headingLead(*s, testFrameStep) + HEADING_ROUNDING;
    for (const auto& [id, o] : client.objectMap) {
        // Only satellites and weapon outlets are compared here; every other object is skipped.
        if (!kindOf<Satellite>(o) && !kindOf<OutletLaser>(o) && !kindOf<OutletContinuous>(o))
            continue;
        auto* atServer = kindOf<GameObject>(server.lookupObject(id));
        if (!atServer)
            continue;
        const auto& g = static_cast<GameObject&>(*o);
        EXPECT_LE(std::fabs(angleApart(g.heading, atServer->heading)), bound)
            << cppName(typeid(g)) << " " << id << " heads " << g.heading << ", the server's " << atServer->heading;
    }
}

void NearlyAgreed::checkEggShells(NetRole& server, PipeClient& client, bool bCopiesTaken)
{
    // operator[] creates this client's shell records on first use. An entry lasts until the angles
    // agree exactly again or the shell is gone.
    std::map<int, CopiedShell>& copied = copiedShells[&client];
    for (const auto& [id, o] : client.objectMap) {
        OvxBase* atServer = server.lookupObject(id);
        if (!atServer || !isEggShell(*o) || !isEggShell(*atServer))
            continue;
        const float mine = static_cast<EggShell&>(*o).rotation.z;
        const auto& theirs = static_cast<EggShell&>(*atServer);
        const float angle = theirs.rotation.z;
        // As the shell turns in its tick.
        const float turn = theirs.spin * static_cast<float>(testFrameStep);
        // The server's angle plus one frame's turn, summed in float, so an exact match with a
        // client that has already turned is possible.
        float ahead = angle;
        ahead += turn;
        // An exact match with either value means the angles agree bit for bit, as after a spin
        // message, so any copy allowance is dropped.
        if (mine == angle || mine == ahead) {
            copied.erase(id);
            continue;
        }
        // In a frame in which copies were retaken, the allowance restarts at one 16-bit cut of the
        // angle with no frames counted. For example, an angle of 2.0 gives 2.0/1024, about 0.00195
        // rad.
        if (bCopiesTaken)
            copied[id] = {std::fabs(angle) * COPIED_ANGLE_BOUND, 0};
        const auto fromCopy = copied.find(id);
        // With no copy record the bound stays 0, so a client angle that matches neither exact
        // value fails.
        float bound = 0.0f;
        if (fromCopy != copied.end()) {
            // frames is post-incremented, so the first comparison after a copy adds no per-frame
            // rounding. Each later frame adds TURN_ROUNDING of the angle on top of the copy's cut
            // and one frame's turn.
            const float frames = static_cast<float>(fromCopy->second.frames++);
            bound = fromCopy->second.rounding + std::fabs(turn) + frames * std::fabs(angle) * TURN_ROUNDING;
        }
        EXPECT_LE(std::fabs(mine - angle), bound)
            << "egg shell " << id << ": the client's angle " << mine << ", the server's " << angle << " spinning "
            << theirs.spin << (fromCopy != copied.end() ? " (apart by the copies' rounding)" : "");
    }
    // Records of shells the client no longer has are erased, so stale ids cannot match new shells.
    for (auto it = copied.begin(); it != copied.end();)
        it = client.lookupObject(it->first) ? std::next(it) : copied.erase(it);
}

void NearlyAgreed::sizeNewGlows(NetRole& role, bool bMadeBeforeTurn, Sizes& sized)
{
    // The carriers' x scales stored by check after the last frame; they are used only when
    // bMadeBeforeTurn is set.
    const std::map<int, float>& before = carriersBefore[&role];
    for (const auto& [id, o] : role.objectMap) {
        // Each glow is sized once, when first seen, and keeps that value for as long as it exists.
        if (!kindOf<KeyCarrierGlow>(o) || sized.count(id))
            continue;
        // A client with no comparison recorded yet is in its joining frame, so its glows came in
        // its copy. They are marked with 0 and given an arrival record for the fade check.
        if (!comparedBefore.count(&role) && !role.isServer) {
            sized[id] = 0.0f; // in the copy the client joined with
            arrived[&role][id] = {o->state, 0};
            continue;
        }
        Enemy* carrier = carrierOf(role, o);
        if (!carrier) {
            ADD_FAILURE() << "glow " << id << " has no carrier";
            sized[id] = 0.0f;
            continue;
        }
        // The server sizes a glow inside the carrier's tick, so the carrier's current x scale is
        // the one it used.
        if (!bMadeBeforeTurn) {
            sized[id] = carrier->scale.x;
            continue;
        }
        // A carrier made in this frame: as it was made, before its first
        // turn (the enemies set their scale in their tick).
        const auto was = before.find(carrier->objectUID);
        // A client sizes a glow before its turn, so it used the carrier's scale from the last
        // frame. A carrier absent then was made this frame, at scale 1.
        sized[id] = was != before.end() ? was->second : MADE_SCALE;
    }
}

void NearlyAgreed::checkFade(const OvxBase& o, const OvxBase& serverO, Arrivals& arrivals)
{
    const auto& glow = static_cast<const KeyCarrierGlow&>(o);
    const auto& serverGlow = static_cast<const KeyCarrierGlow&>(serverO);
    // Made and gone: no fade has begun, or the last one has run out a
    // second before (the glow goes from every machine in the next frame).
    if (serverGlow.state != KeyCarrierGlow::STATE_SHOWN && serverGlow.state != KeyCarrierGlow::STATE_SHRINKING)
        return;
    // An arrival record holds only while the server's glow stays in the state it had when the
    // client joined. Once the server has moved on, the client saw the new state begin, and the
    // server's time in that state applies.
    auto arrival = arrivals.find(glow.objectUID);
    if (arrival != arrivals.end() && arrival->second.state != serverGlow.state) {
        arrivals.erase(arrival); // this state it saw begin
        arrival = arrivals.end();
    }
    const bool bJoined = arrival != arrivals.end();
    // Time since the fade began: while the client is still in the state it joined in, its own
    // frames since arrival times the step; otherwise the server's time in the state.
    const double since = bJoined ? arrival->second.frames * testFrameStep : serverGlow.timeInState;
    const float rate = serverGlow.fade.rate;
    // At rate 2, 0.25 s gives 0.5, while 0.6 s would give 1.2 and is capped at 1.
    const float expected = static_cast<float>(std::min(1.0, static_cast<double>(rate) * since));
    // One frame's step of the fade plus float slack: at rate 2 and 1/60 s, about 0.0334.
    const float bound = static_cast<float>(rate * testFrameStep) + FADE_SLACK;
    ++fadesCompared;
    EXPECT_LE(std::fabs(glow.fade.t - expected), bound)
        << "glow " << glow.objectUID << " in state " << serverGlow.state << ": the client's fade at " << glow.fade.t
        << ", where " << (bJoined ? "its own time since it joined, " : "the server's time in the state, ") << since
        << " s at rate " << rate << ", gives " << expected;
}

void NearlyAgreed::check(NetRole& server, const std::vector<PipeClient*>& compared)
{
    // The server's glows are sized first, from its carriers' current scales.
    Sizes& serverSized = sizedFrom[&server];
    sizeNewGlows(server, false, serverSized);
    // A client joined in this frame: every machine took its own copies.
    std::set<const void*> links;
    // Only a PipeServer has links. Any other server role yields none, so it never reports retaken
    // copies.
    if (auto* pipe = dynamic_cast<PipeServer*>(&server))
        for (const auto& link : pipe->links)
            if (link->state == PipeLink::CONNECTED)
                links.insert(link.get());
    // A connected link that was not present after the last frame means a client joined, and every
    // machine took its copies again.
    const bool bCopiesTaken = std::any_of(links.begin(), links.end(), [&](const void* l) { return !linksBefore.count(l); });
    // Kept so that the next frame sees only later joins as new.
    linksBefore = std::move(links);
    for (PipeClient* client : compared) {
        checkScrollTurn(server, *client);
        checkEggShells(server, *client, bCopiesTaken);
        Sizes& sized = sizedFrom[client];
        sizeNewGlows(*client, true, sized);
        Arrivals& arrivals = arrived[client];
        // Each tracked arrival ages one frame before its fade is checked, so a glow from the
        // joining copy counts one frame at its first check.
        for (auto& [id, arrival] : arrivals)
            ++arrival.frames;
        for (const auto& [id, o] : client->objectMap) {
            OvxBase* atServer = server.lookupObject(id);
            if (auto* glow = kindOf<KeyCarrierGlow>(o)) {
                auto* serverGlow = kindOf<KeyCarrierGlow>(atServer);
                if (!serverGlow)
                    continue;
                checkFade(*glow, *serverGlow, arrivals);
                // Skips glows the server recorded at 0, including ids it has no record for
                // (operator[] inserts 0), which would divide by zero below.
                if (!serverSized[id])
                    continue;
                // Counts only comparisons against a server glow of nonzero size.
                if (serverGlow->sizeFactor > 0.0f)
                    ++glowsCompared;
                // The same size drawn agrees, whatever scale each machine
                // took it from (a test may set the glow alike everywhere).
                if (glow->sizeFactor == serverGlow->sizeFactor)
                    continue;
                // 0 means the client took the glow from its copy; that size is compared as it
                // came, with no scale taken out.
                const float from = sized[id];
                // Each size with the x scale it was made from taken out; a
                // copied glow as it came.
                const float mine = from ? glow->sizeFactor / from : glow->sizeFactor;
                // The server side divides by its own recorded scale. With the carrier scale
                // removed from both sides, what remains is the 16-bit cut of the sizes.
                const float theirs = from ? serverGlow->sizeFactor / serverSized[id] : serverGlow->sizeFactor;
                EXPECT_LE(relativeOff(mine, theirs), GLOW_BOUND)
                    << "glow " << id << ": the client's size " << glow->sizeFactor << " from its carrier's x scale "
                    << from << ", the server's " << serverGlow->sizeFactor << " from " << serverSized[id];
                continue;
            }
            auto* shape = kindOf<CollisionShape>(o);
            auto* serverShape = kindOf<CollisionShape>(atServer);
            // Shapes are checked only when both machines have one and its owner draws its own
            // squash; all others are skipped.
            if (!shape || !serverShape || !shape->getOwner() || !drawsOwnSquash(*shape->getOwner()))
                continue;
            EXPECT_LE(relativeOff(shape->baseRadius, serverShape->baseRadius), BASE_RADIUS_BOUND)
                << "shape " << id << " of " << shape->getOwner()->objectUID << ": the client's base radius "
                << shape->baseRadius << ", the server's " << serverShape->baseRadius;
        }
    }
    // What the glows of the next frame's clients are made from: the carriers
    // as this frame's turns leave them.
    comparedBefore.clear();
    // Runs after every comparison. It stores the carrier scales that the next frame's client
    // sizing reads, prunes sizing and arrival records of objects the role no longer has, and marks
    // the role as compared, so its later glows are not taken for joining copies.
    auto keep = [&](NetRole& role) {
        std::map<int, float>& scales = carriersBefore[&role];
        scales.clear();
        for (const auto& [id, o] : role.objectMap)
            if (auto* e = kindOf<Enemy>(o); e && e->bMayCarryKey)
                scales[id] = e->scale.x;
        Sizes& sized = sizedFrom[&role];
        for (auto it = sized.begin(); it != sized.end();)
            it = role.lookupObject(it->first) ? std::next(it) : sized.erase(it);
        Arrivals& arrivals = arrived[&role];
        for (auto it = arrivals.begin(); it != arrivals.end();)
            it = role.lookupObject(it->first) ? std::next(it) : arrivals.erase(it);
        comparedBefore.insert(&role);
    };
    keep(server);
    for (PipeClient* client : compared)
        keep(*client);
}

void NearlyAgreed::forget(PipeClient& client)
{
    // Erases every record of this client, so if the same role object rejoins, its first frame is
    // again treated as a join.
    carriersBefore.erase(&client);
    sizedFrom.erase(&client);
    arrived.erase(&client);
    comparedBefore.erase(&client);
    copiedShells.erase(&client);
}
