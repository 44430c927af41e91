#pragma once
// Looks and sounds looked up by their registered names without a fatal
// error: null where the name is not registered as that kind of resource or
// no data set is loaded (suites without a data set make these objects too).
#include "engine/core/OvxBase.h"

class Skin;
class Sound;
class Texture;

// Whatever is registered under `name`, or null.
OvxBase* findResource(const wchar_t* name);
// Whether anything is registered under `name`.
bool hasResource(const wchar_t* name);

// The resource registered under `name` when it is a `T`, else null.
template <class T>
T* resourceOrNull(const wchar_t* name)
{
    return dynamic_cast<T*>(findResource(name));
}

Texture* sheetOrNull(const wchar_t* name);
Skin* skinOrNull(const wchar_t* name);
Sound* soundOrNull(const wchar_t* name);
// A random member (private generator) of the sound group registered under
// `name`, or null for none or an empty group.
Sound* soundFromGroupOrNull(const wchar_t* name);
