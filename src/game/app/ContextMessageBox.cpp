/*
 * Builds a modal box screen with an optional title, wrapped text and up to two buttons. The caller
 * sets the texts and the answer slot, then calls layout once, then pushes the box. layout sizes a
 * framed panel around the contents, which are centred on position. tickContents turns a button
 * click into an answer index (0 or 1) and finishes the screen. renderContents first draws the
 * screen directly below, so the box appears over it. The box deletes itself on close.
 */
#include "game/app/ContextMessageBox.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Sound.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/TextIds.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemButton.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A text of the box: never fades, no drop shadow.
FadingText* makeText(const Vector3& at, const std::wstring& s, FontQuad* font, uint32_t colour, int flags)
{
    auto* t = new FadingText(at, s, font, colour);
    t->textFlags = flags;
    t->bShadow = 0;
    t->bRemoveWhenDone = 0;
    return t;
}

} // namespace

// A box given only text still gets a single button, so it can always be dismissed.
ContextMessageBox::ContextMessageBox() : button1Text(languageText(text::OK))
{
    bDeleteOnClose = 1;
}

void ContextMessageBox::layout()
{
    // Clears any answer left in the slot by an earlier box.
    if (answer)
        *answer = -1;
    FontQuad* large = findFont(L"fontLarge");
    FontQuad* medium = findFont(L"fontMedium");
    // The line pitch is 1.25 font heights, truncated: a font height of 20 gives 25. Without the
    // medium font, the pitch is 0 and no text block is made.
    const float lineHeight = medium ? std::trunc(static_cast<float>(medium->fontHeightRaw) * 1.25f) : 0.0f;
    const float largeHeight = large ? static_cast<float>(large->fontHeightRaw) : 0.0f;

    std::unique_ptr<TextLine> block;
    if (medium && !text.empty())
        block = std::make_unique<TextLine>(*medium, text, WRAP_WIDTH, lineHeight);

    float width = MIN_WIDTH;
    float titleHeight = 0.0f;
    if (!title.empty() && large) {
        width = std::max(width, large->measureText(title, true, nullptr, 0).width);
        titleHeight = largeHeight + lineHeight;
    }
    width = std::max(width, block ? block->width : 0.0f);
    // With a text block 50 high, no title, lineHeight 25 and any buttons, the height is 50 + 25 +
    // 50 = 125.
    float height = (block ? block->height : 0.0f) + titleHeight;
    const int buttons = (button1Text.empty() ? 0 : 1) + (button2Text.empty() ? 0 : 1);
    if (buttons > 0) {
        height += lineHeight + 50.0f;
        width = std::max(width, MIN_WIDTH_WITH_BUTTONS);
    }
    // With no button or one button, any fire key or pointer press closes the box. With two
    // buttons, a choice is required.
    if (buttons <= 1)
        bAnyKeyCloses = 1;
    width = std::max(width, height); // never taller than wide
    panelWidth = width + MARGIN;
    panelHeight = height + MARGIN;
    panel = new FramedLabel(position, true, L"", panelWidth, panelHeight);
    addChild(panel);

    // y grows upward; the cursor walks down from the top of the contents.
    float cursor = height / 2;
    if (!title.empty() && large) {
        addChild(makeText(Vector3(position.x, position.y + cursor, position.z), title, large, TEXT_COLOUR,
                          FontQuad::FLAG_CENTER));
        cursor -= largeHeight + lineHeight;
    }
    if (block) {
        for (ChildIterator line(block.get()); !line.done; line.step()) {
            auto* l = static_cast<TextLine*>(line.current);
            // Each line starts half its width to the left, so it is centred. Its segments follow
            // left to right at whole-unit offsets.
            float offset = std::trunc(-l->width / 2);
            for (ChildIterator run(l); !run.done; run.step()) {
                auto* seg = static_cast<TextLineSegment*>(run.current);
                // A segment colour of 1 is replaced with the box's text colour.
                const uint32_t colour = seg->color == 1 ? TEXT_COLOUR : seg->color;
                addChild(makeText(Vector3(position.x + offset, position.y + cursor, position.z), seg->text, medium,
                                  colour, 0));
                offset = std::trunc(offset + seg->width);
            }
            cursor -= lineHeight;
        }
    }
    if (buttons > 0) {
        // Leaves a line's gap before the buttons. The 25-unit drop places their centres inside the
        // 50 units added for the button row.
        cursor -= lineHeight;
        const float y = position.y + cursor - 25.0f;
        // A lone second button keeps its place on the right.
        if (!button1Text.empty()) {
            button1 = new MenuItemButton(
                Vector3(position.x + (buttons == 1 ? 0.0f : -BUTTON_OFFSET), y, position.z), button1Text, L"");
            button1->setWidth(BUTTON_WIDTH);
            addItem(button1);
        }
        if (!button2Text.empty()) {
            button2 = new MenuItemButton(Vector3(position.x + BUTTON_OFFSET, y, position.z), button2Text, L"");
            button2->setWidth(BUTTON_WIDTH);
            addItem(button2);
        }
    }
}

void ContextMessageBox::onActivate(bool bFirst)
{
    ContextMenu::onActivate(bFirst);
    if (!bFirst || !ovx || !ovx->pResourceManager)
        return;
    // Plays only on the first activation, and only when a resource named "pop" exists and is a
    // Sound.
    if (auto* pop = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"pop")))
        pop->playAtPitch(1.0f);
}

void ContextMessageBox::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    // The second button is read last: when both report, its answer stays.
    MenuItemButton* buttons[2] = {button1, button2};
    for (int i = 0; i < 2; ++i) {
        // Clearing the flag counts a click once. bFinished makes the manager pop the box on its
        // next tick.
        if (buttons[i] && buttons[i]->bClicked) {
            buttons[i]->bClicked = false;
            if (answer)
                *answer = i;
            bFinished = 1;
        }
    }
}

void ContextMessageBox::renderContents()
{
    // The manager draws only the top screen, so the box draws the screen directly below it, and
    // that screen only.
    if (auto* below = dynamic_cast<Context*>(prev))
        below->render();
    ContextMenu::renderContents();
}
