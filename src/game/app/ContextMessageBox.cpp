#include "game/app/ContextMessageBox.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MultiLineText.h"
#include "engine/present/OvxInput.h"
#include "engine/present/RectDrawing.h"
#include "engine/present/Sound.h"
#include "engine/present/TextLine.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/TextIds.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t PANEL_COLOUR = 0xE0182030;
constexpr uint32_t FRAME_COLOUR = 0xFFB0C0E0;
constexpr uint32_t BUTTON_COLOUR = 0xFF30405C;
constexpr uint32_t SELECTED_COLOUR = 0xFF6080C0;

} // namespace

ContextMessageBox::ContextMessageBox() : button1Text(languageText(text::OK))
{
    bDeleteOnClose = 1;
}

void ContextMessageBox::layout()
{
    if (answer)
        *answer = -1;
    numButtons = (hasButton(0) ? 1 : 0) + (hasButton(1) ? 1 : 0);
    if (numButtons <= 1)
        bAnyKeyCloses = 1;
    float y = position.y - PANEL_HEIGHT / 2 + 25.0f + BUTTON_HEIGHT / 2;
    if (!layoutTexts(y)) {
        panelWidth = PANEL_WIDTH;
        panelHeight = PANEL_HEIGHT;
    }
    // A lone first button is centred; a lone second one keeps its place on
    // the right.
    buttonCentre[0] = Vector3(position.x + (numButtons == 1 ? 0.0f : -BUTTON_OFFSET), y, position.z);
    buttonCentre[1] = Vector3(position.x + BUTTON_OFFSET, y, position.z);
    selected = hasButton(0) ? 0 : 1;
    OVX_LOG(L"%s%s%s", title.c_str(), title.empty() ? L"" : L" ", text.c_str());
}

bool ContextMessageBox::layoutTexts(float& buttonY)
{
    FontQuad* large = findFont(L"fontLarge");
    FontQuad* medium = findFont(L"fontMedium");
    if (!large || !medium)
        return false;
    buttonFont = medium;
    const float lineHeight = std::trunc(static_cast<float>(medium->fontHeightRaw) * 1.25f);
    const float largeHeight = static_cast<float>(large->fontHeightRaw);

    FadingText prototype({position.x, 0.0f, position.z}, text, medium, 0xFFFFFFFF);
    prototype.textFlags = FontQuad::FLAG_CENTER;
    prototype.bShadow = 0;
    prototype.bRemoveWhenDone = 0;
    const TextLine block(*medium, text, WRAP_WIDTH, lineHeight);

    float width = MIN_WIDTH;
    float titleHeight = 0.0f;
    if (!title.empty()) {
        width = std::max(width, large->measureText(title, true, nullptr, 0).width);
        titleHeight = largeHeight + lineHeight;
    }
    width = std::max(width, text.empty() ? 0.0f : block.width);
    float height = (text.empty() ? 0.0f : block.height) + titleHeight;
    if (numButtons > 0) {
        height += lineHeight + 50.0f;
        width = std::max(width, MIN_WIDTH_WITH_BUTTONS);
    }
    width = std::max(width, height);
    panelWidth = width + MARGIN;
    panelHeight = height + MARGIN;

    float cursor = height / 2;
    if (!title.empty()) {
        auto* t = new FadingText({position.x, position.y + cursor, position.z}, title, large, 0xFFFFFFFF);
        t->textFlags = FontQuad::FLAG_CENTER;
        t->bShadow = 0;
        t->bRemoveWhenDone = 0;
        addChild(t);
        cursor -= largeHeight + lineHeight;
    }
    if (!text.empty()) {
        prototype.position.y = position.y + cursor;
        addChild(new MultiLineText(prototype, static_cast<int>(WRAP_WIDTH), static_cast<int>(lineHeight)));
        for (ChildIterator line(const_cast<TextLine*>(&block)); !line.done; line.step())
            cursor -= lineHeight;
    }
    if (numButtons > 0) {
        cursor -= lineHeight;
        buttonY = position.y + cursor - 25.0f;
    }
    return true;
}

int ContextMessageBox::buttonUnderPointer() const
{
    for (int i = 0; i < 2; ++i)
        if (hasButton(i) && std::fabs(pointer.x - buttonCentre[i].x) <= BUTTON_WIDTH / 2 &&
            std::fabs(pointer.y - buttonCentre[i].y) <= BUTTON_HEIGHT / 2)
            return i;
    return -1;
}

void ContextMessageBox::press(int button)
{
    if (answer)
        *answer = button;
    bFinished = 1;
}

void ContextMessageBox::onActivate(bool bFirst)
{
    if (!bFirst || !ovx || !ovx->pResourceManager)
        return;
    if (auto* pop = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"pop")))
        pop->playAtPitch(1.0f);
}

void ContextMessageBox::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (!in || numButtons == 0)
        return;
    if (in->isPressed(KEY_LEFT) && hasButton(0))
        selected = 0;
    if (in->isPressed(KEY_RIGHT) && hasButton(1))
        selected = 1;

    bool bClicked[2] = {false, false};
    if (in->isPressed(KEY_RETURN) || in->isPressed(KEY_NUMPAD_ENTER) || in->isPressed(KEY_SPACE))
        bClicked[selected] = true;
    if (in->anyPointerDown())
        if (int i = buttonUnderPointer(); i >= 0)
            bClicked[i] = true;
    // The second button is read last: when both report, its answer stays.
    for (int i = 0; i < 2; ++i)
        if (bClicked[i])
            press(i);
}

void ContextMessageBox::renderContents()
{
    // The screen below shows through; it is drawn, not ticked.
    if (Context* below = dynamic_cast<Context*>(prev))
        below->render();
    const float hw = panelWidth / 2, hh = panelHeight / 2;
    drawFilledRect(position.x - hw, position.y - hh, position.x + hw, position.y + hh, PANEL_COLOUR);
    drawRectOutline(position.x - hw, position.y - hh, position.x + hw, position.y + hh, FRAME_COLOUR);
    for (int i = 0; i < 2; ++i) {
        if (!hasButton(i))
            continue;
        const Vector3& c = buttonCentre[i];
        const float bw = BUTTON_WIDTH / 2, bh = BUTTON_HEIGHT / 2;
        drawFilledRect(c.x - bw, c.y - bh, c.x + bw, c.y + bh, i == selected ? SELECTED_COLOUR : BUTTON_COLOUR);
        drawRectOutline(c.x - bw, c.y - bh, c.x + bw, c.y + bh, FRAME_COLOUR);
        if (buttonFont)
            buttonFont->drawTextAt(c.x, c.y, c.z, 0xFFFFFFFF, FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_MIDDLE,
                                   buttonText(i));
    }
    Context::renderContents();
}
