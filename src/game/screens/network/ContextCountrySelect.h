#pragma once
// The network set-up's last screen: the country again, above a world map on
// which the player clicks the own location (a crosshair stands in for the
// mouse pointer over the map). Finish stays disabled until a location other
// than "none given" is set, and marks the set-up as done.
#include "game/app/menu/ContextMenu.h"

class MenuItemBack;
class MenuItemButton;
class MenuItemCountry;
class MessageViewer;
class Renderable;
class WorldMap;

class ContextCountrySelect : public ContextMenu {
public:
    static constexpr float MAP_SCALE = 0.8f;
    static constexpr float BUTTON_WIDTH = 160.0f;
    // -z of a direction above this is still about (0, 0, -1): none given.
    static constexpr float NONE_GIVEN_Z = 0.9999f;

    ContextCountrySelect();

    void tickContents(double time, double dt) override;

    // The direction of a point in the map's own units (its centre at 0, 0):
    // the map spans longitudes -pi..pi across and latitudes -pi/2..pi/2 up.
    Vector3 directionAtMapPoint(float x, float y) const;

    MenuItemCountry* countryItem = nullptr;
    WorldMap* worldMap = nullptr;
    Renderable* crosshair = nullptr;
    MessageViewer* viewer = nullptr;
    MenuItemBack* cancelItem = nullptr;
    MenuItemButton* finishItem = nullptr;

private:
    void setLocation(const Vector3& direction);
    Vector3 location() const;
};
