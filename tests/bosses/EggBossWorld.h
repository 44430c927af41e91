#pragma once
// The egg cannon's and the egg city's world: the bosses suite's game with
// their sheets, and the clients heard through the audio service on a
// scripted output (every named sound is a short tone; a play is a started
// channel of its sample).
#include "BossesWorld.h"
#include "engine/core/FileManager.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Quad.h"
#include "engine/present/Sound.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "present/ScriptedHearing.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct EggBossWorld : BossesWorld {
    ScriptedHearing hearing;
    std::map<std::wstring, std::unique_ptr<Sound>> sounds;

    void SetUp() override
    {
        struct Sheet {
            const wchar_t* name;
            int frames, w, h;
        };
        // "ringB" comes with the shared world's sheets.
        for (const Sheet& s : {Sheet{L"bossEggCannon", 2, 384, 800}, Sheet{L"bossEggCity", 1, 400, 512},
                               Sheet{L"thickLaserRed", 1, 256, 32}}) {
            auto sheet = std::make_unique<Texture>(s.w, s.h, 0);
            for (int i = 1; i < s.frames; ++i) {
                auto* frame = new Quad();
                frame->texture = sheet.get();
                frame->setSize(static_cast<float>(s.w), static_cast<float>(s.h));
                sheet->skins.push_back(frame);
            }
            sheet->registerSprites(resources, s.name);
            sheets.push_back(std::move(sheet));
        }
        BossesWorld::SetUp();
        hearing.install(engine);
        hearing.writeTone("tone.ogg", 0.25);
        for (const wchar_t* name : {L"zap2", L"zap5", L"zap6", L"explosionSmall", L"chargeWarning"}) {
            auto sound = std::make_unique<Sound>(0, 16, L"tone.ogg");
            resources.addResource(sound.get(), name);
            sounds[name] = std::move(sound);
        }
    }
    void TearDown() override
    {
        BossesWorld::TearDown();
        sounds.clear();
        ScriptedHearing::remove(engine);
    }
    // Channels of the sound started and still playing (the test never pulls
    // the mixer, so every play since the last clear).
    int plays(const wchar_t* name)
    {
        platform::AudioMixer& mixer = engine.pOvxAudio->getMixer();
        std::vector<platform::AudioHandle> channels;
        mixer.getSampleChannels(sounds.at(name)->getSample(), &channels);
        int n = 0;
        for (platform::AudioHandle h : channels)
            if (mixer.isActive(h) == platform::AUDIO_PLAYING)
                ++n;
        return n;
    }
    void hushAll()
    {
        platform::AudioMixer& mixer = engine.pOvxAudio->getMixer();
        for (auto& [name, sound] : sounds) {
            std::vector<platform::AudioHandle> channels;
            mixer.getSampleChannels(sound->getSample(), &channels);
            for (platform::AudioHandle h : channels)
                mixer.stop(h);
        }
    }

    // Neither hit nor crashing into the minions.
    void shipsOutOfPlay() { BossesWorld::shipsOutOfPlay(true); }
    // Frames until the server's boss is in `state` or, having entered it
    // and re-armed at once, waits for it again.
    template <class Kind>
    bool runUntil(int state, int limit)
    {
        return runFramesUntil(
            [&] {
                Kind* k = at<Kind>(server, id);
                return k->state == state || (k->state == 0 && k->stateGoto == state);
            },
            limit);
    }
    // The server's boss enters `state` in its next frame, as its own timer
    // does, with no repeats counted (every machine counts them).
    template <class Kind>
    void enterNextFrame(int state)
    {
        for (NetRole* r : roles)
            if (Kind* k = at<Kind>(*r, id))
                k->repeatCount = 0;
        serverCode([&, state](GameController&) {
            at<Kind>(server, id)->setState(Kind::STATE_REARM, 0.0);
            at<Kind>(server, id)->setState(state, 0.001);
        });
    }
    // The boss placed with the ships out of play, half a second on: its
    // first attack is still asked for ahead, so it stands in the re-arm
    // state, which a copy alone cannot tell from a request for it. The
    // second client joins then.
    template <class Kind>
    void joinWhileReArming()
    {
        shipsOutOfPlay();
        placeBoss<Kind>();
        frames(30);
        ASSERT_EQ(at<Kind>(server, id)->state, Kind::STATE_REARM);
        join(second, 0x102, L"Bob"); // from here on the comparer holds it too
        ASSERT_EQ(at<Kind>(second, id)->state, Kind::STATE_REARM);
    }
    // The late client's boss in step with the server's.
    template <class Kind>
    void expectSecondInStep()
    {
        EXPECT_EQ(at<Kind>(second, id)->state, at<Kind>(server, id)->state);
        EXPECT_EQ(at<Kind>(second, id)->repeatCount, at<Kind>(server, id)->repeatCount);
    }
    // Attack kinds no cycle asks for make nothing on the server.
    template <class Kind>
    void expectNothingFromUnknownAttacks()
    {
        shipsOutOfPlay();
        placeBoss<Kind>();
        frames(10);
        for (int kind : {-1, static_cast<int>(Kind::NUM_ATTACKS), 1000}) {
            SCOPED_TRACE(kind);
            const int next = static_cast<int>(server.nextObjectUID);
            serverCode([&](GameController&) { at<Kind>(server, id)->attack(at<Kind>(server, id)->position, kind); });
            EXPECT_EQ(static_cast<int>(server.nextObjectUID), next);
        }
    }
    // Live objects of T in the bullet layer of `role`.
    template <class T>
    std::vector<T*> bullets(NetRole& r)
    {
        std::vector<T*> out;
        for (T* t : inLayer<T>(r, GameControllerFace::LAYER_BULLET))
            if (!t->bDead)
                out.push_back(t);
        return out;
    }
    // Children of the boss of class T on `role`, alive.
    template <class T>
    std::vector<T*> members(NetRole& role)
    {
        std::vector<T*> out;
        if (OvxBase* boss = at<OvxBase>(role, id))
            for (BasicLink* c = boss->firstChild; c; c = c->next)
                if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)); t && !t->bDead)
                    out.push_back(t);
        return out;
    }
    float hw() { return (controllerOf(server).getPlayfieldBounds().right - controllerOf(server).getPlayfieldBounds().left) / 2; }
    float hh() { return (controllerOf(server).getPlayfieldBounds().top - controllerOf(server).getPlayfieldBounds().bottom) / 2; }
    float s() { return controllerOf(server).viewFactor; }
};
