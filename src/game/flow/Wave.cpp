/*
 * Implements the wave base: its network calls, its copy for joiners and the steps the controller
 * drives. Each public sender puts its arguments in an RPC class registered under the id of a name
 * string, and that call's execute runs the matching local method or start on the target wave,
 * after isAcceptable has checked the arriving values. Copies go through locals and reach the
 * members only after every check passes, so a refused packet changes nothing. makeZoneLabel and
 * acceptsVariant are replaceable hooks.
 */
#include "game/flow/Wave.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/DrawPreparation.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/WarningStrip.h"
#include "lang/Language.h"
#include "platform/System.h"

#include <cmath>
#include <string>

OVX_DEFINE_NETWORKED_CLASS_ID(Wave, OvxBase, Wave::CLASS_ID)

namespace {

// The highest variant a call or copy may carry; the wave table's variants also run 0 to 7.
constexpr int MAX_VARIANT = 7;

// The formation is in the play field now, much of it still out of view:
// every texture the play field shows is made here rather than in the frames
// where each first comes into view (reading, decoding and filling one takes
// up to hundreds of milliseconds on a software rasteriser). Of the two roles
// in one process the first makes them; a role without a device makes none.
void prepareFormationTextures()
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    const double started = platform::monotonicSeconds();
    int made = 0;
    for (int layer = 0; layer < GameControllerFace::NUM_LAYERS; ++layer)
        if (OvxBase* l = gc->getLayer(layer))
            made += prepareTextures(*l);
    if (made > 0)
        OVX_LOG(L"%d textures made for the wave in %.3lf s.", made, platform::monotonicSeconds() - started);
}

class WaveCall : public RPC {
public:
    WaveCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Wave::classRecord; }
    // Casts the call's target without a check; getTargetClass names Wave's class record for it.
    Wave* wave() const { return static_cast<Wave*>(target); }
};

class SetVariantCall : public WaveCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(variant);
    }
    // Refuses a variant outside 0..MAX_VARIANT (e.g. 8 or -1) before the hook sees it; with
    // acceptsVariant installed, the wave's class must also allow the value.
    bool isAcceptable() const override
    {
        return WaveCall::isAcceptable() && variant >= 0 && variant <= MAX_VARIANT &&
               (!Wave::acceptsVariant || Wave::acceptsVariant(*wave(), variant));
    }
    void execute() override { wave()->local_setVariant(variant); }
    int variant = 0;
};
// Registered under the id of a name string rather than a class name, so both ends agree on the id
// through that string.
OVX_DEFINE_CLASS_RAW_ID(SetVariantCall, RPC, classIdOf(L"Wave::setVariant"))

class StartCall : public WaveCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { wave()->start(); }
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, classIdOf(L"Wave::start"))

class CreateWaveCall : public WaveCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override
    {
        // The formation is built first, so its objects are already in the layers when their
        // textures are prepared.
        wave()->local_createWave();
        prepareFormationTextures();
    }
};
OVX_DEFINE_CLASS_RAW_ID(CreateWaveCall, RPC, classIdOf(L"Wave::createWave"))

class ClearPlayfieldCall : public WaveCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { wave()->local_clearPlayfield(); }
};
OVX_DEFINE_CLASS_RAW_ID(ClearPlayfieldCall, RPC, classIdOf(L"Wave::clearPlayfield"))

class StateChangedCall : public WaveCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { wave()->local_onStateChange(); }
};
// Unlike the other calls here, its id comes from the local method's name string.
OVX_DEFINE_CLASS_RAW_ID(StateChangedCall, RPC, classIdOf(L"Wave::local_onStateChange"))

// Clients only: the label is looks.
class ShowZoneLabelCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ShowZoneLabelCall() : RPC(false, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Wave::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(size);
        p.doBool(bSafe);
    }
    bool isAcceptable() const override
    {
        // Refuses NaN or infinite coordinates and a size not above 0; a NaN size also fails that
        // comparison.
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(size) && size > 0.0f;
    }
    void execute() override { static_cast<Wave*>(target)->local_showZoneLabel(x, y, size, bSafe); }
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    bool bSafe = false;
};
OVX_DEFINE_CLASS_RAW_ID(ShowZoneLabelCall, RPC, classIdOf(L"Wave::showZoneLabel"))

std::wstring languageText(int id)
{
    // Empty when there is no engine or no language, which makes start fall back to its built-in
    // banner text.
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

GameController* controller()
{
    return dynamic_cast<GameController*>(currentGameController());
}

OvxBase* makeWarningStrip(const Vector3& at, float size, bool bSafe)
{
    return bSafe ? createSafeZoneLabel(at, size) : createDangerZoneLabel(at, size);
}

} // namespace

OvxBase* (*Wave::makeZoneLabel)(const Vector3& at, float size, bool bSafe) = &makeWarningStrip;
bool (*Wave::acceptsVariant)(const Wave& wave, int variant) = nullptr;

void Wave::replicateTimedState(Packet& packet, int lastState)
{
    int s = state;
    float t = static_cast<float>(timeInState);
    packet.doInt(s);
    packet.doFloat(t);
    // When writing, or after an earlier read error, the members stay as they are.
    if (packet.bWriting || packet.bError)
        return;
    if (s < 0 || s > lastState || !std::isfinite(t)) {
        packet.fail();
        return;
    }
    state = stateGoto = s;
    timeInState = t;
}

// Every field passes through a local, so one code path both writes and reads; a reader changes the
// members only after all the checks pass.
void Wave::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    bool lost = bCleanSweepLost, boss = bBoss;
    packet.doBool(lost);
    packet.doBool(boss);
    float scale = playfieldScale, angle = scrollAngle;
    packet.doRawFloat(scale);
    packet.doRawFloat(angle);
    int m = music, v = variant;
    packet.doInt(m);
    packet.doInt(v);
    if (packet.bWriting || packet.bError)
        return;
    // A copy is outside input: the music indexes a table, the scale moves a
    // camera.
    if (!(scale > 0.0f) || m < 0 || m > GameController::MAX_MUSIC || v < 0 || v > MAX_VARIANT ||
        (acceptsVariant && !acceptsVariant(*this, v))) {
        // One bad field refuses the whole copy, e.g. a scale of 0 or NaN, music above MAX_MUSIC,
        // or variant 8.
        packet.fail();
        return;
    }
    bCleanSweepLost = lost;
    bBoss = boss;
    playfieldScale = scale;
    scrollAngle = angle;
    music = m;
    variant = v;
}

// Only the wave the controller currently holds passes its boss flag on; any other copy leaves
// bBossWave alone.
void Wave::netPostReplicate()
{
    OvxBase::netPostReplicate();
    GameController* gc = controller();
    if (gc && gc->currentWave.target == this)
        gc->bBossWave = bBoss;
}

// Acts only on the server or on a role that executes server-side; other machines learn of the
// change through StateChangedCall.
void Wave::onStateChange()
{
    // Timed changes happen on the server; clients hear of them.
    NetRole* role = THEROLE;
    if (!role || (!role->isServer && !role->bExecutesOnServer))
        return;
    netSetStateValue(state);
    StateChangedCall m;
    m.call(this);
}

// With no controller, the wave counts as unfinished.
bool Wave::isFinished()
{
    GameControllerFace* gc = currentGameController();
    return gc && gc->numEssential == 0 && gc->numNonEssential == 0;
}

void Wave::local_setVariant(int newVariant)
{
    variant = newVariant;
}

// Star speed grows with each wave in the planet: waveInPlanet 2 gives 3 × 25 = 75. A boss wave
// stops the stars and takes MUSIC_BOSS only when no music was set. Without a controller the speed
// is 25 and no banner is shown.
void Wave::start()
{
    GameController* gc = controller();
    const int waveInPlanet = gc ? gc->waveInPlanet : 0;
    if (bBoss) {
        starSpeed = 0.0f;
        if (music == 0)
            music = MUSIC_BOSS;
    } else {
        starSpeed = static_cast<float>(waveInPlanet + 1) * STAR_SPEED_STEP;
    }
    if (!gc)
        return;
    if (preTitleText != 0) {
        gc->setMessage(1, preTitleText, BANNER_SECONDS, std::wstring());
    } else {
        // The number goes where the language's text has its "%d".
        std::wstring text = languageText(TEXT_WAVE_NUMBER);
        const size_t at = text.find(L"%d");
        // A language text without "%d", or no language at all, falls back to the built-in text, so
        // the second find always succeeds; wave 4 shows as "Wave 5".
        if (at == std::wstring::npos)
            text = L"Wave %d";
        text.replace(text.find(L"%d"), 2, std::to_wstring(gc->wave + 1));
        gc->setMessage(1, 0, BANNER_SECONDS, text);
    }
    if (titleText != 0)
        gc->setMessage(2, titleText, BANNER_SECONDS, std::wstring());
    if (subtitleText != 0)
        gc->setMessage(3, subtitleText, BANNER_SECONDS, std::wstring());
}

void Wave::local_createWave()
{
    OVX_FAIL(L"Attempt to create abstract wave.");
}

void Wave::local_clearPlayfield()
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    // The play layer is emptied before the wave layer.
    for (int layer : {GameControllerFace::LAYER_PLAY, GameControllerFace::LAYER_WAVE})
        if (OvxBase* l = gc->getLayer(layer))
            l->netDeleteChildren();
}

// Each sender builds its call and sends it to this wave; the body then runs through the call's
// execute.
void Wave::setVariant(int newVariant)
{
    SetVariantCall m;
    m.variant = newVariant;
    m.call(this);
}

void Wave::callStart()
{
    StartCall m;
    m.call(this);
}

void Wave::createWave()
{
    CreateWaveCall m;
    m.call(this);
}

void Wave::clearPlayfield()
{
    ClearPlayfieldCall m;
    m.call(this);
}

void Wave::showZoneLabel(float x, float y, float z, float size, bool bSafe)
{
    (void)z;
    ShowZoneLabelCall m;
    m.x = x;
    m.y = y;
    m.size = size;
    m.bSafe = bSafe;
    m.call(this);
}

// Does nothing on the server, or while the controller has no back layer.
void Wave::local_showZoneLabel(float x, float y, float size, bool bSafe)
{
    NetRole* role = THEROLE;
    GameControllerFace* gc = currentGameController();
    OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    if (!role || role->isServer || !back)
        return;
    // Truncated toward zero: x 12.7 becomes 12, and x -3.4 becomes -3.
    const Vector3 at{std::trunc(x), std::trunc(y), 0.0f};
    // A null factory or a null label adds nothing.
    if (OvxBase* label = makeZoneLabel ? makeZoneLabel(at, size, bSafe) : nullptr)
        back->addChild(label);
}
