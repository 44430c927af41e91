#pragma once
// One process of the machine, a node of the process tree logged at start.
#include "engine/core/OvxBase.h"

#include <string>

class OvxProcessEntry : public OvxBase {
public:
    OvxProcessEntry() = default;
    OvxProcessEntry(int pid, int parentPid, const std::wstring& name);

    // This entry or the first one of its subtree (depth first) with the id.
    OvxProcessEntry* find(int pid);
    // Logs "%s%s %s" (prefix, "|_", name) for this entry and its subtree.
    void dump(const std::wstring& prefix);

    int processId = -1;
    int parentProcessId = 0;
    std::wstring exeFile;
};

// Builds the tree from process records in the order given: a record's
// earlier-listed children move under it, and it goes under its parent when
// the parent is already in the tree, else under the root.
void buildProcessTree(OvxProcessEntry& root, const std::wstring* names, const int* pids, const int* parentPids,
                      int count);
