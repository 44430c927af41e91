/*
 * Builds the language screen. For each language the settled mask offers, it looks up the
 * language's ISO code, maps it to a flag of the sheet with flagOf, and adds a LanguageFlag item.
 * The flags are then laid out in a grid centred on the origin, and the pointer is moved away from
 * them. Only a flag's own press ends the screen.
 */
#include "game/screens/language/ContextLanguageSelect.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxInput.h"
#include "game/app/Loader.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/language/LanguageFlag.h"
#include "lang/Language.h"
#include "lang/LanguageChoice.h"
#include "platform/System.h"

const wchar_t* const ContextLanguageSelect::FLAG_ISO_CODES[NUM_FLAGS] = {
    L"en", L"fr", L"de", L"it", L"es", L"ru", L"he", L"el", L"pl", L"ro", L"pt", L"ja", L"ko"};

namespace {

// Where the pointer starts, away from the flags: fractions of the logical
// screen from its centre.
constexpr float POINTER_START_X = 0.4f;
constexpr float POINTER_START_Y = -0.4f;

} // namespace

int ContextLanguageSelect::flagOf(const std::wstring& isoCode)
{
    // The last match is kept; the listed codes are distinct, so it is the only one. An empty or
    // unknown code gives -1.
    int found = -1;
    for (int i = 0; i < NUM_FLAGS; ++i)
        if (isoCode == FLAG_ISO_CODES[i])
            found = i;
    return found;
}

int ContextLanguageSelect::autodetectLanguage()
{
    return Loader::autodetectLanguage(platform::userLanguageCode(), ovx ? ovx->languageMask : std::wstring());
}

ContextLanguageSelect::ContextLanguageSelect()
{
    bDeleteOnClose = 1;
    bEscapeCloses = 0;
    bHideFrameRate = 1;
    backgroundColor = BACKGROUND;

    const std::wstring mask = ovx ? settleLanguageMask(ovx->languageMask) : std::wstring();
    for (int k = 0; k < Language::LANGUAGE_MAX; ++k) {
        if (!isLanguageOffered(mask, k))
            continue;
        const std::wstring code =
            ovx && ovx->pLanguage ? ovx->pLanguage->getString(k, Language::LANGUAGEISOCODE) : std::wstring();
        const int flag = flagOf(code);
        if (flag < 0)
            OVX_FAIL(format(L"Could not find flag for ISO code '%s'", code.c_str()));
        auto* f = new LanguageFlag(k, flag);
        flags.push_back(f);
        addItem(f);
    }

    // Integer arithmetic: halving truncates toward zero.
    const int n = static_cast<int>(flags.size());
    // For 13 flags this gives 13 * 100 / 400 + 1 = 4 columns and 13 / 4 + 1 = 4 rows; with no
    // flags it gives 1 column and 0 rows, and nothing is placed.
    const int columns = n * CELL / 400 + 1;
    const int rows = n / columns + (n % columns ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        // The grid is centred on the origin, with rows going down. With 4 columns and 4 rows, flag
        // 0 sits at (-150, 150), flag 3 at (150, 150) and flag 12 at (-150, -150).
        const int x = (i % columns) * CELL - (columns * CELL - CELL) / 2;
        const int y = (rows * CELL - CELL) / 2 - (i / columns) * CELL;
        LanguageFlag* f = flags[static_cast<size_t>(i)];
        f->position = Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
        f->update();
        f->highlight->position = f->position;
        f->highlight->update();
    }

    // Through the input service: a pointer written past it would follow the
    // mouse's absolute position back at the next poll.
    if (OvxInput* in = ovx ? ovx->pOvxInput : nullptr) {
        // The start point is 0.4 of the logical width right of the centre and 0.4 of its height
        // below it, converted to pointer coordinates.
        const Vector3 p = worldToPointer(*this, Vector3(POINTER_START_X * static_cast<float>(LOGICAL_WIDTH),
                                                        POINTER_START_Y * static_cast<float>(LOGICAL_HEIGHT), 0.0f));
        in->setPointerPosition(p.x, p.y, p.z);
    }
}
