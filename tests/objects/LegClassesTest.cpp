// The leg kinds, their messages and path objects: registered under their ids
// and parents; values a client must not take (easing types, path styles, a
// close of nothing) end its session, in a call or in a copy.
#include "LegFixture.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/objects/movers/MoverProgress.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/objects/movers/MoverWait.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

TEST(LegClassesTest, KindsAndMessagesCarryTheirIdsAndParents)
{
    const RuntimeClass* rpc = &RPC::classRecord;
    struct Case {
        uint32_t id;
        const RuntimeClass* parent;
    };
    const Case cases[] = {
        {0x65285ca8u, &OvxBase::classRecord}, // PathObject
        {0xe0665110u, rpc}, {0xb04bbe7au, rpc}, {0xd53c921eu, rpc}, {0x6776b13bu, rpc},
        {0xbc40355du, &Mover::classRecord},         // MoverProgress
        {0xe47bb6ffu, &MoverProgress::classRecord}, // MoverBezier
        {0x6f7d6266u, &MoverBezier::classRecord},   // MoverBezierWobble
        {0x097f367fu, &MoverBezier::classRecord},   // MoverRandomBezier
        {0xfc110939u, &MoverProgress::classRecord}, // MoverToPoint
        {0x019b9540u, &Mover::classRecord},         // MoverOnPath
        {0x1fc03a7fu, &MoverOnPath::classRecord},   // MoverOnPathIndexed
        {0x427d8f3eu, &Mover::classRecord},         // MoverAlongPath
        {0x1e47c99du, &Mover::classRecord},         // MoverAttack
        {0xe0b1b0deu, &Mover::classRecord},         // MoverLinear
        {0x3f2858d4u, &Mover::classRecord},         // MoverWait
        {0x5f0520b1u, &Mover::classRecord},         // MoverRemove
        {0x459503f4u, &Mover::classRecord},         // MoverSpin
        {0x5134f380u, &Mover::classRecord},         // MoverLissajous
        // set-up calls
        {0xf430e205u, rpc}, {0x022ca696u, rpc}, {0x2d9c8780u, rpc}, {0xbc4fe3d5u, rpc}, {0x30f439d2u, rpc},
        {0x923e404eu, rpc}, {0xdaecb927u, rpc}, {0xe8c8bc61u, rpc}, {0x3b7b3d28u, rpc}, {0x045af4a7u, rpc},
        {0xd0f96026u, rpc}, {0x7c531415u, rpc}, {0x8bf7f7c5u, rpc}, {0x82ab5146u, rpc}, {0xe3998b3cu, rpc},
        {0x4b174adcu, rpc}, {0x3aea0894u, rpc}, {0x25611968u, rpc},
        // start messages
        {0x9620c411u, rpc}, {0xa59a3db3u, rpc}, {0x034a9d33u, rpc}, {0x06ab3a6du, rpc}, {0xa6fc58b3u, rpc},
        {0xfe91d332u, rpc}, {0x978199d1u, rpc}, {0x8732e452u, rpc}, {0x9adeb448u, rpc}, {0xd57213e8u, rpc},
        {0xbfb7ae74u, rpc},
    };
    RuntimeClassManager* manager = RuntimeClassManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const RuntimeClass* cls = manager->findById(c.id);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->parent, c.parent);
        EXPECT_EQ(cls->name, hashedClassName(c.id));
        EXPECT_NE(cls->factory, nullptr);
        EXPECT_EQ(cls->bNetworked, c.parent != rpc) << "kinds travel, messages are calls";
    }
}

namespace {

struct LegRefusalFixture : LegFixture {
    // A call of message class `id` to `target` with the given varint (when
    // any), sent to a fresh client; true when the client's session ended.
    bool forgedCallEndsSession(uint32_t id, int target, const int* value)
    {
        auto client = std::make_unique<PipeClient>();
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        Packet p(Packet::NETWORK, 32);
        writeCode(p, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(id);
        p.doClassID(cls);
        int t = target;
        p.doUInt(t);
        if (value) {
            int v = *value;
            p.doInt(v);
        }
        client->link->toClient.push_back(contentOf(p));
        client->tick(0, 0);
        const bool bDropped = client->link->state == PipeLink::DROPPED;
        deleteOrphans(*client);
        return bDropped;
    }
};

} // namespace

TEST_F(LegRefusalFixture, CallsWithValuesOutOfRangeEndTheClientsSession)
{
    PathObject* emptyPath = nullptr;
    MoverBezier* bezier = nullptr;
    onServer([&] {
        emptyPath = new PathObject;
        server.registerObject(emptyPath, 0);
        emptyPath->netPostReplicateAll();
        server.root->netAddChild(emptyPath);
        bezier = makeLeg<MoverBezier>();
        bezier->addKnot({0, 0, 0}, {1, 0, 0}); // one knot: nothing to close yet
        server.root->netAddChild(bezier);
    });
    frame();
    struct Case {
        const char* what;
        uint32_t id;
        int target;
        int value;
        bool bHasValue;
        bool bDropped;
    };
    const Case cases[] = {
        {"easing type 9", 0x022ca696u, bezier->objectUID, 9, true, true},
        {"easing type -1", 0x022ca696u, bezier->objectUID, -1, true, true},
        {"path style 3", 0x2d9c8780u, bezier->objectUID, 3, true, true},
        {"closing a leg's path without a segment", 0x30f439d2u, bezier->objectUID, 0, false, true},
        {"closing a path object without a segment", 0x6776b13bu, emptyPath->objectUID, 0, false, true},
        {"easing type 8 is fine", 0x022ca696u, bezier->objectUID, 8, true, false},
        {"path style 2 is fine", 0x2d9c8780u, bezier->objectUID, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(forgedCallEndsSession(c.id, c.target, c.bHasValue ? &c.value : nullptr), c.bDropped);
    }
    // A random leg's bounds are raw floats: one that is not a number.
    MoverRandomBezier* random = nullptr;
    onServer([&] {
        random = makeLeg<MoverRandomBezier>();
        server.root->netAddChild(random);
    });
    frame();
    for (float bad : {std::nanf(""), INFINITY}) {
        auto client = std::make_unique<PipeClient>();
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        Packet p(Packet::NETWORK, 64);
        writeCode(p, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(0xdaecb927u);
        p.doClassID(cls);
        int t = random->objectUID;
        p.doUInt(t);
        float speed = 100.0f;
        bool given = false;
        float bounds[4] = {-1, bad, 1, -1};
        float tangent = 200.0f;
        p.doFloat(speed);
        p.doBool(given);
        for (float& b : bounds)
            p.doRawFloat(b);
        p.doFloat(tangent);
        client->link->toClient.push_back(contentOf(p));
        client->tick(0, 0);
        EXPECT_EQ(client->link->state, PipeLink::DROPPED) << "a bound of " << bad;
        EXPECT_EQ(dynamic_cast<MoverRandomBezier*>(client->lookupObject(random->objectUID))->rectTop, 0.0f);
        deleteOrphans(*client);
    }
    // A path object's motion: style (varint) then two floats.
    auto client = std::make_unique<PipeClient>();
    server.connect(*client);
    server.tick(0, 0);
    client->tick(0, 0);
    Packet p(Packet::NETWORK, 32);
    writeCode(p, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(0xe0665110u);
    p.doClassID(cls);
    int t = emptyPath->objectUID;
    p.doUInt(t);
    int style = 5;
    float zero = 0.0f;
    p.doInt(style);
    p.doFloat(zero);
    p.doFloat(zero);
    client->link->toClient.push_back(contentOf(p));
    client->tick(0, 0);
    EXPECT_EQ(client->link->state, PipeLink::DROPPED) << "path style 5 in setMotion";
    deleteOrphans(*client);
}

TEST_F(LegRefusalFixture, CopiesWithValuesOutOfRangeEndTheJoiningClientsSession)
{
    struct Case {
        const char* what;
        std::function<void(OvxBase*)> spoil;
        std::function<OvxBase*()> make;
    };
    const Case cases[] = {
        {"a path object of style 4", [](OvxBase* o) { static_cast<PathObject*>(o)->style = 4; },
         [] { return static_cast<OvxBase*>(new PathObject); }},
        {"a Bezier leg of style -1", [](OvxBase* o) { static_cast<MoverBezier*>(o)->pathStyle = -1; },
         [] { return static_cast<OvxBase*>(new MoverBezier); }},
        {"a to-point leg of easing 9", [](OvxBase* o) { static_cast<MoverToPoint*>(o)->interpolationType = 9; },
         [] { return static_cast<OvxBase*>(new MoverToPoint); }},
        {"an along-path leg of easing 12",
         [](OvxBase* o) { static_cast<MoverAlongPath*>(o)->progressValue.type = 12; },
         [] { return static_cast<OvxBase*>(new MoverAlongPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvxBase* object = nullptr;
        onServer([&] {
            object = c.make();
            server.registerObject(object, 0);
            object->netPostReplicateAll();
            server.root->netAddChild(object);
        });
        frame();
        // Not ticked on the server from now on: the spoilt value would be
        // the server's own mistake there.
        object->bInactive = true;
        c.spoil(object);
        auto client = std::make_unique<PipeClient>();
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        EXPECT_EQ(client->link->state, PipeLink::DROPPED);
        deleteOrphans(*client);
        onServer([&] { object->destroy(); });
        frame();
    }
}

// A 16-bit float has no code for what is not a number: the codes of an IEEE
// half's NaN and infinities read as ordinary numbers. Whatever a copy's
// timing fields carry, a leg on the joining client never holds a timing that
// is not a number: the copy is refused, or what it takes is finite.
TEST_F(LegRefusalFixture, NoCopyGivesALegATimingThatIsNotANumber)
{
    struct Field {
        const char* what;
        float Mover::* single;
        double Mover::* twice;
    };
    const Field fields[] = {
        {"blend rate", &Mover::blendRate, nullptr},
        {"weight", &Mover::weight, nullptr},
        {"duration", nullptr, &Mover::duration},
        {"elapsed", nullptr, &Mover::elapsed},
    };
    const auto value = [](const Mover& m, const Field& f) { return f.single ? double(m.*f.single) : m.*f.twice; };
    // The server's values that go out as 7E00 (a half's NaN), 7C00 and FC00
    // (its infinities).
    const float codes[] = {98304.0f, 65536.0f, -65536.0f};
    MoverPoint* leg = nullptr;
    onServer([&] {
        leg = makeLeg<MoverPoint>();
        server.root->netAddChild(leg);
    });
    frame();
    // Not ticked on the server from now on: the spoilt value stays as set.
    leg->bInactive = true;
    for (const Field& f : fields)
        for (float code : codes) {
            SCOPED_TRACE(testing::Message() << f.what << " " << code);
            const float keptSingle = f.single ? leg->*f.single : 0.0f;
            const double keptTwice = f.twice ? leg->*f.twice : 0.0;
            if (f.single)
                leg->*f.single = code;
            else
                leg->*f.twice = code;
            auto client = std::make_unique<PipeClient>();
            server.connect(*client);
            server.tick(0, 0);
            client->tick(0, 0);
            if (client->link->state != PipeLink::DROPPED) {
                auto* copy = dynamic_cast<Mover*>(client->lookupObject(leg->objectUID));
                ASSERT_NE(copy, nullptr);
                EXPECT_TRUE(std::isfinite(value(*copy, f))) << value(*copy, f);
            }
            deleteOrphans(*client);
            if (f.single)
                leg->*f.single = keptSingle;
            else
                leg->*f.twice = keptTwice;
        }
}
