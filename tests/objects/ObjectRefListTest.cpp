// The replicated reference list: what it writes for live, dead, unregistered
// and no entries, and that reading appends.
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"
#include "game/objects/effects/ObjectRefList.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test runs with a recording role made with true, held in scope, so registration goes to it.
// Objects from registered() hang under owned, and TearDown unregisters and deletes any that are
// still there.
struct ObjectRefListTest : ::testing::Test {
    RecordingRole role{true};
    NetRole::Scope scope{&role};

    OvxBase* registered()
    {
        auto* o = new OvxBase();
        role.registerObject(o, 0);
        owned.addChild(o);
        return o;
    }
    // What `list` writes, read back into `into`; the packet's length.
    int roundTrip(ObjectRefList& list, ObjectRefList& into)
    {
        // 64 bytes is room enough for the flag and the few references these tests write.
        Packet p(Packet::NETWORK, 64);
        list.netReplicate(p);
        const int length = p.contentLength();
        p.rewindToRead();
        into.netReplicate(p);
        // The reading side must consume what was written with no error left on the packet.
        EXPECT_TRUE(p.readCleanly());
        return length;
    }
    void TearDown() override
    {
        // Each pass takes whatever is first under owned at that moment, unregisters it and then
        // deletes it.
        while (owned.firstChild) {
            auto* o = static_cast<OvxBase*>(owned.firstChild);
            role.unregisterObject(o);
            delete o;
        }
    }
    OvxBase owned;
};

// Builds the expected length by hand: one bool saying whether entries follow, then one unsigned id
// per reference. For example, bytesOf(true, 1) is the flag plus one id.
int bytesOf(bool bEntries, int references)
{
    Packet p(Packet::NETWORK, 64);
    p.doBool(bEntries);
    for (int i = 0; i < references; ++i) {
        int id = 1;
        p.doUInt(id);
    }
    return p.contentLength();
}

} // namespace

TEST_F(ObjectRefListTest, AnEmptyListWritesOnlyFalse)
{
    ObjectRefList list, read;
    EXPECT_EQ(roundTrip(list, read), bytesOf(false, 0));
    EXPECT_EQ(read.countChildren(), 0);
}

TEST_F(ObjectRefListTest, ADeadOrUnregisteredEntryWritesOnlyTheTerminator)
{
    ObjectRefList list, read;
    OvxBase* doomed = registered();
    list.append(doomed);
    OvxBase loose; // never registered
    list.append(&loose);
    role.unregisterObject(doomed);
    delete doomed;
    EXPECT_EQ(list.countChildren(), 2) << "the dead entry stays with a null reference";
    EXPECT_EQ(list.first(), nullptr);
    // Neither entry can be written, since the dead one now holds a null reference and the loose
    // one was never registered. So only the flag and one id-sized terminator go out, the same as
    // bytesOf(true, 1).
    EXPECT_EQ(roundTrip(list, read), bytesOf(true, 1));
    EXPECT_EQ(read.countChildren(), 0);
}

TEST_F(ObjectRefListTest, ReadingAppendsTheLiveEntriesInOrder)
{
    OvxBase* a = registered();
    OvxBase* b = registered();
    ObjectRefList list, read;
    list.append(a);
    list.append(nullptr);
    list.append(b);
    read.append(b);
    roundTrip(list, read);
    ASSERT_EQ(read.countChildren(), 3) << "the entry already there stays";
    EXPECT_EQ(read.first(), b);
    EXPECT_EQ(static_cast<ObjectRefHolder*>(read.firstChild->next)->ref.target, a);
    EXPECT_EQ(static_cast<ObjectRefHolder*>(read.lastChild)->ref.target, b);
}

TEST_F(ObjectRefListTest, AReferenceThisMachineLacksIsSkippedAndTheRestStillRead)
{
    OvxBase* a = registered();
    OvxBase* gone = registered();
    ObjectRefList list;
    list.append(gone);
    list.append(a);
    Packet p(Packet::NETWORK, 64);
    list.netReplicate(p);
    // The id is already in the packet when its object goes, so the reader meets a reference it
    // can't resolve. The read flags bUnresolved rather than bError, reads to the end and keeps the
    // resolvable entry.
    role.unregisterObject(gone); // the reader never had it
    delete gone;
    p.rewindToRead();
    ObjectRefList read;
    read.netReplicate(p);
    EXPECT_FALSE(p.bError);
    EXPECT_TRUE(p.bUnresolved);
    EXPECT_EQ(p.remaining(), 0);
    ASSERT_EQ(read.countChildren(), 1);
    EXPECT_EQ(read.first(), a);
}
