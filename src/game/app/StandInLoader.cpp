#include "game/app/StandInLoader.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxGraphics.h"
#include "game/app/GlobalGame.h"

StandInLoader::StandInLoader(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    bEscapeCloses = 0;
    bShowPointer = 0;
    bHideFrameRate = 1;
    backgroundColor = 0xFF000000;
    OVX_LOG(L"No resources are registered: the loader does not exist yet.");
}

void StandInLoader::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    switch (++step) {
    case 1:
        // The first frame only shows the empty screen.
        break;
    case 2:
        // The window may have started otherwise than the stored setting
        // says; applying the setting must not switch it.
        if (ovx && ovx->pOvxGraphics)
            app.config.bFullScreen = ovx->pOvxGraphics->bFullScreen;
        app.applySettings(-1, -1);
        break;
    case 3:
        app.initPostLoader();
        bFinished = 1;
        break;
    default:
        step = 3;
        break;
    }
}
