// The star map between planets on the first client: the route and its legs,
// what each leg marks and names, the camera, the three phases at small and
// large steps, the ship's thrust and heading, the trail's strip, and the map
// in the overlay stack of kinds 2 to 12.
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/FadingText.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Quad.h"
#include "engine/present/Skin.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"
#include "game/app/ScreenFader.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/objects/BezierPath.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/LadderProp.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/SceneWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Walks a node's direct children and keeps those whose dynamic type is exactly T. The typeid test
// drops subclasses, so asking for Renderable skips a FadingText or any other derived child.
template <class T>
std::vector<T*> childrenOf(OvxBase& node)
{
    std::vector<T*> out;
    for (BasicLink* c = node.firstChild; c; c = c->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
            if (typeid(*t) == typeid(T))
                out.push_back(t);
    return out;
}

struct CutsceneStarMapTest : SceneWorld {
    CutsceneStarMap* s = nullptr;

    // Builds the map for one leg on the client, with the theme as its stream, optionally spinning,
    // then passes it to adopt.
    CutsceneStarMap* map(int leg, bool bSpinning = false)
    {
        onClient([&] { s = new CutsceneStarMap(leg, bSpinning, stream(L"musicTheme")); });
        adopt(s);
        return s;
    }
    // The route's point at distance d; passing nullptr asks for no angle.
    Vector3 at(float d) const { return s->route.evaluate(d, nullptr, false, false); }
    BlenderCamera& cam() { return *s->sceneCamera(); }
    std::vector<CameraKeyframe*> moves() { return childrenOf<CameraKeyframe>(cam()); }
    // Only exact Renderables count, so these are the place markers and not the ship or the other
    // props.
    std::vector<Renderable*> markers() { return childrenOf<Renderable>(*s->backgroundLayer); }
    // The names are children of the scene itself, not of a layer.
    std::vector<FadingText*> names() { return childrenOf<FadingText>(*s); }
};

} // namespace

TEST_F(CutsceneStarMapTest, TheRouteRunsThroughItsKnotsAndIsCutIntoElevenLegs)
{
    map(0);
    // The route is about 7867.75 units long over 19 Bézier segments and is cut into 11 legs.
    EXPECT_NEAR(s->route.length, 7867.75f, 0.5f);
    EXPECT_EQ(s->route.countSegments(), 19);
    // The point at which each leg 0 to 10 starts, to a tenth of a unit.
    const float starts[11][2] = {{400.0f, 134.4f}, {280.1f, -62.3f}, {311.5f, -230.5f}, {549.7f, -85.3f},
                                 {550.5f, 101.1f}, {410.5f, 5.1f},   {-32.0f, 1.8f},    {1074.1f, 55.1f},
                                 {115.4f, -129.0f}, {-212.2f, 185.6f}, {-823.1f, 10.0f}};
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        const Vector3 p = at(s->legStartAt(k));
        EXPECT_NEAR(p.x, starts[k][0], 0.1f);
        EXPECT_NEAR(p.y, starts[k][1], 0.1f);
    }
    // Index 11 is the route's end, so leg k runs from legStartAt(k) to legStartAt(k + 1).
    EXPECT_EQ(s->legStartAt(11), s->route.length);
    const Vector3 end = at(s->legStartAt(11));
    EXPECT_NEAR(end.x, -1046.875f, 0.01f) << "the end is knot 19";
    EXPECT_NEAR(end.y, -156.25f, 0.01f);
}

TEST_F(CutsceneStarMapTest, EachLegMarksAndNamesThePlacesVisited)
{
    struct Case {
        int leg;
        std::vector<int> marked; // places whose start is marked; 11 is the end
        float cameraX;
    };
    // The camera's x is the leg's start clamped to ±800 and truncated. Leg 0 starts at 400 and
    // gives 400; leg 3 starts at 549.7 and gives 549; leg 7 starts at 1074.1 and gives 800; leg 10
    // starts at -823.1 and gives -800.
    const Case cases[] = {
        {0, {0, 1, 11}, 400.0f},
        {3, {0, 1, 2, 3, 4, 11}, 549.0f},
        {7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}, 800.0f},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leg);
        map(c.leg);
        const auto marks = markers();
        // Leg k marks places 0 to k + 1 and the end. For leg 10, k + 1 is already the end, so that
        // case has 12 marks and not 13.
        ASSERT_EQ(marks.size(), c.marked.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            const Vector3 p = at(s->legStartAt(c.marked[i]));
            EXPECT_EQ(marks[i]->position.x, p.x);
            EXPECT_EQ(marks[i]->position.y, p.y);
            EXPECT_EQ(marks[i]->color, 0xffffcc00u);
            // Every mark uses the same colour and the first frame of mapMarker.
            EXPECT_EQ(marks[i]->pSkin, resources->find(true, L"mapMarker:0"));
        }
        // The places up to this leg's start by name, then the end.
        const auto labels = names();
        // Leg k names places 0 to k and then the end, which makes k + 2 labels.
        ASSERT_EQ(labels.size(), static_cast<size_t>(c.leg + 2));
        for (int i = 0; i <= c.leg + 1; ++i) {
            const bool bEnd = i == c.leg + 1;
            const Vector3 p = at(s->legStartAt(bEnd ? 11 : i));
            FadingText& label = *labels[static_cast<size_t>(i)];
            std::wstring expected;
            // Scene::text runs on the client, where the language is set.
            onClient([&] { expected = Scene::text(bEnd ? scenetext::SOLARSYSTEM : scenetext::PLANETNAME0 + i); });
            EXPECT_EQ(label.text, expected);
            EXPECT_FALSE(label.text.empty());
            // Labels sit at the truncated point, 10 units further along y.
            EXPECT_EQ(label.position.x, std::trunc(p.x));
            EXPECT_EQ(label.position.y, std::trunc(p.y) + 10.0f);
            EXPECT_EQ(label.font, font(L"fontSmallOutline"));
            EXPECT_EQ(label.bShadow, 0);
            EXPECT_EQ(label.color, 0xffffcc00u);
        }
        // Over the caption: after the foreground, under the scene's camera.
        bool bForegroundSeen = false;
        // Every FadingText must come after foregroundContext in the scene's child list.
        for (BasicLink* l = s->firstChild; l; l = l->next) {
            bForegroundSeen = bForegroundSeen || l == s->foregroundContext;
            if (dynamic_cast<FadingText*>(static_cast<OvxBase*>(l))) {
                EXPECT_TRUE(bForegroundSeen);
            }
        }
        EXPECT_EQ(cam().target.x, c.cameraX);
        EXPECT_EQ(cam().position.x, c.cameraX);
        // The ship is placed on the first step, at its leg's start, not at construction.
        step(1.0 / 60);
        const Vector3 start = at(s->legStartAt(c.leg));
        EXPECT_EQ(s->firstSpeaker->position.x, start.x);
        EXPECT_EQ(s->firstSpeaker->position.y, start.y);
        EXPECT_EQ(s->firstSpeaker->scale.x, 0.75f);
        // The map is dropped so the next case builds its own on a clean scene.
        current.reset();
    }
}

TEST_F(CutsceneStarMapTest, LegZeroStartsAtThePlaceOfTheFirstPlanet)
{
    map(0);
    step(1.0 / 60);
    EXPECT_EQ(s->firstSpeaker->position.x, 400.0f);
    // 134.375 is the exact value that the start table rounds to 134.4.
    EXPECT_EQ(s->firstSpeaker->position.y, 134.375f);
    EXPECT_NE(dynamic_cast<HeroShip*>(s->firstSpeaker), nullptr);
}

TEST_F(CutsceneStarMapTest, TheLastLegKeepsTheCameraAtItsLimitThroughout)
{
    // Leg 10 runs from x = -823.1 to about -1046.9, both past the -800 limit, so the clamped
    // target never changes.
    map(10);
    for (double t = 0.0; t < 16.0 && !s->bFinished; t += 0.5) {
        step(0.5);
        EXPECT_EQ(cam().target.x, -800.0f) << s->time;
    }
}

TEST_F(CutsceneStarMapTest, ThePhasesFollowTheLocalCountdown)
{
    for (double dt : {1.0 / 60, 0.5}) {
        for (int leg : {0, 5}) {
            SCOPED_TRACE(dt);
            SCOPED_TRACE(leg);
            // Leg 5 is built spinning, so the heading check below covers a spinning ship.
            map(leg, leg == 5);
            // The ship should end on the next leg's start.
            const Vector3 to = at(s->legStartAt(leg + 1));
            double panAt = -1.0, arrivedAt = -1.0, fadeAt = -1.0, closeAt = -1.0;
            float midThrust = 0.0f, quarterThrust = 0.0f;
            bool bSpinOk = true;
            while (!s->bFinished && s->time < 30.0) {
                step(dt);
                const double t = s->time;
                // The first tick with a camera keyframe marks the pan's start. Its target is the
                // destination's x, clamped and truncated like the camera's start, eased with type
                // 6 over 8 s.
                if (panAt < 0.0 && !moves().empty()) {
                    panAt = t;
                    const CameraKeyframe& m = *moves().front();
                    EXPECT_EQ(m.position.x, std::trunc(std::clamp(to.x, -800.0f, 800.0f)));
                    EXPECT_EQ(m.position.y, 0.0f);
                    EXPECT_EQ(m.easingType, 6);
                    EXPECT_EQ(m.duration, 8.0);
                }
                // Before the pan the ship sits parked at thrust 0.25.
                if (panAt < 0.0) {
                    EXPECT_FLOAT_EQ(s->firstSpeaker->thrust.value, 0.25f) << "parked: " << t;
                }
                // Each thrust sample is taken on the tick within half a step of 4 s, or of 2 s,
                // into the pan.
                if (panAt >= 0.0 && std::fabs(t - (panAt + 4.0)) <= dt / 2)
                    midThrust = s->firstSpeaker->thrust.value;
                if (panAt >= 0.0 && std::fabs(t - (panAt + 2.0)) <= dt / 2)
                    quarterThrust = s->firstSpeaker->thrust.value;
                // travel.t reaching 1 marks arrival, and the thrust is then back to 0.25.
                if (arrivedAt < 0.0 && s->travel.t >= 1.0f) {
                    arrivedAt = t;
                    EXPECT_NEAR(s->firstSpeaker->position.x, to.x, 0.01f);
                    EXPECT_NEAR(s->firstSpeaker->position.y, to.y, 0.01f);
                    EXPECT_FLOAT_EQ(s->firstSpeaker->thrust.value, 0.25f);
                }
                if (fadeAt < 0.0 && fader->target == 1.0f)
                    fadeAt = t;
                if (leg == 5) {
                    // The expected heading is 8 rad/s times the scene's clock, wrapped, on every
                    // tick.
                    const float expected = InterpolatedValue::wrapAngle(static_cast<float>(t * 8.0));
                    bSpinOk = bSpinOk && std::fabs(s->firstSpeaker->heading - expected) < 1e-3f;
                }
            }
            closeAt = s->time;
            EXPECT_TRUE(s->bFinished);
            const double eps = 1e-6;
            // The pan comes at 4 s, arrival 8 s later, the fade at panAt + 10 and the close 2 s
            // after the fade. Each may land up to one dt late.
            EXPECT_GE(panAt, 4.0 - eps);
            EXPECT_LT(panAt, 4.0 + dt + eps);
            EXPECT_GE(arrivedAt, panAt + 8.0 - eps);
            EXPECT_LT(arrivedAt, panAt + 8.0 + dt + eps);
            EXPECT_GE(fadeAt, panAt + 10.0 - eps);
            EXPECT_LT(fadeAt, panAt + 10.0 + dt + eps);
            EXPECT_GE(closeAt, fadeAt + 2.0 - eps);
            EXPECT_LT(closeAt, fadeAt + 2.0 + dt + eps);
            // The thrust samples are checked only at 1/60 s steps.
            if (dt < 0.1) {
                EXPECT_NEAR(midThrust, 1.0f, 0.01f);
                // A quarter of the leg in: 1 - (1 - 2 x 0.25)^2 of the way up.
                EXPECT_NEAR(quarterThrust, 0.25f + 0.75f * 0.75f, 0.01f);
            }
            EXPECT_TRUE(bSpinOk) << "spins at 8 rad/s from the first tick";
            current.reset();
            // The fader is reset so the next pass's fade is detected again.
            fader->target = 0.0f;
        }
    }
}

TEST_F(CutsceneStarMapTest, AShipThatDoesNotSpinFacesAlongTheRoute)
{
    map(2);
    // At 8 s the ship is about halfway through its 8 s move, which began at 4 s.
    runUntil(8.0, 1.0 / 60);
    float along = 0.0f;
    // Passing &along fills the route's angle at the ship's distance, and the heading should equal
    // it wrapped.
    s->route.evaluate(s->travel.value, &along, false, false);
    EXPECT_NEAR(s->firstSpeaker->heading, InterpolatedValue::wrapAngle(along), 1e-4f);
    EXPECT_GT(s->travel.value, s->legStartAt(2));
    EXPECT_LT(s->travel.value, s->legStartAt(3));
}

TEST_F(CutsceneStarMapTest, TheTrailIsAStripAlongTheRouteUpToTheShip)
{
    Texture* ladder = dynamic_cast<Texture*>(resources->find(true, L"ladder"));
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(ladder->skins.size(), 1u);
    // The skin spans the whole texture width, so u runs over the full image.
    EXPECT_EQ(ladder->skins[0]->skinWidth, static_cast<float>(ladder->width)) << "the trail repeats the whole texture";
    const float frameHeight = ladder->skins[0]->skinHeight;
    // Each vertex sits h to one side of the route, so the band is one frame high.
    const float h = frameHeight / 2;
    map(4);
    // The distances cover 0, just below and exactly at one 12-unit spacing, a long one, and -3,
    // which is treated as 0.
    for (float d : {0.0f, 5.0f, 12.0f, 100.0f, 1107.3f, -3.0f}) {
        SCOPED_TRACE(d);
        onClient([&] { s->ladder->drawRouteTrail(s->route, d); });
        const float dd = std::max(d, 0.0f);
        // Pairs come every 12 units plus a closing one. For d = 100: 100 / 12 + 2 = 10.3, which
        // truncates to 10 pairs, at 0, 12, …, 96 and then 100. For d = 12 there are 3 pairs, the
        // last two both at 12; for -3 there are 2 pairs, both at 0.
        const int m = static_cast<int>(dd / 12 + 2);
        const auto& v = s->ladder->strip->vertexBuffer.vertexArray;
        ASSERT_EQ(v.size(), static_cast<size_t>(2 * m));
        for (int j = 0; j < 2 * m; ++j) {
            // Each pair is at distance j / 2 times 12, capped at d, so the last pair sits exactly
            // at d.
            const float sAlong = std::min(static_cast<float>(j / 2) * 12.0f, dd);
            float a = 0.0f;
            const Vector3 p = s->route.evaluate(sAlong, &a, false, false);
            // Even vertices lie at the route's angle plus π/2 and odd ones at minus π/2.
            const float side = j % 2 == 0 ? 1.5707964f : -1.5707964f;
            EXPECT_NEAR(v[static_cast<size_t>(j)].x, p.x + h * std::cos(a + side), 1e-3f) << j;
            EXPECT_NEAR(v[static_cast<size_t>(j)].y, p.y + h * std::sin(a + side), 1e-3f) << j;
            // u is distance over texture width, so the texture repeats every width units. v spans
            // the frame's height on the texture.
            EXPECT_FLOAT_EQ(v[static_cast<size_t>(j)].u, sAlong / static_cast<float>(ladder->width));
            EXPECT_FLOAT_EQ(v[static_cast<size_t>(j)].v,
                            j % 2 == 0 ? 0.0f : frameHeight / static_cast<float>(ladder->height));
        }
        // The last pair sits at d, the band as high as the frame.
        const Vector3 end = s->route.evaluate(dd, nullptr, false, false);
        const Vertex& l = v[v.size() - 2];
        const Vertex& r = v[v.size() - 1];
        EXPECT_NEAR((l.x + r.x) / 2, end.x, 1e-3f);
        EXPECT_NEAR((l.y + r.y) / 2, end.y, 1e-3f);
        // The two vertices of a pair are 2h apart, one frame height.
        EXPECT_NEAR(std::hypot(l.x - r.x, l.y - r.y), frameHeight, 1e-3f);
    }
}

TEST_F(CutsceneStarMapTest, ALegOutsideTheJourneyIsFatalAndNamesIt)
{
    // Legs run from 0 to 10, so -1 and 11 each end fatally, with the message naming the leg.
    for (int leg : {-1, 11}) {
        const std::wstring text = expectFatal([&] {
            onClient([&] { CutsceneStarMap bad(leg, false, nullptr); });
        });
        EXPECT_NE(text.find(L"leg " + std::to_wstring(leg)), std::wstring::npos) << wideToUtf8(text);
    }
}

TEST_F(CutsceneStarMapTest, AZeroSizedLadderIsAResourceErrorNamingIt)
{
    map(0);
    Texture* ladder = s->ladder->strip->texture;
    // The height is restored afterwards, so other uses of this texture see its real size.
    const float saved = ladder->skins[0]->skinHeight;
    ladder->skins[0]->skinHeight = 0.0f;
    EXPECT_NE(expectFatal([&] { onClient([&] { s->ladder->drawRouteTrail(s->route, 10.0f); }); }).find(L"'ladder'"),
              std::wstring::npos);
    ladder->skins[0]->skinHeight = saved;
}
