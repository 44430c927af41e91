#include "game/screens/options/MenuItemKeyBinding.h"

#include "engine/core/Ovx.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/screens/options/ContextKeyCapture.h"
#include "game/screens/options/OptionsScreen.h"

namespace {

constexpr int CONTROLSHINT = 519;
constexpr int32_t ESCAPE_CODE = 1;

} // namespace

MenuItemKeyBinding::MenuItemKeyBinding(const Vector3& position_, int32_t* binding_, const std::wstring& caption_,
                                       const std::wstring& helpText_)
    : MenuItem(position_, caption_, helpText_), binding(binding_)
{
}

void MenuItemKeyBinding::tick(double time_, double dt_)
{
    MenuItem::tick(time_, dt_);
    // A capture is applied before anything else: the control just captured
    // (a mouse button, say) may still be down, and must not reopen a prompt.
    if (pendingCode != 0) {
        const int32_t code = pendingCode;
        pendingCode = 0;
        if (code != ESCAPE_CODE && code > 0 && code < GameConfiguration::NUMCONTROLCODES) {
            // Unbinding first keeps one action per control, even when the
            // control was already this one's.
            OptionsScreen::settings().unbindKey(code);
            *binding = code;
        }
        return;
    }
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // anyPointerDown: a pointer pressed in this frame (the menu's fire key
    // makes one too); a pointer held from before does not open a prompt.
    if (!bHover || bDisabled || !in || !in->anyPointerDown())
        return;
    if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
        stack->pushContext(new ContextKeyCapture(&pendingCode, caption, languageText(CONTROLSHINT)));
}

std::wstring MenuItemKeyBinding::boundName() const
{
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    return in ? in->getControlName(*binding) : std::wstring();
}

void MenuItemKeyBinding::renderExtra(const Vector3& at)
{
    if (bHidden || !font)
        return;
    const std::wstring name = boundName();
    if (name.empty())
        return;
    const float fit = calcCaptionFitScale(name);
    textNode.position = at;
    textNode.rotation = rotation;
    textNode.scale = Vector3(scale.x * fit, scale.y * fit, 1.0f);
    textNode.color = captionColour;
    textNode.update();
    const int flags = FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HALF;
    if (bShadow)
        font->drawShadowedText(textNode, flags, Vector3(0.0f, -4.0f, 0.0f), SHADOW_COLOUR, name);
    else
        font->drawText(textNode, flags, name);
}
