#pragma once
// The registry of runtime classes. Built once at start: the records are sorted
// by name, and a record's position is its class index, the same on every
// machine that runs the same program.
#include <cstdint>
#include <string>
#include <vector>

class RuntimeClass;

// Class indexes index tables of this size: the class count stays below it.
constexpr int RPCCOUNT = 1024;

class RuntimeClassManager {
public:
    // The process-wide manager, created by the first record that registers.
    static RuntimeClassManager* getInstance();

    RuntimeClassManager() = default;
    RuntimeClassManager(const RuntimeClassManager&) = delete;
    RuntimeClassManager& operator=(const RuntimeClassManager&) = delete;

    // Pushes the record at the head of the registration list.
    void registerClass(RuntimeClass* record);

    // Sorts the records by name into classArray and numbers them. Two records
    // with equal names set bBadClasses; the array is built all the same.
    // Does nothing once the array exists.
    void buildClassArray();

    // Null outside 0 .. size - 1.
    RuntimeClass* findByIndex(int index) const;
    // The newest registration with the id, or null.
    RuntimeClass* findById(uint32_t id) const;
    RuntimeClass* findByName(const std::wstring& name) const;

    // One line per class in index order: "%d (%08x): %s" with the index, the
    // id and the name.
    std::vector<std::wstring> describeClasses() const;

    bool bBadClasses = false;
    std::vector<RuntimeClass*> classArray;
    RuntimeClass* head = nullptr;
};
