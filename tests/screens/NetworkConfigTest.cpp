// The network set-up's last screens on the real screen stack: the country
// list and its order, the connection that sets the players, the country item
// (arrows, keys, typed letters, a stored index past the list), the location
// map and Finish, and the way there from the speed test.
#include "AppStartFixture.h"

#include "engine/core/Ovx.h"
#include "engine/present/FadingText.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Skin.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MessageViewer.h"
#include "game/app/menu/WorldMap.h"
#include "game/screens/network/ContextCountrySelect.h"
#include "game/screens/network/ContextNetworkConfig.h"
#include "game/screens/network/ContextNetworkTest.h"
#include "game/screens/network/CountryTable.h"
#include "game/screens/network/MenuItemCountry.h"
#include "game/screens/widgets/MenuItemSelector.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

// Returns the two-letter code of the row that countryAtPosition gives for a list position. The
// table test shows that a position outside 0..NUMCOUNTRIES-1 comes back as row 0, "--".
std::wstring codeAt(int32_t position)
{
    return countryAtPosition(position).code;
}

// Searches every position in order and returns the first one whose code matches, or -1 if the
// table has no such code.
int32_t positionOf(const std::wstring& code)
{
    for (int32_t p = 0; p < NUMCOUNTRIES; ++p)
        if (codeAt(p) == code)
            return p;
    return -1;
}

// For each table row i, this checks four things: the code has two characters, the text key at
// COUNTRY_TEXT_BASE + i is "COUNTRY" followed by that code ("COUNTRYNONE" for row 0), the latitude
// is within ±90 and the longitude is within ±180.
TEST(CountryTableTest, RowsMatchTheirTextsAndTheListIsSortedByCode)
{
    std::set<std::wstring> codes;
    for (int i = 0; i < NUMCOUNTRIES; ++i) {
        const CountryEntry& e = countryTable[i];
        SCOPED_TRACE(i);
        const std::wstring code = e.code;
        ASSERT_EQ(code.size(), 2u);
        codes.insert(code);
        const char* key = Language::getKey(COUNTRY_TEXT_BASE + i);
        ASSERT_NE(key, nullptr);
        // The string constructor narrows the wide characters one by one, so L"GB" gives the key
        // "COUNTRYGB".
        const std::string expected = i == 0 ? "COUNTRYNONE" : "COUNTRY" + std::string(code.begin(), code.end());
        EXPECT_EQ(key, expected);
        EXPECT_TRUE(e.latitude >= -90.0f && e.latitude <= 90.0f);
        EXPECT_TRUE(e.longitude >= -180.0f && e.longitude <= 180.0f);
    }
    // A repeated code would collapse in the set, which would leave fewer entries than
    // NUMCOUNTRIES.
    EXPECT_EQ(codes.size(), static_cast<size_t>(NUMCOUNTRIES));

    EXPECT_EQ(codeAt(0), L"--");
    EXPECT_EQ(countryTextId(0), 202);
    // The order check starts at position 2, so "--" at position 0 is left out. From "AD" on, each
    // code must be strictly greater than the one before it.
    for (int32_t p = 2; p < NUMCOUNTRIES; ++p)
        EXPECT_LT(codeAt(p - 1), codeAt(p)) << p;
    EXPECT_EQ(codeAt(1), L"AD");
    EXPECT_EQ(codeAt(NUMCOUNTRIES - 1), L"ZW");
    // Outside the list: row 0.
    EXPECT_EQ(codeAt(-1), L"--");
    EXPECT_EQ(codeAt(NUMCOUNTRIES), L"--");
}

// countryDirection turns latitude b and longitude l into (cos b·sin l, sin b, −cos b·cos l). For
// example, "--" at 0,0 gives (0, 0, −1), the point the later tests treat as no location.
TEST(CountryTableTest, APointBecomesAUnitDirection)
{
    struct Case {
        const wchar_t* code;
        float latitude, longitude;
    };
    const Case cases[] = {
        {L"--", 0.0f, 0.0f},       {L"AF", 34.46f, 69.18f}, {L"AQ", -80.0f, 0.0f}, {L"GB", 51.6f, 0.08f},
        {L"US", 40.51f, -76.96f}, {L"JP", 36.0f, 138.0f},  {L"AU", -34.75f, 149.13f},
    };
    // Degrees are multiplied by this to give radians, matching the angles the direction formula
    // uses.
    const float degree = 3.14159265358979f / 180.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code, c.code + 2));
        const int32_t p = positionOf(c.code);
        ASSERT_GE(p, 0);
        const CountryEntry& e = countryAtPosition(p);
        // Exact float equality holds because the table and the cases write the same literals.
        EXPECT_EQ(e.latitude, c.latitude);
        EXPECT_EQ(e.longitude, c.longitude);
        const Vector3 d = countryDirection(e);
        const float b = c.latitude * degree, l = c.longitude * degree;
        EXPECT_NEAR(d.x, std::cos(b) * std::sin(l), 1e-6f);
        EXPECT_NEAR(d.y, std::sin(b), 1e-6f);
        EXPECT_NEAR(d.z, -std::cos(b) * std::cos(l), 1e-6f);
    }
}

// Every test starts with the application at its main menu. The helpers below drive it one frame at
// a time through the fixture's run.
struct NetworkConfigTest : AppStartFixture {
    void SetUp() override
    {
        AppStartFixture::SetUp();
        ASSERT_NE(reachMainMenu(), nullptr);
    }
    GameConfiguration& config() { return app->config; }
    // Pushes the screen, then runs two frames before handing back the same pointer, so the test
    // looks at a screen that has already been updated.
    template <class T> T* push(T* screen)
    {
        app->contextManager->pushContext(screen);
        run(*app);
        run(*app);
        return screen;
    }
    // Sends the key, then runs two more frames so its effect has reached the screen before the
    // test checks it.
    void key(int code)
    {
        runKey(*app, code);
        run(*app);
        run(*app);
    }
    // The typed character is present for exactly one frame and is then cleared for the next one,
    // so a single letter acts only once.
    void typeChar(wchar_t c)
    {
        input->typedChar = static_cast<uint16_t>(c);
        run(*app);
        input->typedChar = 0;
        run(*app);
    }
    // Converts the tests' centred coordinates (x to the right, y up) into pointer pixels by adding
    // 400 to x and taking y from 240. For example, (0, 150) becomes pixel (400, 90).
    void pointAt(float x, float y)
    {
        input->onMouseMove(static_cast<int>(x + 400), static_cast<int>(240 - y));
        run(*app);
        run(*app);
    }
    // Reads the first two bytes of the stored country code as a narrow string, such as "AD".
    std::string storedCode() const
    {
        return std::string(reinterpret_cast<const char*>(app->config.countryCode), 2);
    }
    Vector3 location() const
    {
        const float* d = app->config.locationDirection;
        return Vector3(d[0], d[1], d[2]);
    }
    // Walks the context manager's list of child links and counts those that dynamic_cast to T.
    // This shows whether screens of that type are still on the stack.
    template <class T> int countOf() const
    {
        int n = 0;
        for (BasicLink* l = app->contextManager->firstChild; l; l = l->next)
            n += dynamic_cast<T*>(static_cast<OvxBase*>(l)) ? 1 : 0;
        return n;
    }
    // Where the item's arrow points stand on the screen.
    static Vector3 arrowPoint(MenuItemSpinner* item, bool bRight)
    {
        // Each arrow sits one arrowOffset to the left or right of the item's centre, at the same
        // height.
        const float w = item->arrowOffset();
        return item->position + Vector3(bRight ? w : -w, 0.0f, 0.0f);
    }
};

// Checks the layout, the bound config fields and the captions of a freshly pushed screen,
// including the default labels "Cable/ADSL" and "-- (not specified)".
TEST_F(NetworkConfigTest, TheScreenHoldsItsItemsWhereTheyBelong)
{
    auto* s = push(new ContextNetworkConfig());
    EXPECT_EQ(s->title->text, L"Network Configuration");
    EXPECT_EQ(s->connectionItem->position, Vector3(0, 100, 0));
    EXPECT_EQ(s->connectionItem->value, &config().connectionType);
    EXPECT_EQ(s->connectionItem->currentLabel(), L"Cable/ADSL");
    EXPECT_EQ(s->connectionItem->caption, L"Internet connection");
    EXPECT_EQ(s->playersItem->position, Vector3(0, 50, 0));
    EXPECT_EQ(s->playersItem->value, &config().maxPlayers);
    EXPECT_EQ(s->playersItem->caption, L"Max Players");
    EXPECT_EQ(s->countryItem->position, Vector3(128, -50, 0));
    EXPECT_EQ(s->countryItem->frameWidth(), 512.0f);
    EXPECT_EQ(s->countryItem->caption, L"Your country");
    EXPECT_EQ(s->countryItem->helpText, L"Tip: Press a letter key to jump directly to a country");
    EXPECT_EQ(s->countryItem->currentLabel(), L"-- (not specified)");
    EXPECT_EQ(s->cancelItem->position, Vector3(-305, -200, 0));
    EXPECT_EQ(s->cancelItem->caption, languageText(453));
    EXPECT_EQ(s->nextItem->position, Vector3(305, -200, 0));
    EXPECT_EQ(s->nextItem->caption, languageText(452));
}

// The connection type decides both the player count and the players item's maximum: 0 gives 2, 1
// gives 3, and 2 and 3 each give 4.
TEST_F(NetworkConfigTest, TheConnectionSetsThePlayersAndTheirMaximum)
{
    struct Case {
        int32_t connection;
        int32_t players;
    };
    const Case cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        config().connectionType = c.connection;
        // Presets the opposite value (4 when 2 or 3 is expected, 2 when 4 is expected), so a
        // screen that left maxPlayers untouched would fail.
        config().maxPlayers = c.players == 4 ? 2 : 4; // opening the screen resets it
        auto* s = push(new ContextNetworkConfig());
        EXPECT_EQ(config().maxPlayers, c.players);
        EXPECT_EQ(s->playersItem->maxValue, c.players);
        // Marks the screen finished and runs a frame before the next case pushes a new one.
        s->bFinished = 1;
        run(*app);
    }
}

// Starts from connection type 2. Two left steps bring it to 0 and cap the players at 2, with no
// right arrow. Three right steps bring it to 3, which lifts both the value and the maximum to 4.
TEST_F(NetworkConfigTest, DialUpLeavesNoRoomToRiseAndT1RaisesBothToFour)
{
    auto* s = push(new ContextNetworkConfig());
    ASSERT_EQ(config().connectionType, 2);
    // Two clicks on the left arrow: Cable/ADSL, ISDN, Dial-up.
    const Vector3 left = arrowPoint(s->connectionItem, false);
    // The first left step, to ISDN, already lowers the players to 3.
    clickAt(left.x, left.y);
    EXPECT_EQ(config().connectionType, 1);
    EXPECT_EQ(config().maxPlayers, 3);
    clickAt(left.x, left.y);
    EXPECT_EQ(config().connectionType, 0);
    EXPECT_EQ(config().maxPlayers, 2);
    EXPECT_FALSE(s->playersItem->rightArrowShown());
    const Vector3 up = arrowPoint(s->playersItem, true);
    // A click where the hidden right arrow would be leaves the player count at 2.
    clickAt(up.x, up.y);
    EXPECT_EQ(config().maxPlayers, 2);

    const Vector3 right = arrowPoint(s->connectionItem, true);
    // Three right steps take the connection from 0 through 1 and 2 to 3.
    for (int i = 0; i < 3; ++i)
        clickAt(right.x, right.y);
    EXPECT_EQ(config().connectionType, 3);
    EXPECT_EQ(config().maxPlayers, 4);
    EXPECT_EQ(s->playersItem->maxValue, 4);
}

// With the pointer on the country item, a lowercase letter jumps to the next code after the
// current one that starts with that letter, wrapping around the list. Uppercase letters, and
// letters no code starts with, leave the choice where it is.
TEST_F(NetworkConfigTest, ATypedLetterJumpsToTheNextCodeAndStoresTheChoice)
{
    struct Case {
        const wchar_t* from;
        wchar_t typed;
        const wchar_t* to;
    };
    const Case cases[] = {
        {L"FI", L'f', L"FJ"}, // the next code beginning with F
        {L"FX", L'f', L"FI"}, // wraps past the end and "--"
        {L"ZW", L'a', L"AD"},
        {L"FI", L'F', L"FI"}, // upper case matches nothing
        {L"FI", L'x', L"FI"}, // no code begins with X
        {L"GB", L'-', L"--"},
        {L"--", L'u', L"UA"},
    };
    auto* s = push(new ContextNetworkConfig());
    // Letters act only while the pointer rests on the country item; the last check in this test
    // relies on that.
    pointAt(s->countryItem->position.x, s->countryItem->position.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.from) + L" " + c.typed);
        config().countryIndex = positionOf(c.from);
        std::memcpy(config().countryCode, "??", 2);
        config().locationDirection[0] = 1.0f;
        typeChar(c.typed);
        EXPECT_EQ(codeAt(config().countryIndex), c.to);
        // A letter always counts as a click: the code and the point are written.
        const std::wstring to = c.to;
        EXPECT_EQ(storedCode(), std::string(to.begin(), to.end()));
        const Vector3 d = countryDirection(countryAtPosition(config().countryIndex));
        EXPECT_EQ(location(), d);
    }
    // The pointer elsewhere: letters go nowhere.
    config().countryIndex = positionOf(L"FI");
    // This point lies above the connection item, so it is on no country item.
    pointAt(0, 150);
    typeChar(L'f');
    EXPECT_EQ(codeAt(config().countryIndex), L"FI");
}

// Each arrow click moves the index by one and rewrites the stored code and direction, just as a
// letter does.
TEST_F(NetworkConfigTest, TheArrowsStepTheCountryByPointerAndByKeys)
{
    auto* s = push(new ContextNetworkConfig());
    const Vector3 right = arrowPoint(s->countryItem, true);
    clickAt(right.x, right.y);
    EXPECT_EQ(config().countryIndex, 1);
    EXPECT_EQ(storedCode(), "AD");
    EXPECT_EQ(s->countryItem->currentLabel(), L"AD (Andorra)");
    // Andorra's point has a −z component between 0.5 and 0.9999, which shows it is neither the
    // no-location point nor left unset.
    EXPECT_GT(-location().z, 0.5f);
    EXPECT_LT(-location().z, 0.9999f);

    const Vector3 left = arrowPoint(s->countryItem, false);
    clickAt(left.x, left.y);
    EXPECT_EQ(config().countryIndex, 0);
    EXPECT_EQ(storedCode(), "--");
    EXPECT_EQ(location(), Vector3(0, 0, -1));
    // Index 0 is the lowest position, so the left arrow stops there.
    clickAt(left.x, left.y); // nothing below "not specified"
    EXPECT_EQ(config().countryIndex, 0);

    // Keys: from the players row, Down lands on the country item's left
    // arrow, and Return presses it.
    config().countryIndex = positionOf(L"GB");
    pointAt(s->playersItem->position.x, s->playersItem->position.y);
    key(ContextMenu::KEY_DOWN);
    EXPECT_NEAR(s->pointer.x, left.x, 1.0f);
    EXPECT_NEAR(s->pointer.y, left.y, 1.0f);
    key(ContextMenu::KEY_RETURN);
    // GA is the code just before GB in the sorted table, so one left press gives it.
    EXPECT_EQ(codeAt(config().countryIndex), L"GA");
    EXPECT_EQ(storedCode(), "GA");
}

// A stored index up to 240 is shown as it is. Anything larger, up to the int32 maximum, is set to
// 0 when the screen opens, and the label is never empty.
TEST_F(NetworkConfigTest, AStoredCountryPastTheListIsNotSpecified)
{
    struct Case {
        int32_t stored;
        int32_t shown;
    };
    const Case cases[] = {{0, 0}, {240, 240}, {241, 0}, {5000, 0}, {std::numeric_limits<int32_t>::max(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // As the record comes from the file: the loader's check keeps it.
        std::vector<uint8_t> bytes = config().toBytes();
        // Overwrites the four record bytes that fromBytes reads into countryIndex, as the
        // ASSERT_EQ below confirms.
        std::memcpy(bytes.data() + 3168, &c.stored, 4);
        config().fromBytes(bytes.data());
        config().validate();
        ASSERT_EQ(config().countryIndex, c.stored);
        auto* s = push(new ContextNetworkConfig());
        EXPECT_EQ(config().countryIndex, c.shown);
        EXPECT_FALSE(s->countryItem->currentLabel().empty());
        s->bFinished = 1;
        run(*app);
    }
}

// Passing reports 30 frames per second. The loop runs up to 80 frames of 0.05 s each until
// measuring ends. Next on the speed test opens the configuration screen, and Next there opens the
// country selection.
TEST_F(NetworkConfigTest, NextLeadsFromTheSpeedTestToTheLocation)
{
    struct Passing : ContextNetworkTest {
        double currentFrameRate() const override { return 30.0; }
    };
    Context* opener = top();
    auto* t = push(new Passing());
    for (int i = 0; i < 80 && t->state == ContextNetworkTest::MEASURING; ++i)
        run(*app, 0.05);
    ASSERT_FALSE(t->nextItem->bDisabled);
    clickAt(305, -200);
    auto* c = topAs<ContextNetworkConfig>();
    ASSERT_NE(c, nullptr);
    clickAt(305, -200);
    EXPECT_NE(topAs<ContextCountrySelect>(), nullptr);
    // Each screen closed as it handed on; they leave with the last one.
    EXPECT_EQ(t->bFinished, 1);
    EXPECT_EQ(c->bFinished, 1);
    // A map point away from the centre, so the location differs from none and Finish can act.
    clickAt(100, 50);
    clickAt(305, -200); // Finish
    EXPECT_TRUE(config().bLocationSet);
    EXPECT_EQ(top(), opener);
    EXPECT_EQ(countOf<ContextNetworkTest>(), 0);
    EXPECT_EQ(countOf<ContextNetworkConfig>(), 0);
    EXPECT_EQ(countOf<ContextCountrySelect>(), 0);
}

// Checks the country selection screen's layout and message, then checks that Finish stays disabled
// while the location is (0, 0, −1).
TEST_F(NetworkConfigTest, FinishWaitsForALocationOtherThanNone)
{
    auto* s = push(new ContextCountrySelect());
    EXPECT_EQ(s->countryItem->position, Vector3(0, 200, 0));
    EXPECT_EQ(s->worldMap->scale.x, 0.8f);
    EXPECT_EQ(s->finishItem->caption, languageText(454));
    EXPECT_EQ(s->finishItem->position, Vector3(305, -200, 0));
    EXPECT_EQ(std::vector<std::wstring>(s->viewer->lines.begin(), s->viewer->lines.end()),
              (std::vector<std::wstring>{L"To optimize your network experience,",
                                         L"click on the map to adjust your current location"}));
    EXPECT_TRUE(s->finishItem->bDisabled);

    // The map's centre is latitude 0, longitude 0: still none given.
    clickAt(0, 0);
    EXPECT_TRUE(s->finishItem->bDisabled);
    // A click on the disabled Finish leaves bLocationSet false.
    clickAt(305, -200);
    EXPECT_FALSE(config().bLocationSet);

    // A quarter of the map's width to the right and a quarter of its height
    // up: longitude 90 degrees east, latitude 45 degrees north.
    ASSERT_NE(s->worldMap->pSkin, nullptr);
    // The map is drawn at scale 0.8, so its size on screen is the skin's size times 0.8.
    const float w = s->worldMap->pSkin->skinWidth * 0.8f, h = s->worldMap->pSkin->skinHeight * 0.8f;
    clickAt(w / 4, h / 4);
    const Vector3 d = location();
    // Latitude 45 and longitude 90 give (cos 45°·sin 90°, sin 45°, −cos 45°·cos 90°), which is
    // about (0.707, 0.707, 0). The constant 0.785398 is π/4, and the 0.02 tolerance allows for
    // pixel rounding.
    EXPECT_NEAR(d.x, std::cos(0.785398f), 0.02f);
    EXPECT_NEAR(d.y, std::sin(0.785398f), 0.02f);
    EXPECT_NEAR(d.z, 0.0f, 0.02f);
    // Finish is checked after one more frame.
    run(*app);
    EXPECT_FALSE(s->finishItem->bDisabled);
    // The pin lands within two units of the point that was clicked.
    const Vector3 pin = s->worldMap->pin->position;
    EXPECT_NEAR(pin.x, w / 4, 2.0f);
    EXPECT_NEAR(pin.y, h / 4, 2.0f);

    // Choosing "not specified" again takes the location back and Finish away.
    config().countryIndex = 1;
    const Vector3 left = arrowPoint(s->countryItem, false);
    clickAt(left.x, left.y);
    EXPECT_EQ(location(), Vector3(0, 0, -1));
    EXPECT_TRUE(s->finishItem->bDisabled);
    // The pin returns to the map's centre column, which is longitude 0.
    EXPECT_NEAR(s->worldMap->pin->position.x, 0.0f, 1.0f);

    // A click in the lower left quarter (longitude −90, latitude −45) gives a real location.
    // Finish then sets bLocationSet and leaves the screen.
    clickAt(-w / 4, -h / 4);
    clickAt(305, -200);
    EXPECT_TRUE(config().bLocationSet);
    EXPECT_NE(top(), s);
}

// While the pointer is over the map, the screen hides its pointer and a crosshair follows the
// pointer's position. Points at y 190 and x −390 lie off the map, so the pointer shows and the
// crosshair hides.
TEST_F(NetworkConfigTest, OverTheMapACrosshairStandsInForThePointer)
{
    auto* s = push(new ContextCountrySelect());
    struct Case {
        float x, y;
        bool bInside;
    };
    const Case cases[] = {{0, 0, true}, {100, 50, true}, {0, 190, false}, {-390, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        pointAt(c.x, c.y);
        EXPECT_EQ(s->bShowPointer != 0, !c.bInside);
        EXPECT_EQ(s->crosshair->bHidden, !c.bInside);
        if (c.bInside) {
            EXPECT_NEAR(s->crosshair->position.x, c.x, 1.0f);
            EXPECT_NEAR(s->crosshair->position.y, c.y, 1.0f);
        }
    }
    // Pointing alone sets nothing.
    EXPECT_EQ(location(), Vector3(0, 0, -1));
}

} // namespace
