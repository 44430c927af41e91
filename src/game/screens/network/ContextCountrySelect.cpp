/*
 * Keeps the screen's state in the shared configuration: location() and setLocation() go straight
 * to settings().locationDirection. The pin, Finish and the country item therefore all work from
 * that one stored direction. Each tick enables Finish by that direction, moves the crosshair with
 * the pointer and turns a press on the map into a direction.
 */
#include "game/screens/network/ContextCountrySelect.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Skin.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MessageViewer.h"
#include "game/app/menu/WorldMap.h"
#include "game/screens/network/MenuItemCountry.h"
#include "game/screens/options/OptionsScreen.h"

namespace {

constexpr int CANCEL = 453;
constexpr int FINISH = 454;
constexpr int SELECTYOURCOUNTRY = 603;
constexpr int SELECTYOURCOUNTRYHINT = 604;
constexpr int WORLDMAPHINT1 = 609;
constexpr int WORLDMAPHINT2 = 610;
constexpr int MAP_PIN = 0;
constexpr float PI = 3.14159265358979323846f;

Skin* findSkin(const wchar_t* name)
{
    // Returns null without the engine or its resource manager, or when the resource found is not a
    // Skin.
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<Skin*>(ovx->pResourceManager->find(false, name));
}

} // namespace

ContextCountrySelect::ContextCountrySelect()
{
    bDeleteOnClose = 1;
    if (GlobalGame* app = getGlobalGame())
        underlay = app->menuBackground;
    GameConfiguration& config = OptionsScreen::settings();

    countryItem = new MenuItemCountry(Vector3(0.0f, 200.0f, 0.0f), languageText(SELECTYOURCOUNTRY),
                                      languageText(SELECTYOURCOUNTRYHINT), config);
    addItem(countryItem);

    worldMap = new WorldMap(0.0f, 0.0f, 0.0f, MAP_PIN, MAP_SCALE);
    worldMap->bHasInvXform = true; // clicks are read in its own units
    worldMap->update();
    addChild(worldMap);
    worldMap->setPinDirection(location());

    crosshair = new Renderable();
    crosshair->setQuad(findSkin(L"crosshair:0"));
    crosshair->bHidden = true;
    addChild(crosshair);

    viewer = new MessageViewer();
    if (FontQuad* small = findFont(L"fontSmall")) {
        viewer->font = small;
        // lineStep is the negative font height, so lines run downward. Example: a height of 16
        // gives -16 and puts the viewer at y = 32 - 200 = -168.
        viewer->lineStep = -static_cast<float>(small->fontHeightRaw);
    }
    viewer->position = Vector3(0.0f, -2.0f * viewer->lineStep - 200.0f, 0.0f);
    viewer->addMessage(languageText(WORLDMAPHINT1));
    viewer->addMessage(languageText(WORLDMAPHINT2));
    addChild(viewer);

    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);
    cancelItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(CANCEL), L"");
    cancelItem->setWidth(BUTTON_WIDTH);
    addItem(cancelItem);
    finishItem = new MenuItemButton(Vector3(X - 80.0f, -Y, 0.0f), languageText(FINISH), L"");
    finishItem->setWidth(BUTTON_WIDTH);
    addItem(finishItem);
}

Vector3 ContextCountrySelect::location() const
{
    const float* d = OptionsScreen::settings().locationDirection;
    return Vector3(d[0], d[1], d[2]);
}

void ContextCountrySelect::setLocation(const Vector3& direction)
{
    float* d = OptionsScreen::settings().locationDirection;
    d[0] = direction.x;
    d[1] = direction.y;
    d[2] = direction.z;
}

Vector3 ContextCountrySelect::directionAtMapPoint(float x, float y) const
{
    const Skin* skin = worldMap->pSkin;
    // A missing or zero-sized skin gives (0, 0, -1), the direction that Finish treats as none
    // given.
    if (!skin || !(skin->skinWidth > 0.0f) || !(skin->skinHeight > 0.0f))
        return Vector3(0.0f, 0.0f, -1.0f);
    // Example: on a skin 1024 wide, x = 256 gives 256 / 512 * pi = pi/2. On a skin 512 high, y =
    // -128 gives -pi/4.
    const float longitude = x / (skin->skinWidth / 2.0f) * PI;
    const float latitude = y / (skin->skinHeight / 2.0f) * (PI / 2.0f);
    return directionFromYawPitch(longitude, latitude);
}

void ContextCountrySelect::tickContents(double time_, double dt_)
{
    // Example: the default (0, 0, -1) has -z = 1 > 0.9999, so Finish stays disabled until a press
    // on the map changes the direction.
    finishItem->bDisabled = -location().z > NONE_GIVEN_Z;
    ContextMenu::tickContents(time_, dt_);

    const bool bInside = worldMap->isPointInsideSkin(pointer);
    // Over the map the crosshair replaces the mouse pointer; elsewhere the pointer is shown and
    // the crosshair is hidden.
    bShowPointer = bInside ? 0 : 1;
    crosshair->bHidden = !bInside;
    crosshair->position = pointer;
    crosshair->update();

    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (bInside && in && in->anyPointerDown()) {
        // The press point is turned into the map's own units, through the inverse transform
        // enabled in the constructor, before it becomes a direction.
        const Vector3 local = worldMap->world2local(pointer);
        setLocation(directionAtMapPoint(local.x, local.y));
        worldMap->setPinDirection(location());
    }
    if (countryItem->takeClick())
        worldMap->setPinDirection(location());
    if (finishItem->takeClick()) {
        bFinished = 1;
        // Only Finish sets bLocationSet; the direction itself is stored at each press on the map.
        OptionsScreen::settings().bLocationSet = true;
    }
}
