// The ship's speech bubble: chat lines and the game's speech, shown on
// clients only.
#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerObject.h"

#include <cmath>

namespace {

constexpr int MAX_SPEECH = 256;
constexpr float BUBBLE_OFFSET = 10.0f; // screen pixels up and right of the ship

class ShipSayCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ShipSayCall() : RPC(false, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(textId);
        p.doUString(text, MAX_SPEECH);
        p.doFloat(duration);
    }
    const RuntimeClass* getTargetClass() const override { return &PlayerObject::classRecord; }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && text.size() <= MAX_SPEECH && std::isfinite(duration);
    }
    void execute() override { static_cast<PlayerObject*>(target)->local_say(textId, text, duration); }
    int textId = 0;
    std::wstring text;
    float duration = 0.0f;
};
OVX_DEFINE_CLASS(ShipSayCall, RPC)

} // namespace

void PlayerObject::say(int textId, const std::wstring& text, float duration)
{
    ShipSayCall m;
    m.textId = textId;
    m.text = text.substr(0, MAX_SPEECH);
    m.duration = Packet::quantizeFloat(duration);
    m.call(this);
}

void PlayerObject::local_say(int textId, const std::wstring& text, float duration)
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    if (!speechBubble) {
        if (!resourceOrNull<Texture>(L"gui-game-speechBubble"))
            return; // a machine without the bubble's frames shows no speech
        speechBubble = std::make_unique<SpeechBubble>(0, false);
        speechBubble->bDeleteWhenDone = false;
    }
    speechBubble->setText(textId > 0 ? languageText(textId) : text, 0.0f, duration);
    if (Sound* beep = resourceOrNull<Sound>(L"speechBeep"))
        playSound(beep, 1.0f);
}

void PlayerObject::tickSpeech(double time, double dt)
{
    if (!speechBubble)
        return;
    GameControllerFace* gc = currentGameController();
    const float k = gc ? gameLayerScale(*gc) : 1.0f;
    speechBubble->position = position + Vector3(BUBBLE_OFFSET, BUBBLE_OFFSET, 0.0f) * k;
    speechBubble->setScaleUniform(k);
    speechBubble->tick(time, dt);
}

void PlayerObject::renderSpeech()
{
    if (speechBubble)
        speechBubble->render();
}
