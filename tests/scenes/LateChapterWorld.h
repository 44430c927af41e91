#pragma once
// What the tests of the chapter scenes of the tenth to twelfth planets look
// at besides the scene world: the layer's drawing order by kind, the
// channels of a sound with their slides and pitch, and the caption's text
// (read back whole in Hebrew, where the caption holds one fading text a run).
#include "engine/present/FadingText.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/Scene.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"
#include "lang/Language.h"
#include "platform/AudioMixer.h"
#include "scenes/SceneWorld.h"

#include <string>
#include <vector>

struct LateChapterWorld : SceneWorld {
    // Whether a timeline window [a, b) holds the clock: compared in single
    // precision, as the windows' formulas take the clock.
    static bool within(double t, double a, double b)
    {
        const auto f = static_cast<float>(t);
        return static_cast<float>(a) <= f && f < static_cast<float>(b);
    }
    // Whether the clock has reached a window's start, in single precision.
    static bool from(double t, double a) { return static_cast<float>(t) >= static_cast<float>(a); }
    // The background layer's children by kind, speech bubbles left out.
    static std::vector<std::string> drawOrder(const Scene& s)
    {
        std::vector<std::string> out;
        for (BasicLink* c = s.backgroundLayer->firstChild; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (dynamic_cast<SpeechBubble*>(o))
                continue;
            out.push_back(dynamic_cast<Starfield*>(o)         ? "stars"
                          : dynamic_cast<Sun*>(o)             ? "sun"
                          : dynamic_cast<PortalProp*>(o)      ? "portal"
                          : dynamic_cast<CutsceneShip*>(o)    ? "ship"
                          : dynamic_cast<DroidEngineProp*>(o) ? "droid"
                          : dynamic_cast<SpaceBurgerProp*>(o) ? "burger"
                          : dynamic_cast<EggCannonProp*>(o)   ? "cannon"
                          : dynamic_cast<Renderable*>(o)      ? "sprite"
                                                              : "node");
        }
        return out;
    }
    template <class T>
    static std::vector<T*> childrenOf(const OvxBase* parent)
    {
        std::vector<T*> out;
        for (BasicLink* c = parent->firstChild; c; c = c->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                out.push_back(t);
        return out;
    }

    std::vector<platform::AudioHandle> channelsOf(const std::wstring& name)
    {
        std::vector<platform::AudioHandle> out;
        Sound* s = sound(name);
        if (s && s->getSample() != 0)
            audio->getMixer().getSampleChannels(s->getSample(), &out);
        return out;
    }
    // The running slide of a channel's attribute; false when none runs.
    bool slide(platform::AudioHandle channel, platform::AudioAttribute a, float& target, int& msLeft)
    {
        return audio->getMixer().getSlide(channel, a, target, msLeft);
    }
    float attribute(platform::AudioHandle channel, platform::AudioAttribute a)
    {
        float v = -99.0f;
        audio->getMixer().getAttribute(channel, a, v);
        return v;
    }
    // The channel's frequency as a ratio of its sample's own.
    float pitchOf(platform::AudioHandle channel, const std::wstring& name)
    {
        platform::AudioSampleInfo info;
        audio->getMixer().getSampleInfo(sound(name)->getSample(), info);
        return attribute(channel, platform::AudioAttribute::FREQUENCY) / static_cast<float>(info.frequency);
    }

    // The caption's text as shown: whole runs in a right-to-left language.
    static std::wstring captionShown(const Scene& s)
    {
        std::wstring shown;
        for (BasicLink* c = s.caption->firstChild; c; c = c->next)
            if (auto* t = dynamic_cast<FadingText*>(static_cast<OvxBase*>(c)))
                shown += t->text;
        return letters(shown);
    }
    // A text without its breaks and spaces, as wrapped runs read back.
    static std::wstring letters(const std::wstring& t)
    {
        std::wstring out;
        for (wchar_t ch : t)
            if (ch != L'|' && ch != L' ')
                out += ch;
        return out;
    }
    static std::wstring textOf(int language, int id) { return letters(ovx->pLanguage->getString(language, id)); }
};
