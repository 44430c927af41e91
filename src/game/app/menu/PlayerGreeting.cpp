/*
 * Runs the main menu's greeting widget. Each tick it refreshes the greeting with the profile's
 * name, tests the pointer against a band over the greeting line, and pushes screens through two
 * static factory hooks. One hook opens the players screen on a press. The other opens the name
 * entry screen while the name is empty. The hint line's text follows the input mode.
 */
#include "game/app/menu/PlayerGreeting.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileManager.h"
#include "game/app/TextIds.h"
#include "game/app/menu/ContextMenu.h"

// Both hooks start null and stay null until the higher menu library sets them; until then push
// only logs.
Context* (*PlayerGreeting::makePlayersScreen)() = nullptr;
Context* (*PlayerGreeting::makeProfileNameScreen)() = nullptr;

namespace {

// The band that takes the pointer: 200 wide, 36 high, its top edge on the
// greeting line's anchor.
constexpr float HALF_BAND_WIDTH = 100.0f;
constexpr float BAND_HEIGHT = 36.0f;

// The lines start empty, without shadow, and are kept rather than removed, because tick and
// updateHint rewrite their text.
FadingText* makeLine(float y, FontQuad* font, uint32_t colour, int flags)
{
    auto* t = new FadingText(Vector3(0.0f, y, 0.0f), L"", font, colour);
    t->textFlags = flags;
    t->bShadow = 0;
    t->bRemoveWhenDone = 0;
    return t;
}

} // namespace

PlayerGreeting::PlayerGreeting(ProfileManager& profiles_, GameConfiguration& config_)
    : profiles(profiles_), config(config_)
{
    // The greeting's colour of 0 is replaced on the first tick by the hover or normal colour.
    greetingLine = makeLine(GREETING_Y, findFont(L"fontMedium"), 0, FontQuad::FLAG_CENTER | FontQuad::FLAG_SYSTEM_FONT);
    hintLine = makeLine(HINT_Y, findFont(L"fontSmall"), HINT_COLOUR, FontQuad::FLAG_CENTER);
    addChild(greetingLine);
    addChild(hintLine);
    updateHint();
}

void PlayerGreeting::updateHint()
{
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    const bool bTouch = in && in->inputMode == OvxInput::INPUT_TOUCH;
    // Touch input shows the tap wording; every other mode shows the click wording.
    hintLine->text = languageText(bTouch ? text::IOS_CLICKTOCHANGEPLAYERS : text::CLICKTOCHANGEPLAYERS);
}

void PlayerGreeting::onInputModeChange()
{
    updateHint();
}

void PlayerGreeting::push(Context* (*factory)(), const wchar_t* what, bool& bLogged)
{
    // Each hook has its own flag, so a missing hook is logged once per widget, not once per tick.
    if (!factory) {
        if (!bLogged)
            OVX_LOG(L"There is no %s screen to open.", what);
        bLogged = true;
        return;
    }
    auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord));
    // The factory is called even when no stack is found; its screen is then destroyed, not leaked.
    if (Context* s = factory()) {
        if (stack)
            stack->pushContext(s);
        else
            s->destroy();
    }
}

void PlayerGreeting::tick(double time_, double dt_)
{
    const std::wstring name = profiles.getCurrentProfile().getName();
    // The translated greeting is used as the format, with the name as its argument. The text is
    // set before the children tick, so this frame draws it.
    greetingLine->text = format(languageText(text::HELLO).c_str(), name.c_str());
    OvxBase::tick(time_, dt_);

    const auto* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    const float gy = position.y + greetingLine->position.y;
    bHover = false;
    if (s) {
        const float x = s->pointer.x - position.x, y = s->pointer.y;
        // The band is 200 wide, centred on the widget's x, with its top on the greeting's anchor.
        // For example, with position.y 200 and GREETING_Y 35, gy is 235 and the band takes pointer
        // y from just above 199 up to 235. Without a screen there is never a hover.
        bHover = x >= -HALF_BAND_WIDTH && x < HALF_BAND_WIDTH && y > gy - BAND_HEIGHT && y <= gy;
    }
    greetingLine->color = bHover ? HOVER_COLOUR : NORMAL_COLOUR;

    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // A press anywhere counts when the pointer is over the band.
    if (bHover && in && in->anyPointerDown())
        push(makePlayersScreen, L"players", bPlayersHookLogged);

    // While the name is empty, each tick flags the request in the configuration and pushes the
    // name screen; a non-empty name clears the flag.
    if (name.empty()) {
        config.bNameRequested = true;
        push(makeProfileNameScreen, L"profile name", bNameHookLogged);
    } else {
        config.bNameRequested = false;
    }
}

void PlayerGreeting::render()
{
    // Hiding the widget hides both of its lines, since they are drawn as its children.
    if (bHidden)
        return;
    OvxBase::render();
}

void PlayerGreeting::getNavigationPoint(Vector3& out, int i)
{
    // The widget offers exactly one point; every index other than 0 returns the end marker.
    if (i != 0) {
        out = endMarker();
        return;
    }
    // The point sits half a font height below the greeting's anchor, in the middle of the text.
    // Without a screen, the world position is returned unconverted.
    const FontQuad* font = greetingLine->font;
    const float half = font ? static_cast<float>(font->fontHeightRaw) / 2 : 0.0f;
    const Vector3 at(position.x, position.y + greetingLine->position.y - half, position.z);
    const auto* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    out = s ? ContextMenu::worldToPointer(*s, at) : at;
}
