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

    int id = 0;
    // As the boss wave does it, on every machine: made, registered, its init
    // call, replicated, spawned, into the play layer.
    template <class Kind>
    void placeBoss()
    {
        everywhere([&](GameController& gc) {
            auto* c = new Kind;
            THEROLE->registerObject(c, 0);
            c->init();
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
            id = static_cast<int>(c->objectUID);
        });
    }
    void shipsOutOfPlay()
    {
        everywhere([&](GameController&) {
            for (int i = 0; i < 2; ++i)
                if (PlayerObject* s = ship(*THEROLE, i)) {
                    // Neither hit nor crashing into the minions.
                    s->bIntangible = true;
                    for (BasicLink* c = s->shapes.firstChild; c; c = c->next)
                        static_cast<OvxBase*>(c)->bInactive = true;
                }
        });
    }
    // Frames until the server's boss is in `state` or, having entered it
    // and re-armed at once, waits for it again.
    template <class Kind>
    bool runUntil(int state, int limit)
    {
        auto there = [&] {
            Kind* k = at<Kind>(server, id);
            return k->state == state || (k->state == 0 && k->stateGoto == state);
        };
        for (int f = 0; f < limit; ++f) {
            if (there())
                return true;
            frame();
        }
        return there();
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
