/*
 * Opens each career screen through one template. It builds the screen with the application, pushes
 * it onto the application's stack and returns what pushContext returns. With no stack it returns
 * null and makes no screen.
 */
#include "game/screens/career/CareerScreens.h"

#include "game/app/ContextManager.h"
#include "game/app/GlobalGame.h"
#include "game/screens/career/ContextCareerMedals.h"
#include "game/screens/career/ContextCareerStatistics.h"
#include "game/screens/career/ContextCareerUnlockables.h"

namespace {

template <class Screen> Context* open(GlobalGame& app)
{
    if (!app.contextManager)
        return nullptr;
    return app.contextManager->pushContext(new Screen(app));
}

} // namespace

Context* openCareerMedals(GlobalGame& app)
{
    return open<ContextCareerMedals>(app);
}

Context* openCareerStatistics(GlobalGame& app)
{
    return open<ContextCareerStatistics>(app);
}

Context* openCareerUnlockables(GlobalGame& app)
{
    return open<ContextCareerUnlockables>(app);
}
