/*
 * Implements a text field whose tick edits the text while hovered, copies it to the bound string,
 * and sets the caret's blink. renderExtra then draws the text at the given point, shrunk to fit
 * the frame. onCharacter and storeText are hooks that subclasses can override.
 */
#include "game/app/menu/MenuItemEditBox.h"

#include "engine/core/Ovx.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"

#include <cmath>

namespace {

// The apostrophe stands where the grave accent would be; no tilde; the space
// comes last.
const wchar_t* const DEFAULT_ALLOWED = L"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_'"
                                       L"abcdefghijklmnopqrstuvwxyz{|} ";

} // namespace

// The field starts from the bound string's current value, or empty when there is none.
MenuItemEditBox::MenuItemEditBox(const Vector3& position_, const std::wstring& caption_,
                                 const std::wstring& helpText_, int maxLength_, std::wstring* boundString_)
    : MenuItem(position_, caption_, helpText_), allowedCharacters(DEFAULT_ALLOWED),
      text(boundString_ ? *boundString_ : std::wstring()), maxLength(maxLength_), boundString(boundString_)
{
}

void MenuItemEditBox::tick(double time_, double dt_)
{
    MenuItem::tick(time_, dt_);
    // A disabled field takes no input and hides the caret.
    if (bDisabled) {
        bCaretVisible = false;
        return;
    }
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (bHover) {
        const wchar_t c = in ? static_cast<wchar_t>(in->typedChar) : 0;
        // At most one character is handled per tick. Backspace on empty text does nothing. Other
        // characters are appended only when nonzero, under maxLength and in allowedCharacters; a
        // maxLength of 0 or less therefore accepts nothing.
        if (c == BACKSPACE) {
            if (!text.empty())
                text.pop_back();
        } else if (c != 0 && static_cast<int>(text.size()) < maxLength &&
                   allowedCharacters.find(c) != std::wstring::npos) {
            text.push_back(c);
            // onCharacter runs only after a character is appended, not after a backspace.
            onCharacter();
        }
        // The text is copied on every hovered tick, whether or not it changed.
        storeText();
    }
    // Four blinks a second.
    const Context* s = screen();
    const double t = s ? s->time : 0.0;
    // For example, t = 0.1 gives floor(0.8) = 0, so the caret is visible; t = 0.2 gives 1, so it
    // is hidden. Without a screen, t stays 0 and the caret stays on while hovered.
    bCaretVisible = bHover && static_cast<long long>(std::floor(t * 8.0)) % 2 == 0;
}

void MenuItemEditBox::onCharacter() {}

void MenuItemEditBox::storeText()
{
    if (boundString)
        *boundString = text;
}

void MenuItemEditBox::renderExtra(const Vector3& at)
{
    if (!font)
        return;
    const std::wstring shown = bCaretVisible ? text + L"_" : text;
    // The fit is measured with the caret appended, so the scale does not change as the caret
    // blinks.
    const float fit = calcCaptionFitScale(text + L"_");
    // The text starts half its width with the caret to the left, so the
    // caret does not move it.
    const float width = font->measureText(text + L"_", true, nullptr, 0).width * fit;
    Renderable node;
    // For example, a measured width of 120 at fit 1 starts the text at at.x - 60.
    node.position = Vector3(at.x - width / 2, at.y, at.z);
    // The fit multiplies the item's own scale instead of replacing it.
    node.scale = Vector3(scale.x * fit, scale.y * fit, 1.0f);
    node.color = captionColour;
    node.update();
    font->drawText(node, FontQuad::FLAG_RAISE_HALF, shown);
}
