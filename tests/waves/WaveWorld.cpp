/*
 * Builds the wave suite's test world on top of the game session: SetUp registers the sprite
 * sheets, installs an object describer that also compares enemy health, joins one or two players
 * and parks their ships. The drivers start waves, run whole campaigns and run scripts on every
 * machine. The census path snapshots each role's next object id and random generator, runs a
 * wave's createWave on the server, advances one frame, then compares every connected client's
 * creation log and generator draws with the server's. Scripts for every machine sit in a
 * file-level list that a remote call indexes, so a script is pushed before its call is sent, and
 * TearDown empties the list.
 */
#include "waves/WaveWorld.h"

#include "waves/WaveSheets.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRandom.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "support/KindOf.h"
#include "game/player/PlayerInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <map>

namespace {

// The remote call carries only an index into this list, and every role in the test process reads
// the same list; entries stay until TearDown clears them, so an index stays valid for the whole
// test.
std::vector<std::function<void(GameController&)>> scripts;

// A remote call aimed at the game controller that runs one registered script, chosen by index, on
// the machine where it executes.
class WaveTestScriptCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    WaveTestScriptCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void serialize(Packet& p) override
    {
        // The script's index travels in the packet after the base call's fields.
        RPC::serialize(p);
        p.doInt(index);
    }
    void execute() override
    {
        // An index outside the list, such as one arriving after TearDown emptied it, runs nothing
        // instead of reading past the end.
        if (index >= 0 && index < static_cast<int>(scripts.size()))
            scripts[static_cast<size_t>(index)](*static_cast<GameController*>(target));
    }
    int index = 0;
};
OVX_DEFINE_CLASS(WaveTestScriptCall, RPC)

} // namespace

void describeWaveObject(OvxBase& object, ObjectView& view)
{
    // The game's common fields come first; for an Enemy the view's value is then replaced by its
    // health, so the per-frame comparison also catches health that differs between machines.
    describeGameObject(object, view);
    if (auto* e = kindOf<Enemy>(&object))
        view.value = e->health;
}

namespace {

// Words drawn from `before` to reach `after` (-1 past the limit).
int drawsBetween(const NetRandom& before, const NetRandom& after, int limit = 100000)
{
    // A copy, so the caller's generator is never advanced while searching.
    NetRandom probe = before;
    for (int n = 0; n <= limit; ++n) {
        // Compares the generator's raw bytes: if `after` is `before` stepped three times, the
        // match comes at n = 3, and an unchanged generator gives 0.
        if (std::memcmp(&probe, &after, sizeof(NetRandom)) == 0)
            return n;
        probe.next();
    }
    return -1;
}

// The objects of ids firstId up to endId (the role's next id when negative).
std::vector<CensusEntry> createdSince(NetRole& role, int firstId, int endId = -1)
{
    std::vector<CensusEntry> out;
    // With a negative endId the loop runs up to the role's next unused id: firstId 40 and
    // nextObjectUID 43 give entries 40, 41 and 42.
    for (int id = firstId; id < (endId < 0 ? role.nextObjectUID : endId); ++id) {
        CensusEntry e;
        e.id = id;
        if (OvxBase* o = role.lookupObject(id)) {
            e.className = o->getClass()->name;
            // Objects with no parent get 0, as the header's CensusEntry describes.
            e.parentId = o->parent ? static_cast<OvxBase*>(o->parent)->objectUID : 0;
        } else {
            // Ids that no longer resolve keep their slot under a placeholder name, so logs from
            // different roles stay aligned by position.
            e.className = L"(gone)";
        }
        out.push_back(e);
    }
    return out;
}

} // namespace

// gtest picks up this overload when a failed EXPECT_EQ on CensusEntry values prints them.
void PrintTo(const CensusEntry& e, std::ostream* out)
{
    *out << e.id << " " << testing::PrintToString(e.className) << " " << e.parentId;
}

int WaveCensus::count(const RuntimeClass& cls) const
{
    // Matches by exact class name, so objects of classes derived from cls are not counted.
    int n = 0;
    for (const CensusEntry& e : created)
        n += e.className == cls.name ? 1 : 0;
    return n;
}

WaveWorld::WaveWorld() = default;
WaveWorld::~WaveWorld() = default;

void WaveWorld::SetUp()
{
    sheets = std::make_unique<WaveSheets>(engine);
    // Installs its own describer only when none is set, and records that so TearDown clears only a
    // describer it put there.
    if (!describeObject) {
        describeObject = &describeWaveObject;
        bWaveDescriber = true;
    }
    bServerCodeBetweenFrames = true;
    GameSessionFixture::SetUp();
    join(first, 0x101, L"Ann");
    // With players set to 1 only the first client joins.
    if (players > 1)
        join(second, 0x102, L"Bob");
    parkShips();
}

void WaveWorld::shieldShips()
{
    shieldShipsOf(rootOf(server));
}

void WaveWorld::parkShips(float parkX, float parkY, int frames)
{
    int index = 0;
    // The first player in the list parks at -parkX and every later one at +parkX; with the
    // defaults (300, -200) that is (-300, -200) and (300, -200).
    for (BasicLink* c = rootOf(server).getPlayerInfoList()->firstChild; c; c = c->next, ++index) {
        auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        const float x = index == 0 ? -parkX : parkX, y = parkY;
        p->inputTarget[0] = x;
        p->inputTarget[1] = y;
        // The owner's machine sends its own target to the server.
        for (PipeClient* client : {&first, &second})
            if (auto* copy = dynamic_cast<PlayerInfo*>(client->lookupObject(p->objectUID));
                copy && copy->ownerId == client->hostUID)
                copy->localTarget = Vector3(x, y, 0.0f);
    }
    // The ships need these frames to fly to their targets.
    for (int i = 0; i < frames; ++i)
        frame();
}

void WaveWorld::TearDown()
{
    // The session is torn down before the wave suite's globals are reset.
    GameSessionFixture::TearDown();
    bServerCodeBetweenFrames = false;
    if (bWaveDescriber)
        describeObject = nullptr;
    bWaveDescriber = false;
    // An empty list makes the next test's script indices start at 0 again.
    scripts.clear();
    sheets.reset();
}

void WaveWorld::startWave(int number)
{
    onServer([&] {
        controllerOf(server).setWave(number);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // This frame brings the new wave and state to the clients.
    frame();
    GameController& gc = controllerOf(server);
    // Holds the controller in the state it just entered, with nothing left on its timer and its
    // next state equal to the current one; census then forms the wave itself through createWave.
    gc.stateLeft = 0.0;
    gc.stateGoto = gc.OvxBase::state;
}

WaveCensus WaveWorld::census(int number)
{
    startWave(number);
    Wave* wave = waveOf(server);
    // A number with no wave class records a failure, and censusOf returns an empty census for the
    // null wave.
    EXPECT_NE(wave, nullptr) << "wave " << number << " has no class";
    return censusOf(wave);
}

WaveCensus WaveWorld::censusOf(Wave* wave)
{
    // Each role's starting id and generator are captured before anything runs, so every role is
    // measured from its own starting point.
    std::map<NetRole*, int> firstId;
    std::map<NetRole*, NetRandom> random;
    for (NetRole* r : roles) {
        firstId[r] = r->nextObjectUID;
        random[r] = r->netRandom;
    }
    const int spawnsBefore = first.spawnsTaken + second.spawnsTaken;
    WaveCensus onServerRole;
    if (!wave)
        return onServerRole;
    onServer([&] { wave->createWave(); });
    // The server's log and draws are read right after createWave, before any frame has passed.
    onServerRole.created = createdSince(server, firstId[&server]);
    onServerRole.draws = drawsBetween(random[&server], server.netRandom);
    onServerRole.randomBefore = random[&server];
    frame();
    // Counts the spawn commands the two clients took during this one frame.
    onServerRole.spawnCommands = first.spawnsTaken + second.spawnsTaken - spawnsBefore;
    // The clients are read after the frame, when a release group may have
    // let its first member in: the server is compared as it is then.
    const std::vector<CensusEntry> serverAfterFrame = createdSince(server, firstId[&server]);
    // Legs that start in that frame (a random leg draws its point) draw on
    // every machine: the clients' words are the server's after the frame.
    const int serverDrawsAfterFrame = drawsBetween(random[&server], server.netRandom);
    // Each object the server made and still had before the frame must keep its class after it;
    // entries already gone are skipped.
    for (size_t i = 0; i < serverAfterFrame.size() && i < onServerRole.created.size(); ++i)
        if (onServerRole.created[i].className != L"(gone)") {
            EXPECT_EQ(serverAfterFrame[i].className, onServerRole.created[i].className) << "object " << serverAfterFrame[i].id;
        }
    for (PipeClient* client : {&first, &second}) {
        // A client that is not connected, such as the second one in a one-player game, is skipped.
        if (!client->link || client->link->state != PipeLink::CONNECTED)
            continue;
        SCOPED_TRACE(client == &first ? "first client" : "second client");
        // The first entries that differ, not the whole logs.
        const std::vector<CensusEntry> seen = createdSince(*client, firstId[client]);
        EXPECT_EQ(seen.size(), serverAfterFrame.size());
        int shown = 0;
        // At most eight differing entries are reported per client, which keeps a diverged log
        // readable.
        for (size_t i = 0; i < seen.size() && i < serverAfterFrame.size() && shown < 8; ++i)
            if (!(seen[i] == serverAfterFrame[i])) {
                EXPECT_EQ(seen[i], serverAfterFrame[i]);
                ++shown;
            }
        // The client's draws over the same span, frame included, must equal the server's.
        EXPECT_EQ(drawsBetween(random[client], client->netRandom), serverDrawsAfterFrame);
    }
    return onServerRole;
}

Wave* WaveWorld::makeWaveOfClass(uint32_t classId)
{
    // The class is looked up by id in the runtime class registry.
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(classId);
    EXPECT_NE(cls, nullptr) << "no class 0x" << std::hex << classId;
    if (!cls)
        return nullptr;
    Wave* wave = nullptr;
    onServer([&] {
        // The play field is scaled before the wave is created, so the wave starts on a field at
        // that scale.
        controllerOf(server).setPlayfieldScale(1.0f, 1.0f / 3.0f);
        wave = dynamic_cast<Wave*>(OvxBase::createOfClass(cls));
        EXPECT_NE(wave, nullptr) << "class 0x" << std::hex << classId << " is no wave";
        if (!wave)
            return;
        server.registerObject(wave, 0);
        wave->setVariant(0);
        // The replicate and spawn posts make the next frame send the wave to the clients.
        wave->netPostReplicateAll();
        wave->netPostSpawnAll();
    });
    frame();
    return wave;
}

void WaveWorld::expectUnnumberedEverywhere(Wave* wave, uint32_t classId)
{
    ASSERT_NE(wave, nullptr);
    // The server's copy must carry the hashed name of its class id.
    EXPECT_EQ(wave->getClass()->name, hashedClassName(classId));
    for (NetRole* role : roles) {
        // Each role's copy is found by the server wave's object id; ASSERT_NE ends the check at
        // the first missing copy.
        auto* copy = on<Wave>(*role, wave);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getClass()->id, classId);
        EXPECT_EQ(copy->preTitleText, 0) << "the banner shows only the wave's number";
        EXPECT_EQ(copy->titleText, 0);
        EXPECT_EQ(copy->subtitleText, 0);
        EXPECT_FALSE(copy->bCleanSweepOffered);
        EXPECT_EQ(copy->playfieldScale, 1.0f);
    }
}

double WaveWorld::runCampaign(int number, int untilState, double limitSeconds,
                              const std::function<void(GameController&)>& eachFrame)
{
    // The same start as startWave but with no hold, so the campaign moves on by itself.
    onServer([&] {
        controllerOf(server).setWave(number);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    double played = 0.0;
    // played grows by testFrameStep after each frame; if untilState is reached on the first frame,
    // the loop breaks before adding and returns 0.
    for (; played < limitSeconds; played += testFrameStep) {
        if (eachFrame)
            onServer([&] { eachFrame(controllerOf(server)); });
        frame();
        // The loop also stops at the first recorded failure.
        if (controllerOf(server).OvxBase::state == untilState || HasFailure())
            break;
    }
    return played;
}

void WaveWorld::everywhere(std::function<void(GameController&)> script)
{
    // Pushed before the call is sent, so the call's index is the last slot, size - 1.
    scripts.push_back(std::move(script));
    onServer([&] {
        WaveTestScriptCall m;
        m.index = static_cast<int>(scripts.size()) - 1;
        // The call is made on the server; the frame after it carries it to the clients.
        m.call(&controllerOf(server));
    });
    frame();
}

void WaveWorld::holdFire()
{
    // Each machine sets both attack intervals of every enemy in its own play layer to 0, which is
    // how holdFire stops firing.
    everywhere([](GameController& gc) {
        if (OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY))
            for (BasicLink* c = play->firstChild; c; c = c->next)
                if (auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c)))
                    e->attackIntervalMin = e->attackIntervalMax = 0.0;
    });
}

void WaveWorld::killOnServer(Enemy* enemy)
{
    // A null enemy is ignored; a kill with a null argument is credited to no player.
    if (enemy)
        onServer([&] { enemy->kill(nullptr); });
}

Wave* WaveWorld::waveOf(NetRole& role)
{
    // Null when the controller has no current wave or its target is not a Wave.
    return dynamic_cast<Wave*>(controllerOf(role).currentWave.target);
}
