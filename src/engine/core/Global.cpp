/*
 * Defines the application-object pointer declared in the header, starting out null.
 */
#include "engine/core/Global.h"

Global* global = nullptr;
