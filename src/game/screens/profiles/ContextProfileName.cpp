/*
 * Collects a new profile's name. Each tick takes one UTF-16 unit: from an on-screen key clicked
 * during the menu tick, or else from the keyboard's typed character. It passes that unit to
 * type(), redraws the name centred with its caret, and enables OK once the trimmed name is not
 * empty. OK or Enter creates the profile, turns in-game help on and finishes the screen. layout()
 * can run again whenever the input mode changes; it replaces only the children, while typedName
 * and the stored pair half carry over.
 */
#include "game/screens/profiles/ContextProfileName.h"

#include "engine/core/Ovx.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileManager.h"
#include "game/app/TextIds.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/profiles/MenuSounds.h"
#include "game/screens/widgets/MenuItemCharKey.h"

#include <cmath>

namespace {

constexpr int ENTERYOURNAME = 467;
constexpr float FRAME_WIDTH = 640.0f;
constexpr float TOUCH_FRAME_HEIGHT = 400.0f;
constexpr float FRAME_HEIGHT = 256.0f;
constexpr float TOUCH_NAME_Y = 150.0f;
constexpr float NAME_Y = 50.0f;
constexpr float TOUCH_OK_Y = -150.0f;
constexpr float OK_Y = -80.0f;
constexpr float OK_WIDTH = 160.0f;
constexpr float KEY_WIDTH = 72.0f;
constexpr float KEY_STEP_X = 74.0f;
constexpr float KEY_STEP_Y = 50.0f;
constexpr int KEYS_PER_ROW = 7;
constexpr wchar_t CARET = L'_';
constexpr int ALIGN_LEFT = 0x2; // font flags: the text starts at the node, in either reading order
constexpr wchar_t LEFT_ARROW_GLYPH = 3;
constexpr float BACKSPACE_RATIO = 2.0f;
constexpr double CARET_BLINKS_PER_SECOND = 8.0; // half periods

// These two tests split surrogates into leading halves (D800 to DBFF) and trailing halves (DC00 to
// DFFF).
bool isHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Example: L"  Al " gives first 2 and last 3, so substr(2, 2) is "Al". An empty or all-blank text
// returns empty, which keeps OK disabled.
std::wstring trimName(const std::wstring& text)
{
    const wchar_t* blanks = L" \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

ContextProfileName::ContextProfileName(ProfileManager& profiles_, GameConfiguration& config_, bool escapeCloses)
    : profiles(profiles_), config(config_)
{
    bEscapeCloses = escapeCloses ? 1 : 0;
    bDeleteOnClose = 1;
    bKeyboardNavigation = false;
    playMenuSound(L"pop");
    layout();
}

void ContextProfileName::layout()
{
    // Old children and navigation entries are removed first and both item pointers are cleared, so
    // a rebuild never leaves them pointing at destroyed items; typedName is left untouched.
    deleteChildren();
    navigationList->deleteChildren();
    okButton = nullptr;
    nameDisplay = nullptr;

    const bool bTouch = ovx && ovx->pOvxInput && ovx->pOvxInput->inputMode == OvxInput::INPUT_TOUCH;
    addChild(new FramedLabel(Vector3(0.0f, 0.0f, 0.0f), true, languageText(ENTERYOURNAME), FRAME_WIDTH,
                             bTouch ? TOUCH_FRAME_HEIGHT : FRAME_HEIGHT));

    nameDisplay = new FadingText(Vector3(0.0f, bTouch ? TOUCH_NAME_Y : NAME_Y, 0.0f), L"", findFont(L"fontLarge"),
                                 0xFFFFFFFF);
    nameDisplay->bShadow = 0;
    // The text is kept rather than removed when done, so the name stays on screen for the dialog's
    // whole life.
    nameDisplay->bRemoveWhenDone = 0;
    addChild(nameDisplay);

    okButton = new MenuItemButton(Vector3(0.0f, bTouch ? TOUCH_OK_Y : OK_Y, 0.0f), languageText(text::OK), L"");
    okButton->setWidth(OK_WIDTH);
    addItem(okButton);

    if (!bTouch)
        return;
    // Keys register with the delegate menu when there is one, so that menu's navigation reaches
    // them.
    ContextMenu* navigator = delegate ? delegate : this;
    auto addKey = [&](float x, float y, wchar_t code, const std::wstring& caption) {
        auto* key = new MenuItemCharKey(Vector3(x, y, 0.0f), &pendingChar, code, caption, L"");
        key->setWidth(KEY_WIDTH);
        addChild(key);
        navigator->addNavigationItem(key);
    };
    // Seven keys to a row, in columns -3 to 3 times 74, on rows at y 50, 0, -50 and -100. Example:
    // n = 10 ('k') is column 3 and row 1, so x 0 and y 0. The last row holds v to z in columns 0
    // to 4.
    for (int n = 0; n < 26; ++n) {
        const float x = static_cast<float>(n % KEYS_PER_ROW - 3) * KEY_STEP_X;
        const float y = KEY_STEP_Y - KEY_STEP_Y * static_cast<float>(n / KEYS_PER_ROW);
        const wchar_t c = static_cast<wchar_t>(L'a' + n);
        addKey(x, y, c, std::wstring(1, c));
    }
    // Space and Backspace fill columns 5 and 6 of that last row, at x 148 and 222, y -100.
    const float lastRowY = KEY_STEP_Y - KEY_STEP_Y * 3.0f;
    addKey(2.0f * KEY_STEP_X, lastRowY, L' ', L" ");
    addKey(3.0f * KEY_STEP_X, lastRowY, BACKSPACE, std::wstring(1, LEFT_ARROW_GLYPH));
}

void ContextProfileName::onInputModeChange()
{
    // Touch input switches menu navigation to the pointer before the keys are rebuilt.
    if (ovx && ovx->pOvxInput && ovx->pOvxInput->inputMode == OvxInput::INPUT_TOUCH)
        setMenuNavigationMode(MODE_POINTER);
    layout();
}

bool ContextProfileName::type(wchar_t unit, bool& bEnter)
{
    // Enter is reported whatever else happens. It also fails the control-character test below, so
    // it is never added to the name.
    bEnter = unit == ENTER;
    if (unit == 0)
        return false;
    wchar_t c = unit;
    if (isHighSurrogate(c)) {
        // A half that never found its pair is dropped.
        pendingHighSurrogate = c;
        return false;
    }
    if (isLowSurrogate(c)) {
        // A trailing half with no leading half before it is ignored.
        if (!pendingHighSurrogate)
            return false;
        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = static_cast<wchar_t>(0x10000 + ((static_cast<uint32_t>(pendingHighSurrogate) - 0xD800) << 10) +
                                 (static_cast<uint32_t>(c) - 0xDC00));
    }
    // Any unit that is not a leading half clears the stored one, so a leading half followed by
    // anything else is lost.
    pendingHighSurrogate = 0;

    if (c == BACKSPACE) {
        if (typedName.empty())
            return false;
        // Backspace plays the pop at twice the frequency.
        playMenuSound(L"pop", BACKSPACE_RATIO);
        typedName.pop_back(); // a whole character: one wchar_t holds any
        return true;
    }
    // The name is full at 16 characters; units below 32, Enter among them, are refused.
    if (typedName.size() >= MAX_CHARACTERS || c < 32)
        return false;
    playMenuSound(L"pop");
    typedName.push_back(c);
    return true;
}

void ContextProfileName::tickContents(double time_, double dt_)
{
    // Cleared before the base tick, during which a clicked key writes it, so a key click counts
    // for one frame only.
    pendingChar = 0;
    ContextMenu::tickContents(time_, dt_);
    if (!okButton || !nameDisplay)
        return;

    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // A key clicked on screen this frame takes precedence over the keyboard.
    const wchar_t unit = pendingChar ? pendingChar : (in ? static_cast<wchar_t>(in->typedChar) : 0);
    bool bEnter = false;
    type(unit, bEnter);

    // Example: time 0.3 gives floor(2.4) = 2, which is even, so the caret shows; it toggles every
    // 1/8 second.
    const bool bCaret = static_cast<long long>(std::floor(time_ * CARET_BLINKS_PER_SECOND)) % 2 == 0;
    nameDisplay->textFlags = ALIGN_LEFT | FontQuad::FLAG_SYSTEM_FONT;
    if (FontQuad* font = nameDisplay->font) {
        // Measured with the caret, so the name stays put while it blinks.
        const float w = font->measureText(typedName + CARET, true, nullptr, nameDisplay->textFlags).width;
        nameDisplay->position.x = -w / 2;
        nameDisplay->update();
    }
    nameDisplay->text = bCaret ? typedName + CARET : typedName;

    // A name made only of blanks does not enable OK.
    okButton->bDisabled = trimName(typedName).empty();
    const bool bClicked = okButton->bClicked;
    // The click is consumed even while OK is disabled, so it cannot fire on a later frame.
    okButton->bClicked = false;
    if (!okButton->bDisabled && (bClicked || bEnter)) {
        // The name is stored untrimmed, blanks and all.
        profiles.createProfile(typedName);
        config.bInGameHelp = true;
        bFinished = 1;
    }
}

void ContextProfileName::renderContents()
{
    // Drawn over the screen beneath it.
    if (auto* below = dynamic_cast<Context*>(prev))
        below->render();
    ContextMenu::renderContents();
}
