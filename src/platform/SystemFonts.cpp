/*
 * Keeps the one installed fonts service in a function-local static; installing replaces and
 * deletes the previous one.
 */
#include "platform/SystemFonts.h"

namespace platform {

namespace {

std::unique_ptr<SystemFonts>& installed()
{
    static std::unique_ptr<SystemFonts> fonts;
    return fonts;
}

} // namespace

void installSystemFonts(std::unique_ptr<SystemFonts> fonts)
{
    installed() = std::move(fonts);
}

SystemFonts* systemFonts()
{
    return installed().get();
}

} // namespace platform
