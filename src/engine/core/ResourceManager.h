#pragma once
// Loaded resources by name, and back from a resource to its name. Names are
// opaque and exact: "bossCrabBody:3" is one name, unrelated to
// "bossCrabBody", and case matters. The manager never owns a resource.
#include "engine/core/RuntimeObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class OvxBase;

class ResourceManager : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    ResourceManager();
    ~ResourceManager() override;

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // A name registered twice is a fatal assertion. One resource may be
    // registered under several names.
    void addResource(OvxBase* resource, const std::wstring& name);

    // The resource registered under the name. A missing name is fatal when
    // `bRequired` is set; otherwise the result is null and nothing is logged.
    OvxBase* find(bool bRequired, const std::wstring& name) const;

    // The first name the resource was registered under, or "" when none.
    std::wstring getName(const OvxBase* resource) const;

    int32_t getCount() const { return numResources; }

private:
    std::unordered_map<std::wstring, OvxBase*> map;
    std::unordered_map<const OvxBase*, std::wstring> names;
    int32_t numResources = 0;
};
