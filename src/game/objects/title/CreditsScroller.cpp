/*
 * Implements a credits roll. addLine and addGlowLine stack text items downward from writeY into
 * the single content child. Each tickContents call moves every item by velocity times dt, fades it
 * by its height in the visible band, and marks it dead once it is 64 units above that band.
 * buildCreditsText fills the roll from the language's string table.
 */
#include "game/objects/title/CreditsScroller.h"

#include "engine/core/Ovx.h"
#include "engine/present/Camera.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/TextLine.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/EffectFonts.h"
#include "game/objects/effects/EffectMath.h"
#include "lang/Language.h"

#include <algorithm>

namespace {

constexpr float LINE_SPACING = 1.15f;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;

// The height of "X" sets the line pitch. With no font it is 0, so writeY does not move.
float lineHeight(FontQuad* font)
{
    return font ? static_cast<float>(font->measureText(L"X", false, nullptr, 0).height) : 0.0f;
}

std::wstring textOf(int id)
{
    // Empty text when no language is loaded, which addLine treats as an empty column.
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

} // namespace

// The first line goes 32 units above the lower edge of the logical screen, measured from y = 0.
CreditsScroller::CreditsScroller() : writeY(32.0f - static_cast<float>(LOGICAL_HEIGHT) / 2.0f)
{
    bDeleteOnClose = 1;
    content = new OvxBase();
    addChild(content);
    // The camera sits half a logical height below the origin and looks at the origin.
    camera->position = Vector3(0.0f, -static_cast<float>(LOGICAL_HEIGHT) / 2.0f, camera->position.z);
    camera->target = Vector3(0.0f, 0.0f, 0.0f);
}

void CreditsScroller::addTextItem(uint32_t colour, const std::wstring& leftIn, const std::wstring& rightIn,
                                  float depth)
{
    FontQuad* font = findEffectFont(L"fontMedium");
    FadingText* item = nullptr;
    // Both texts empty gives a blank item. Only left given puts left on its own. Both given give
    // two columns.
    if (leftIn.empty() && rightIn.empty()) {
        item = new FadingText(Vector3(0.0f, writeY, depth), L"", font, colour);
    } else if (rightIn.empty()) {
        item = new FadingText(Vector3(0.0f, writeY, depth), leftIn, font, colour);
        item->textFlags = 4;
    } else {
        std::wstring left = leftIn;
        std::wstring right = rightIn;
        // Swapped so that in a right-to-left language the columns still read from the centre
        // outward.
        if (TextLine::currentLanguageIsRightToLeft())
            std::swap(left, right);
        // w is the width of left plus three spaces. With the item at x = -w, those three spaces
        // end at x = 0 and the right column starts three spaces later.
        const float w = font ? font->measureText(left + L"   ", true, nullptr, 0).width : 0.0f;
        item = new FadingText(Vector3(-w, writeY, depth), left + L"      " + right, font, colour);
        item->textFlags = 0x12;
    }
    item->bShadow = 0;
    // content owns every item. tickContents casts each child to FadingText, so only FadingText
    // items may be added.
    content->addChild(item);
}

void CreditsScroller::addLine(const std::wstring& left, const std::wstring& right)
{
    // At high detail a grey copy is placed at depth 5, behind the white one at depth 0.
    if (effectHighDetail())
        addTextItem(GREY, left, right, 5.0f);
    addTextItem(WHITE, left, right, 0.0f);
    // Example: an "X" 20 units high moves writeY down 23 units.
    writeY -= LINE_SPACING * lineHeight(findEffectFont(L"fontMedium"));
}

void CreditsScroller::addGlowLine(const std::wstring& text)
{
    FontQuad* font = findEffectFont(L"fontLarge");
    const struct {
        uint32_t colour;
        float depth;
        uint8_t bShadow;
    } layers[] = {{LIGHT_GREY, 10.0f, 1}, {GREY, 5.0f, 1}, {WHITE, 0.0f, 0}};
    for (const auto& l : layers) {
        auto* item = new FadingText(Vector3(0.0f, writeY, l.depth), text, font, l.colour);
        item->bShadow = l.bShadow;
        content->addChild(item);
    }
    writeY -= LINE_SPACING * lineHeight(font);
}

float CreditsScroller::fadeFraction(float y, float bottom, float top)
{
    // Example: with top 300 and bottom -300, y 250 gives 50 / 128 ≈ 0.39, y -200 gives 68 / 128 ≈
    // 0.53, and y at or below -268 gives 0. At bottom + 160 the ramp reaches exactly 1.
    float f = 1.0f;
    if (y > top - 128.0f)
        f = (top - y) / 128.0f;
    else if (y < bottom + 160.0f)
        f = (y - (bottom + 32.0f)) / 128.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

void CreditsScroller::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    // The visible band reaches this far above and below the camera's target.
    const float reach = camera->fovFactor * -camera->position.z;
    const float top = camera->target.y + reach;
    const float bottom = camera->target.y - reach;
    const float step = static_cast<float>(dt_);
    for (BasicLink* l = content->firstChild; l; l = l->next) {
        auto* item = static_cast<FadingText*>(static_cast<OvxBase*>(l));
        // At the default velocity, items rise 20 units a second.
        item->position = item->position + velocity * step;
        item->update();
        const float y = item->position.y;
        const int alpha = static_cast<int>(255.0f * fadeFraction(y, bottom, top));
        item->color = withAlpha(item->color, static_cast<uint32_t>(alpha));
        // Hidden at zero alpha so fully faded items are not drawn.
        item->bHidden = alpha == 0;
        // Marked dead once they are more than 64 units past the top, so lines that have left the
        // view are dropped.
        if (y - 64.0f > top)
            item->bDead = true;
    }
}

// The table of texts: ids of the roll's lines.
namespace {
// String ids in the language table. The localisation slots are the LOCALISATION_SLOTS ids that
// start at CREDITS5B1.
constexpr int PLUMOVAR = 815;
constexpr int GYLDRENNECAPS = 816;
constexpr int COPYRIGHT = 817;
constexpr int CREDITS1A1 = 819;
constexpr int CREDITS1A2 = 820;
constexpr int CREDITS1A3 = 821;
constexpr int CREDITS1B = 822;
constexpr int CREDITS2A = 823;
constexpr int CREDITS2B1 = 824;
constexpr int CREDITS3A = 826;
constexpr int CREDITS3B = 827;
constexpr int CREDITS4A = 828;
constexpr int CREDITS4B = 829;
constexpr int CREDITS5A = 830;
constexpr int CREDITS5B1 = 831;
constexpr int LOCALISATION_SLOTS = 20;
constexpr int CREDITS10A = 853;
constexpr int CREDITS10B00 = 854;
constexpr int CREDITS10B01 = 855;
constexpr int CREDITS10B131 = 985;
} // namespace

void buildCreditsText(CreditsScroller& s)
{
    s.addGlowLine(textOf(PLUMOVAR));
    s.addLine(textOf(GYLDRENNECAPS), L"");
    s.addLine(L"", L"");
    s.addLine(textOf(COPYRIGHT), L"");
    s.addLine(L"", L"");
    // A one-space right column ends these roles at the centre like the next.
    s.addLine(textOf(CREDITS1A1), L" ");
    s.addLine(textOf(CREDITS1A2), L" ");
    s.addLine(textOf(CREDITS1A3), textOf(CREDITS1B));
    s.addLine(textOf(CREDITS2A), textOf(CREDITS2B1));
    s.addLine(textOf(CREDITS3A), textOf(CREDITS3B));
    s.addLine(textOf(CREDITS4A), textOf(CREDITS4B));
    // Slots whose text is empty or "--" are skipped. The CREDITS5A label is given only with slot
    // 0.
    for (int i = 0; i < LOCALISATION_SLOTS; ++i) {
        const std::wstring name = textOf(CREDITS5B1 + i);
        if (name.empty() || name == L"--")
            continue;
        s.addLine(i == 0 ? textOf(CREDITS5A) : std::wstring(), name);
    }
    s.addLine(textOf(CREDITS10A), textOf(CREDITS10B00));
    // Covers ids 855 to 985 inclusive, 131 lines, each in the right column only.
    for (int id = CREDITS10B01; id <= CREDITS10B131; ++id)
        s.addLine(L"", textOf(id));
}
