/*
 * Builds and animates one medal of the board. The constructor scales the board's y by Y_FACTOR and
 * takes the medal sprite for bounds. It then adds either one child copy or up to three stacked
 * copies laid out by medalstack. update passes the icon's world matrix to each copy, so scaling
 * the icon scales the whole stack. Each tick fades an unwon medal's copy and moves hover toward 1
 * or 0 by whether the screen's pointer is inside the icon; the scale and the caption follow hover.
 */
#include "game/screens/career/MedalIcon.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ContextMenu.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/MedalStacking.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MEDAL_NAME = 785;
constexpr int MEDAL_HINT = 800;
constexpr uint32_t HINT_COLOUR = 0xFFA0A0A0;
constexpr int CAPTION_FLAGS = 0x24;
constexpr int COUNT_FLAGS = 0x14;

} // namespace

MedalIcon::MedalIcon(int medalId_, const Vector3& position_, int count_) : medalId(medalId_), count(count_)
{
    // For example, a board y of -100 becomes -80.
    position = Vector3(position_.x, Y_FACTOR * position_.y, position_.z);
    collisionSensitivity = 0.5f;
    bHasInvXform = true;
    Skin* skin = career::findSkin(format(L"medals:%d", medalId));
    setQuad(skin);
    name = languageText(MEDAL_NAME + medalId);
    hint = languageText(MEDAL_HINT + medalId);

    // With a count of 0 or less there is a single plain copy; tick later finds it as the first
    // child and fades it.
    if (count <= 0) {
        auto* copy = new Renderable();
        copy->setQuad(skin);
        addChild(copy);
    } else {
        // Inserted at the front: the children draw as copy 2, 1, 0.
        const float unit = radius * 0.25f;
        for (int i = 0; i < medalstack::copiesOf(count); ++i) {
            auto* copy = new Renderable();
            copy->position = medalstack::offset(i) * unit;
            copy->scale = Vector3(medalstack::scale(i), medalstack::scale(i), 1.0f);
            copy->color = medalstack::colour(i);
            copy->setQuad(skin);
            // Each later copy is inserted before the earlier ones, so copy 0, the full-size one,
            // draws last and in front.
            addChildFirst(copy);
        }
    }
    // Running update after the copies exist hands them the world matrix immediately.
    update();
    // Until this point, getNavigationPoint answers with the end marker.
    navigable = true;
}

void MedalIcon::update()
{
    Renderable::update();
    for (ChildIterator it(this); !it.done; it.step())
        if (auto* copy = dynamic_cast<Renderable*>(it.current))
            copy->setPostMatrix(worldMatrix);
}

void MedalIcon::tick(double time_, double dt_)
{
    OvxBase::tick(time_, dt_);
    if (count <= 0) {
        // f runs from 0 to 1 over FADE_TIME of the icon's time. At f = 0.5, alpha is 191 and grey
        // 127; at f = 1 they are 128 and 0, a half-transparent black.
        const double f = std::clamp(time_ / FADE_TIME, 0.0, 1.0);
        if (auto* copy = dynamic_cast<Renderable*>(static_cast<OvxBase*>(firstChild))) {
            const auto alpha = static_cast<uint32_t>(255.0 - 127.0 * f);
            const auto grey = static_cast<uint32_t>(255.0 - 255.0 * f);
            copy->color = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    const Context* screen = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    const bool bUnder = screen && isPointInsideCollisionBounds(screen->pointer);
    // At 4 per second, hover crosses from 0 to 1 in a quarter second, clamped to 0..1.
    hover = std::clamp(hover + (bUnder ? HOVER_RATE : -HOVER_RATE) * dt_, 0.0, 1.0);
    const double rest = 1.0 - hover;
    // The scale is 0.75 + 0.25 * (1 - (1 - hover)^2): 0.75 at rest, 1.0 at full, and 0.9375 at
    // hover 0.5, so growth slows near the end.
    setScaleUniform(static_cast<float>((1.0 - rest * rest) * 0.25 + REST_SCALE));
}

std::wstring MedalIcon::countText() const
{
    return count > 1 ? format(L"\x0c %d", count) : L"";
}

void MedalIcon::render()
{
    // The icon's own skin is never drawn: only the copies.
    OvxBase::render();
    // The caption is drawn at fixed y values 30 and 10 above -LOGICAL_HEIGHT / 2, whatever the
    // icon's own place.
    if (showsCaption()) {
        if (FontQuad* medium = findFont(L"fontMedium"))
            medium->drawTextAt(0.0f, 30.0f - LOGICAL_HEIGHT / 2.0f, 0.0f, 0xFFFFFFFF, CAPTION_FLAGS, name);
        if (FontQuad* small = findFont(L"fontSmall"))
            small->drawTextAt(0.0f, 10.0f - LOGICAL_HEIGHT / 2.0f, 0.0f, HINT_COLOUR, CAPTION_FLAGS, hint);
    }
    // The count is drawn 0.8 radius below the icon's position, truncated to whole units.
    if (count > 1)
        if (FontQuad* medium = findFont(L"fontMedium"))
            medium->drawTextAt(std::trunc(position.x), std::trunc(position.y - 0.8f * radius), 0.0f, 0xFFFFFFFF,
                               COUNT_FLAGS, countText());
}

void MedalIcon::getNavigationPoint(Vector3& out, int i)
{
    // Only point 0 exists; any other index, or an icon not yet navigable, yields the end marker.
    if (i != 0 || !navigable) {
        out = endMarker();
        return;
    }
    const Context* screen = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    // The position is converted to the screen's pointer space, so keyboard focus puts the pointer
    // on the icon; without a screen the raw position is used.
    out = screen ? ContextMenu::worldToPointer(*screen, position) : position;
}
