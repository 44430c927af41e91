/*
 * Gives navigation the point of each profile row. Indices outside the profile count yield
 * endMarker(); a valid index gives the row centre at x -150, y 135 - 30i, converted through the
 * enclosing Context when there is one.
 */
#include "game/screens/profiles/ProfileListItem.h"

#include "engine/present/Context.h"
#include "game/app/ProfileManager.h"
#include "game/app/menu/ContextMenu.h"

ProfileListItem::ProfileListItem(const ProfileManager& profiles_) : profiles(profiles_) {}

void ProfileListItem::getNavigationPoint(Vector3& out, int i)
{
    if (i < 0 || i >= profiles.countProfiles()) {
        out = endMarker();
        return;
    }
    const Vector3 at(ROW_X, FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i), 0.0f);
    const auto* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    out = s ? ContextMenu::worldToPointer(*s, at) : at;
}
