/*
 * Builds and logs a tree of processes from flat records, with entries hung off OvxBase child
 * links. buildProcessTree first pulls each record's earlier-listed children from the root level
 * under it. It then attaches the record below its parent, found by a depth-first find, or under
 * the root. dump walks the tree, indenting with "| " where more siblings follow and with spaces
 * after the last one.
 */
#include "engine/shell/OvxProcessEntry.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"

OvxProcessEntry::OvxProcessEntry(int pid, int parentPid, const std::wstring& name)
    : processId(pid), parentProcessId(parentPid), exeFile(name)
{
}

// A depth-first search over the child links, so each insertion in buildProcessTree costs a walk of
// the whole tree built so far.
OvxProcessEntry* OvxProcessEntry::find(int pid)
{
    if (processId == pid)
        return this;
    for (BasicLink* c = firstChild; c; c = c->next)
        if (OvxProcessEntry* hit = static_cast<OvxProcessEntry*>(c)->find(pid))
            return hit;
    return nullptr;
}

void OvxProcessEntry::dump(const std::wstring& prefix)
{
    ovxLogFrom(L"Ovx::dumpSystemInfo", format(L"%s%s %s", prefix.c_str(), L"|_", exeFile.c_str()));
    for (BasicLink* c = firstChild; c; c = c->next)
        static_cast<OvxProcessEntry*>(c)->dump(prefix + (c->next ? L"| " : L"  "));
}

void buildProcessTree(OvxProcessEntry& root, const std::wstring* names, const int* pids, const int* parentPids,
                      int count)
{
    for (int i = 0; i < count; ++i) {
        auto* entry = new OvxProcessEntry(pids[i], parentPids[i], names[i]);
        // Children that arrived before their parent move under it, in order.
        BasicLink* c = root.firstChild;
        // nextChild is read before the child may be moved, because removeChild changes the links
        // being walked.
        while (c) {
            BasicLink* nextChild = c->next;
            auto* child = static_cast<OvxProcessEntry*>(c);
            if (child->parentProcessId == entry->processId) {
                root.removeChild(child);
                entry->addChild(child);
            }
            c = nextChild;
        }
        OvxProcessEntry* parent = root.find(entry->parentProcessId);
        // An entry whose parent id is its own (or the root's -1) goes under
        // the root, never under itself.
        if (!parent || parent == entry)
            parent = &root;
        parent->addChild(entry);
    }
}
