// The start operations wave classes share, on a server and two clients:
// test classes stand in for the wave classes that use each one. The fields
// the controller reads after start, and the zone labels, which only the
// clients show.
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "engine/core/RuntimeClass.h"
#include "game/flow/Wave.h"
#include "game/waves/WaveStarts.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// StartProbe is a Wave whose start runs only the shared start operation chosen by Kind, so each
// kind can be tested apart from the wave classes that use it.
template <WaveStart Kind>
class StartProbe : public Wave {
public:
    // Everything the test checks (bBoss, music, starSpeed, playfieldScale, scrollAngle and any
    // zone label) can come only from this runWaveStart call, because the probe does nothing else
    // when it starts.
    void start() override { runWaveStart(*this, Kind); }
    // It is left empty so that creating the wave adds no objects, and only the start operation's
    // effects are seen.
    void local_createWave() override {}
};

} // namespace

// Each kind gets its own class, registered under Wave with its own classRecord, so
// OvxBase::createOfClass can build it on every role.
#define START_PROBE(Name, Kind)                           \
    class Name : public StartProbe<WaveStart::Kind> {     \
        OVX_DECLARE_CLASS();                              \
    };                                                    \
    OVX_DEFINE_CLASS(Name, Wave)
// There are eleven probes, one for each kind, and Base and PlainOwn expect identical rows below.
START_PROBE(ProbeBaseStart, Base)
START_PROBE(ProbeBossStart, Boss)
START_PROBE(ProbeEggCannonStart, EggCannon)
START_PROBE(ProbeWideBossStart, WideBoss)
START_PROBE(ProbeWideVariantStart, WideVariant)
START_PROBE(ProbeWideStart, Wide)
START_PROBE(ProbeSafeZoneStart, SafeZone)
START_PROBE(ProbeWiderSecondVariantStart, WiderSecondVariant)
START_PROBE(ProbeWiderSafeZoneStart, WiderSecondVariantSafeZone)
START_PROBE(ProbeCircusStart, Circus)
START_PROBE(ProbePlainOwnStart, PlainOwn)
#undef START_PROBE

namespace {


// The fixture is a WaveWorld that also gathers every zone label shown into caughtZoneLabels; each
// case clears that list first.
struct WaveStartsTest : ZoneLabelCatcher<WaveWorld> {
};

} // namespace

TEST_F(WaveStartsTest, EachSharedStartSetsWhatTheControllerAppliesAndLabelsShowOnClientsOnly)
{
    // This is pi/2 as a float, the expected scrollAngle for every row but EggCannon's, which
    // expects 0.
    constexpr float HALF_PI = 1.5707964f;
    // Each row is one class and variant; scale and angle are the expected playfieldScale and
    // scrollAngle, and labelSize is the size every caught label must have.
    struct Case {
        const RuntimeClass* cls;
        int variant;
        bool bBoss;
        int music;
        float starSpeed; // wave 0: 25 unless a boss
        float scale;
        float angle;
        int label; // 0 none, 1 safe, 2 danger
        float labelSize;
    };
    // Variant picks the scale for WideVariant and WiderSecondVariant: variant 1 gives 1.5, and
    // variants 0 and 2 give 1.0. Boss kinds expect starSpeed 0 instead of 25.
    const Case cases[] = {
        {&ProbeBaseStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbePlainOwnStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbeBossStart::classRecord, 0, true, 5, 0.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbeEggCannonStart::classRecord, 0, true, 6, 0.0f, 3.0f, 0.0f, 0, 0.0f},
        {&ProbeWideBossStart::classRecord, 0, true, 5, 0.0f, 2.0f, HALF_PI, 0, 0.0f},
        {&ProbeWideVariantStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbeWideVariantStart::classRecord, 1, false, 0, 25.0f, 1.5f, HALF_PI, 0, 0.0f},
        {&ProbeWideVariantStart::classRecord, 2, false, 0, 25.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbeWideStart::classRecord, 0, false, 0, 25.0f, 1.5f, HALF_PI, 0, 0.0f},
        {&ProbeWiderSecondVariantStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 0, 0.0f},
        {&ProbeWiderSecondVariantStart::classRecord, 1, false, 0, 25.0f, 1.5f, HALF_PI, 0, 0.0f},
        {&ProbeSafeZoneStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 1, 100.0f},
        {&ProbeWiderSafeZoneStart::classRecord, 0, false, 0, 25.0f, 1.0f, HALF_PI, 1, 100.0f},
        {&ProbeWiderSafeZoneStart::classRecord, 1, false, 0, 25.0f, 1.5f, HALF_PI, 1, 100.0f},
        {&ProbeCircusStart::classRecord, 0, false, 0, 25.0f, 1.5f, HALF_PI, 2, 375.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cls->name) + " variant " + std::to_string(c.variant));
        // The previous case's labels must go first, or the count of two below would include them.
        caughtZoneLabels.clear();
        std::map<NetRole*, Wave*> made;
        // The lambda runs once per role; THEROLE names the role it is running in, and that role
        // keys the wave in made.
        everywhere([&](GameController&) {
            auto* wave = static_cast<Wave*>(OvxBase::createOfClass(c.cls));
            THEROLE->registerObject(wave, 0);
            // The variant is set before replication, spawn and callStart, so the start operation
            // reads this case's variant.
            wave->setVariant(c.variant);
            wave->netPostReplicateAll();
            wave->netPostSpawnAll();
            wave->callStart();
            made[THEROLE] = wave;
        });
        // The ASSERT stops the case if some role built no wave; every role's wave must then match
        // the row.
        for (NetRole* role : roles) {
            ASSERT_TRUE(made.count(role));
            const Wave& w = *made[role];
            EXPECT_EQ(w.bBoss, c.bBoss);
            EXPECT_EQ(w.music, c.music);
            EXPECT_EQ(w.starSpeed, c.starSpeed);
            EXPECT_EQ(w.playfieldScale, c.scale);
            EXPECT_EQ(w.scrollAngle, c.angle);
        }
        if (c.label == 0) {
            EXPECT_TRUE(caughtZoneLabels.empty());
            continue;
        }
        // Exactly two labels are expected, one per client, and none comes from the server, which
        // the bOnServer check confirms.
        ASSERT_EQ(caughtZoneLabels.size(), 2u) << "one on each client";
        for (const CaughtZoneLabel& l : caughtZoneLabels) {
            EXPECT_FALSE(l.bOnServer);
            EXPECT_EQ(l.at.x, 0.0f);
            EXPECT_EQ(l.at.y, 0.0f);
            EXPECT_EQ(l.size, c.labelSize);
            // A label value of 1 means a safe label and 2 a danger label, so only rows with 1
            // expect bSafe.
            EXPECT_EQ(l.bSafe, c.label == 1);
        }
    }
}
