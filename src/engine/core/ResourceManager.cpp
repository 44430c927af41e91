/*
 * Two hash maps kept in step: name to resource for find, and resource to its first name for
 * getName, plus a count of registrations.
 */
#include "engine/core/ResourceManager.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(ResourceManager, ResourceManager)

ResourceManager::ResourceManager()
{
    OVX_LOG(L"Starting...");
}

ResourceManager::~ResourceManager()
{
    // Only reports the count; no resource is deleted here.
    OVX_LOG(L"Destroying %d resources.", numResources);
}

void ResourceManager::addResource(OvxBase* resource, const std::wstring& name)
{
    const std::wstring& key = name;
    OVX_ASSERT_TEXT(map.find(key) == map.end(), L"map.find(key)==map.end()");
    map.emplace(key, resource);
    // emplace keeps an existing entry: the reverse table holds the first name.
    names.emplace(resource, key);
    // Counts registrations, not distinct resources: one resource added under two names adds 2.
    ++numResources;
}

OvxBase* ResourceManager::find(bool bRequired, const std::wstring& name) const
{
    auto it = map.find(name);
    if (it != map.end())
        return it->second;
    OVX_CHECK(!bRequired, format(L"Could not find resource '%s'.", name.c_str()));
    return nullptr;
}

std::wstring ResourceManager::getName(const OvxBase* resource) const
{
    auto it = names.find(resource);
    // An unregistered resource, or null, yields an empty string.
    return it != names.end() ? it->second : std::wstring();
}
