#pragma once
// The registry that packets and object walks of the core suite run under,
// without the network library: ids handed out from 1. Current from its
// construction to its destruction.
#include "engine/core/NetRoleBase.h"
#include "engine/core/OvxBase.h"

#include <map>

class FakeRole : public NetRoleBase {
public:
    FakeRole() : NetRoleBase(true) { current = this; }
    ~FakeRole() override
    {
        for (auto& [id, o] : objects)
            o->objectUID = -1;
        current = nullptr;
    }
    OvxBase* lookupObject(int id) const override
    {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    void registerObject(OvxBase* o, int id) override
    {
        o->objectUID = id > 0 ? id : next++;
        objects[o->objectUID] = o;
    }
    void unregisterObject(OvxBase* o) override
    {
        objects.erase(o->objectUID);
        o->objectUID = -1;
    }
    void sendRPC(RPC&) override {}
    void netDeleteObject(OvxBase* o) override
    {
        unregisterObject(o);
        delete o;
    }
    void forget(OvxBase* o) override
    {
        auto it = objects.find(o->objectUID);
        if (it != objects.end() && it->second == o)
            objects.erase(it);
    }

    std::map<int, OvxBase*> objects;
    int next = 1;
};
