#include "engine/core/RuntimeClassManager.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <utility>

RuntimeClassManager* RuntimeClassManager::getInstance()
{
    // Function-local: records in any translation unit may register before
    // any other static of this one is constructed.
    static RuntimeClassManager instance;
    return &instance;
}

void RuntimeClassManager::registerClass(RuntimeClass* record)
{
    record->next = head;
    head = record;
}

void RuntimeClassManager::buildClassArray()
{
    if (!classArray.empty())
        return;
    for (RuntimeClass* c = head; c; c = c->next)
        classArray.push_back(c);

    // Selection sort by name (UTF-16 code units, a prefix first). Runs once;
    // every pair of equal names meets in some pass and is reported.
    const size_t count = classArray.size();
    for (size_t p = 0; p + 1 < count; ++p) {
        size_t m = p;
        for (size_t i = p + 1; i < count; ++i) {
            int order = classArray[i]->name.compare(classArray[m]->name);
            if (order == 0)
                bBadClasses = true;
            else if (order < 0)
                m = i;
        }
        std::swap(classArray[p], classArray[m]);
    }
    for (size_t i = 0; i < count; ++i)
        classArray[i]->index = static_cast<int>(i);
}

RuntimeClass* RuntimeClassManager::findByIndex(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= classArray.size())
        return nullptr;
    return classArray[static_cast<size_t>(index)];
}

RuntimeClass* RuntimeClassManager::findById(uint32_t id) const
{
    for (RuntimeClass* c = head; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

RuntimeClass* RuntimeClassManager::findByName(const std::wstring& name) const
{
    for (RuntimeClass* c = head; c; c = c->next)
        if (c->name == name)
            return c;
    return nullptr;
}

std::vector<std::wstring> RuntimeClassManager::describeClasses() const
{
    std::vector<std::wstring> lines;
    lines.reserve(classArray.size());
    for (const RuntimeClass* c : classArray)
        lines.push_back(format(L"%d (%08x): %s", c->index, c->id, c->name.c_str()));
    return lines;
}
