// The controller's wave making and its presentation services: HUD messages,
// hints, speech, music, the play-field zoom, the scroll direction and the
// jolt of the background cameras.
#include "engine/core/Logger.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/ContextBlender.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/PlanetData.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "lang/Language.h"

#include <cmath>

namespace {

// Longest text a HUD message carries: set() cuts the text to it, and serialize() reads at most
// this many characters.
constexpr int MAX_MESSAGE = 256;

bool isMessageKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 9;
}

// Besides zero and negatives, this turns away NaN and infinity, so a rate accepted here always
// gives queueMove a finite 1/rate.
bool isPositive(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

// Base of the calls in this file: getTargetClass names GameController, and controller() casts the
// call's target to it without a check.
class PresentationCall : public RPC {
public:
    PresentationCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    GameController* controller() const { return static_cast<GameController*>(target); }
};

// A HUD message as it travels: its text is cut to MAX_MESSAGE and its
// duration rounded to what the clients read back.
struct HudMessage {
    int kind = 0;
    int textId = 0;
    std::wstring text;
    float duration = 0.0f;

    // The duration is rounded here with the packet's own quantizer, so the sending machine holds
    // the same value the receivers read back. substr with a count past the end keeps a short text
    // whole.
    void set(int k, int id, const std::wstring& t, float d)
    {
        kind = k;
        textId = id;
        text = t.substr(0, MAX_MESSAGE);
        duration = Packet::quantizeFloat(d);
    }
    // The order of these four calls is the order of the fields on the wire.
    void serialize(Packet& p)
    {
        p.doInt(kind);
        p.doInt(textId);
        p.doUString(text, MAX_MESSAGE);
        p.doFloat(duration);
    }
    // The text id and the text are not checked here; a kind outside the four would otherwise reach
    // OVX_FAIL in local_setMessage.
    bool isAcceptable() const { return isMessageKind(kind) && std::isfinite(duration); }
};

class SetMessageCall : public PresentationCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        message.serialize(p);
    }
    bool isAcceptable() const override { return PresentationCall::isAcceptable() && message.isAcceptable(); }
    void execute() override
    {
        // Here duration comes before text; local_setMessageForHost takes them the other way round.
        controller()->local_setMessage(message.kind, message.textId, message.duration, message.text);
    }
    HudMessage message;
};
// The call's class id comes from the method's name string through classIdOf.
OVX_DEFINE_CLASS_RAW_ID(SetMessageCall, RPC, classIdOf(L"GameController::setMessage"))

class SetMessageForHostCall : public PresentationCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt32(hostUID);
        message.serialize(p);
    }
    bool isAcceptable() const override { return PresentationCall::isAcceptable() && message.isAcceptable(); }
    void execute() override
    {
        // Every receiver runs this; local_setMessageForHost drops it unless the host UID is its
        // own.
        controller()->local_setMessageForHost(hostUID, message.kind, message.textId, message.text, message.duration);
    }
    uint32_t hostUID = 0;
    HudMessage message;
};
OVX_DEFINE_CLASS_RAW_ID(SetMessageForHostCall, RPC, classIdOf(L"GameController::setMessageForHost"))

class SetMusicCall : public PresentationCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(music);
    }
    bool isAcceptable() const override
    {
        // Both ends are allowed: music numbers 0 to MAX_MUSIC inclusive.
        return PresentationCall::isAcceptable() && music >= 0 && music <= GameController::MAX_MUSIC;
    }
    void execute() override { controller()->local_setMusic(music); }
    int music = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetMusicCall, RPC, classIdOf(L"GameController::setMusic"))

class StopMusicCall : public PresentationCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(fadeTime);
    }
    // Any finite fade time passes, zero and negative included; only NaN and infinity are refused.
    bool isAcceptable() const override { return PresentationCall::isAcceptable() && std::isfinite(fadeTime); }
    void execute() override { controller()->local_stopMusic(fadeTime); }
    float fadeTime = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(StopMusicCall, RPC, classIdOf(L"GameController::stopMusic"))

// A target the background glides to at a rate: the target travels exact,
// the rate as a 16-bit float, rounded on the server too.
class GlideCall : public PresentationCall {
public:
    // The target is written unrounded through doRawFloat; only the rate goes through doFloat.
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doRawFloat(target);
        p.doFloat(rate);
    }
    // The rate is rounded before the call, so the server's own execute uses the rate the clients
    // will get.
    void send(GameController* gc, float to, float atRate)
    {
        target = to;
        rate = Packet::quantizeFloat(atRate);
        call(gc);
    }
    float target = 0.0f;
    float rate = 1.0f;
};

class SetPlayfieldScaleCall : public GlideCall {
    OVX_DECLARE_CLASS();

public:
    // A call built without send() asks for scale 1, where local_setPlayfieldScale puts both
    // cameras at -LOGICAL_WIDTH / 2.
    SetPlayfieldScaleCall() { target = 1.0f; }
    // Scale and rate must both be finite and above zero; a zero rate would make queueMove's
    // duration 1/rate infinite.
    bool isAcceptable() const override { return PresentationCall::isAcceptable() && isPositive(target) && isPositive(rate); }
    void execute() override { controller()->local_setPlayfieldScale(target, rate); }
};
OVX_DEFINE_CLASS_RAW_ID(SetPlayfieldScaleCall, RPC, classIdOf(L"GameController::setPlayfieldScale"))

class SetScrollDirectionCall : public GlideCall {
    OVX_DECLARE_CLASS();

public:
    bool isAcceptable() const override
    {
        // The angle may be any finite value, negative or beyond a full turn;
        // local_setScrollDirection wraps it.
        return PresentationCall::isAcceptable() && std::isfinite(target) && isPositive(rate);
    }
    void execute() override { controller()->local_setScrollDirection(target, rate); }
};
OVX_DEFINE_CLASS_RAW_ID(SetScrollDirectionCall, RPC, classIdOf(L"GameController::setScrollDirection"))

class RampScrollSpeedCall : public PresentationCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(amplitude);
        p.doFloat(duration);
    }
    bool isAcceptable() const override
    {
        // The amplitude may have either sign; the duration must be finite and not negative.
        return PresentationCall::isAcceptable() && std::isfinite(amplitude) && std::isfinite(duration) &&
               duration >= 0.0f;
    }
    void execute() override { controller()->local_rampScrollSpeed(amplitude, duration); }
    float amplitude = 0.0f;
    float duration = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(RampScrollSpeedCall, RPC, classIdOf(L"GameController::rampScrollSpeed"))

std::wstring languageText(int id)
{
    // Without a language object the text is empty.
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

GameConfiguration* configuration()
{
    // The configuration getter is a function pointer that may be unset; callers read null as
    // defaults, so hints show and music plays.
    return GameOptions::configuration ? GameOptions::configuration() : nullptr;
}

// Queues a keyframe taking the camera to depth z at x = y = 0 over 1/rate seconds: rate 2 gives
// 0.5 s, rate 0.25 gives 4 s.
void queueMove(BlenderCamera* camera, float z, float rate)
{
    if (!camera)
        return;
    auto* move = new CameraKeyframe(0.0f, 0.0f, z);
    move->duration = 1.0 / static_cast<double>(rate);
    camera->addChild(move);
}

// Each call restarts the shake at zero elapsed and overwrites amplitude and duration, replacing
// any shake in progress.
void jolt(BlenderCamera* camera, float amplitude, float duration)
{
    if (!camera)
        return;
    camera->shakeDuration = duration;
    camera->shakeElapsed = 0.0;
    camera->shakeAmplitude = amplitude;
}

OvxBase* planetMusicStream(int music)
{
    return PlanetData::musicEnum2SoundStream(music);
}

} // namespace

// local_setMusic turns a music number into a stream through this replaceable pointer, which starts
// at the planet data lookup.
OvxBase* (*GameController::musicStreamOf)(int music) = &planetMusicStream;

// Builds the object for the current wave number: the wave table gives a class id and a variant,
// and only a class of the Wave kind is instantiated. On failure it logs and returns null. On
// success the object is registered with the net role, then given its variant, then both post hooks
// run, replicate before spawn.
Wave* GameController::createWaveObject()
{
    const WaveTable::Entry entry = WaveTable::lookup(wave);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(entry.classId);
    // The kind check runs before creation, and the dynamic_cast below checks the result again.
    OvxBase* object = cls && cls->isKindOf(&Wave::classRecord) ? OvxBase::createOfClass(cls) : nullptr;
    auto* made = dynamic_cast<Wave*>(object);
    if (!made) {
        // Deletes whatever was made that isn't a Wave; when nothing was made the pointer is null
        // and the delete does nothing.
        delete object;
        OVX_LOG(L"GameController::createWaveObject(): wave %d (class %08x) has no wave class; nothing made.", wave,
                entry.classId);
        return nullptr;
    }
    THEROLE->registerObject(made, 0);
    made->setVariant(entry.variant);
    made->netPostReplicateAll();
    made->netPostSpawnAll();
    return made;
}

// Sends the message to every machine; set() has already cut the text and rounded the duration.
void GameController::setMessage(int kind, int textId, float duration, const std::wstring& text)
{
    SetMessageCall m;
    m.message.set(kind, textId, text, duration);
    m.call(this);
}

void GameController::setMessageForHost(uint32_t hostUID, int kind, int textId, const std::wstring& text,
                                       float duration)
{
    SetMessageForHostCall m;
    m.hostUID = hostUID;
    m.message.set(kind, textId, text, duration);
    m.call(this);
}

// With no text, the receiver shows the language string when textId > 0, and an empty line
// otherwise.
void GameController::setMessageForHost(uint32_t hostUID, int messengerKind, int textId, float duration)
{
    setMessageForHost(hostUID, messengerKind, textId, std::wstring(), duration);
}

void GameController::showHint(int textId, const std::wstring& text, float duration)
{
    NetRole* role = THEROLE;
    GameConfiguration* config = configuration();
    if (role && role->gameType == NetRole::GAME_LOCAL && (!config || config->bInGameHelp))
        setMessage(9, textId, duration, text);
}

void GameController::showPlayerSpeech(int textId, const std::wstring& text, float duration)
{
    NetRole* role = THEROLE;
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    // Speech needs a local game with exactly one player.
    if (!role || role->gameType != NetRole::GAME_LOCAL || !root || root->countPlayers() != 1)
        return;
    PlayerInfo* player = root->findSoloPlayerInfo();
    // Between lives there is no ship to speak.
    if (PlayerObject* ship = player ? player->getShip() : nullptr)
        ship->say(textId, text, duration);
}

void GameController::setMusic(int music)
{
    SetMusicCall m;
    m.music = music;
    m.call(this);
}

void GameController::stopMusic(float fadeTime)
{
    StopMusicCall m;
    // Rounded here because StopMusicCall has no set() to do it.
    m.fadeTime = Packet::quantizeFloat(fadeTime);
    m.call(this);
}

void GameController::setPlayfieldScale(float scale, float rate)
{
    SetPlayfieldScaleCall().send(this, scale, rate);
}

void GameController::setScrollDirection(float angle, float rate)
{
    SetScrollDirectionCall().send(this, angle, rate);
}

void GameController::rampScrollSpeed(float amplitude, float duration)
{
    RampScrollSpeedCall m;
    m.amplitude = Packet::quantizeFloat(amplitude);
    m.duration = Packet::quantizeFloat(duration);
    m.call(this);
}

// Jolts only this machine: it calls local_rampScrollSpeed directly and sends no call.
void GameController::shakeBackground(float amplitude, float duration)
{
    local_rampScrollSpeed(amplitude, duration);
}

void GameController::local_setMessage(int kind, int textId, float duration, const std::wstring& text)
{
    int line = 0;
    switch (kind) {
    case 1: line = 0; break;
    case 2: line = 1; break;
    case 3: line = 2; break;
    case 9: line = 3; break;
    default: OVX_FAIL(L"Unknown messenger.");
    }
    // Each machine shows its own language.
    const std::wstring shown = textId > 0 ? languageText(textId) : text;
    if (GameHud* h = getHud())
        h->showMessage(line, shown, duration);
}

void GameController::local_setMessageForHost(uint32_t hostUID, int kind, int textId, const std::wstring& text,
                                             float duration)
{
    NetRole* role = THEROLE;
    if (role && role->hostUID == hostUID)
        local_setMessage(kind, textId, duration, text);
}

void GameController::local_setMusic(int music)
{
    // The music number is recorded on every machine, even on those that play nothing.
    currentMusic = music;
    NetRole* role = THEROLE;
    GameConfiguration* config = configuration();
    // Servers, the second player's machine and machines with in-game music off play nothing; a
    // missing configuration counts as music on.
    if (!role || role->isServer || role->bSecondPlayer || (config && !config->bInGameMusic))
        return;
    OvxAudio* audio = ovx ? ovx->pOvxAudio : nullptr;
    if (!audio)
        return;
    auto* stream = dynamic_cast<SoundStream*>(musicStreamOf ? musicStreamOf(music) : nullptr);
    // The stream is set only when it differs from the current one, so asking again for the playing
    // music leaves it alone.
    if (stream != audio->getMusic())
        audio->setMusic(stream);
}

void GameController::local_stopMusic(float fadeTime)
{
    NetRole* role = THEROLE;
    OvxAudio* audio = ovx ? ovx->pOvxAudio : nullptr;
    // On clients the current stream fades to volume 0 over fadeTime and is then forgotten.
    // currentMusic is reset on every machine, server included.
    if (role && !role->isServer && audio) {
        if (SoundStream* current = audio->getMusic()) {
            current->setVolume(0.0f, fadeTime);
            audio->forgetMusic();
        }
    }
    currentMusic = 0;
}

// The backdrop moves half as far as the play field. With w = LOGICAL_WIDTH and scale 2, the
// backdrop goes to w * 1.5 * -0.5 = -0.75w and the play field to -w. At scale 1 both sit at -0.5w.
void GameController::local_setPlayfieldScale(float scale, float rate)
{
    viewFactor = scale;
    const float w = static_cast<float>(LOGICAL_WIDTH);
    if (auto* b = dynamic_cast<ContextBlender*>(backdrop))
        queueMove(b->getBlenderCamera(), w * ((scale - 1.0f) * 0.5f + 1.0f) * -0.5f, rate);
    if (playfieldContext)
        queueMove(playfieldContext->getBlenderCamera(), w * scale * -0.5f, rate);
}

void GameController::local_setScrollDirection(float angle, float rate)
{
    // The glide restarts from the current value with t at 0, so a new direction never jumps.
    scrollAngle.rate = rate;
    scrollAngle.from = scrollAngle.value;
    float to = InterpolatedValue::wrapAngle(angle);
    // Picks the short way round. With the value at 0.2 and a wrapped target of 6.0, the difference
    // 5.8 exceeds π, so the target becomes 6.0 − 2π ≈ −0.28, a turn of 0.48 instead of 5.8.
    if (to - scrollAngle.value > InterpolatedValue::PI)
        to -= InterpolatedValue::TWO_PI;
    else if (to - scrollAngle.value < -InterpolatedValue::PI)
        to += InterpolatedValue::TWO_PI;
    scrollAngle.to = to;
    scrollAngle.t = 0.0f;
    // The stars get the raw angle, not the adjusted target.
    if (GameBackdrop* b = getBackdrop())
        b->local_setStarDirection(angle);
}

// Despite the name, this starts a camera shake on the backdrop and the play field; no speed value
// is changed.
void GameController::local_rampScrollSpeed(float amplitude, float duration)
{
    if (auto* b = dynamic_cast<ContextBlender*>(backdrop))
        jolt(b->getBlenderCamera(), amplitude, duration);
    if (playfieldContext)
        jolt(playfieldContext->getBlenderCamera(), amplitude, duration);
}

GameBackdrop* GameController::getBackdrop() const
{
    return dynamic_cast<GameBackdrop*>(backdrop);
}

GameHud* GameController::getHud() const
{
    return dynamic_cast<GameHud*>(hud);
}
