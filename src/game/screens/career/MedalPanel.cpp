/*
 * Builds one panel of the medal strip as a Renderable. Its own skin is a nine-patch frame, and its
 * children are the medal copies and the text blocks. The children are all placed from `at`, the
 * same point given to the panel. render draws the frame and then draws the children only while the
 * panel is neither hidden nor invisible.
 */
#include "game/screens/career/MedalPanel.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MultiLineText.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Skin.h"
#include "game/app/GlobalFunctions.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/MedalStacking.h"

#include <cmath>

namespace {

constexpr uint32_t NEVER_WON_COLOUR = 0x40000000;
constexpr float COPY_SCALE = 0.75f;

} // namespace

MedalPanel::MedalPanel(const Vector3& at, int medalId_, int count_, const std::wstring& name,
                       const std::wstring& hint)
    : medalId(medalId_), count(count_)
{
    position = at;
    if (auto* frame = career::makePanelFrame(L"gui-game-panel:0", WIDTH, HEIGHT)) {
        // The frame is made for this panel alone and marked as owned. Without the sprite, update
        // still runs so the panel has a transform.
        bOwnsSkin = true;
        setQuad(frame);
    } else {
        update();
    }

    Skin* medal = career::findSkin(format(L"medals:%d", medalId));
    if (count <= 0) {
        auto* shape = new Renderable();
        shape->position = at;
        // The never-won medal is drawn once in this faint black.
        shape->color = NEVER_WON_COLOUR;
        shape->setQuad(medal);
        addChild(shape);
    } else {
        // Appended back to front: the full-size copy draws last.
        for (int j = medalstack::copiesOf(count) - 1; j >= 0; --j) {
            auto* copy = new Renderable();
            copy->color = medalstack::colour(j);
            copy->setQuad(medal);
            // Copy 1, for example, is 0.75 * 0.75 = 0.5625 of the sprite's size.
            const float s = medalstack::scale(j) * COPY_SCALE;
            // The offset uses the copy's radius as set from the sprite, before the scale below is
            // applied.
            copy->position = at + medalstack::offset(j) * (copy->radius * 0.25f);
            copy->setScale(Vector3(s, s, 1.0f));
            addChild(copy);
        }
    }
    if (count > 1) {
        const float h = medal ? medal->skinHeight : 0.0f;
        // For a 100-unit-high sprite, the count sits -0.5 * 100 * 0.75 = -37.5 below centre,
        // truncated to -37.
        const Vector3 below(at.x, at.y + std::trunc(-0.5f * h * COPY_SCALE), at.z);
        career::addTextBlock(*this, L"fontSmall", format(L"\x0c%d", count), below, 5, -1);
    }
    // The name sits 150 above the centre and the hint 150 below it, each with a spacing of -1,
    // meaning the font's height.
    career::addTextBlock(*this, L"fontMedium", name, Vector3(at.x, at.y + 150.0f, at.z), 5, -1);
    career::addTextBlock(*this, L"fontSmall", hint, Vector3(at.x, at.y - 150.0f, at.z), 0x24, -1);
}

void MedalPanel::render()
{
    Renderable::render();
    if (!bHidden && bVisible)
        OvxBase::render();
}
