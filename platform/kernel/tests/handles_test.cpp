// The 16-bit handle table: kinds kept apart, values from 0x20, reuse oldest first, and 0
// once all 65536 - 32 values are taken.
#include "kernel/handles.h"

#include <vector>

#include <gtest/gtest.h>

namespace zq::kernel {
namespace {

TEST(Handles, KindsAreKeptApart) {
    int pen = 0, other = 0;
    uint16_t h = AllocHandle(HandleKind::GdiObject, &pen);
    ASSERT_GE(h, kFirstHandle);
    EXPECT_EQ(KindOfHandle(h), HandleKind::GdiObject);
    EXPECT_EQ(Lookup<int>(h, HandleKind::GdiObject), &pen);
    EXPECT_EQ(LookupHandle(h, HandleKind::Window), nullptr);
    EXPECT_FALSE(ReplaceHandleObject(h, HandleKind::Window, &other));
    EXPECT_FALSE(FreeHandle(h, HandleKind::Window));
    EXPECT_EQ(Lookup<int>(h, HandleKind::GdiObject), &pen);  // the refusals changed nothing

    EXPECT_TRUE(ReplaceHandleObject(h, HandleKind::GdiObject, &other));
    EXPECT_EQ(Lookup<int>(h, HandleKind::GdiObject), &other);
    EXPECT_TRUE(FreeHandle(h, HandleKind::GdiObject));
    EXPECT_FALSE(FreeHandle(h, HandleKind::GdiObject));  // twice
    EXPECT_EQ(KindOfHandle(h), HandleKind::Free);
    EXPECT_EQ(LookupHandle(h, HandleKind::GdiObject), nullptr);

    // Free and Last are not kinds an object can have; "Free" never finds anything.
    EXPECT_EQ(AllocHandle(HandleKind::Free, &pen), 0);
    EXPECT_EQ(AllocHandle(HandleKind::Last, &pen), 0);
    EXPECT_EQ(LookupHandle(0, HandleKind::Free), nullptr);
    EXPECT_EQ(KindOfHandle(0), HandleKind::Free);
    EXPECT_EQ(KindOfHandle(0xFFFF), HandleKind::Free);
}

TEST(Handles, CountsLiveHandlesOfAKind) {
    unsigned before = CountHandles(HandleKind::Accelerators);
    uint16_t a = AllocHandle(HandleKind::Accelerators, nullptr);
    uint16_t b = AllocHandle(HandleKind::Accelerators, nullptr);
    EXPECT_EQ(CountHandles(HandleKind::Accelerators), before + 2);
    FreeHandle(a, HandleKind::Accelerators);
    EXPECT_EQ(CountHandles(HandleKind::Accelerators), before + 1);
    FreeHandle(b, HandleKind::Accelerators);
}

TEST(Handles, AFreedValueIsNotHandedOutAgainAtOnce) {
    // A stale handle kept by a program must not meet the next object.
    uint16_t first = AllocHandle(HandleKind::Other, nullptr);
    FreeHandle(first, HandleKind::Other);
    uint16_t second = AllocHandle(HandleKind::Other, nullptr);
    EXPECT_NE(second, first);
    FreeHandle(second, HandleKind::Other);
}

// Fills the whole table, so it runs once per process; what it frees returns for reuse.
TEST(Handles, FullTableGivesZeroAndFreedValuesReturnOldestFirst) {
    const unsigned othersBefore = CountHandles(HandleKind::Other);
    std::vector<uint16_t> taken;
    for (;;) {
        uint16_t h = AllocHandle(HandleKind::Other, nullptr);
        if (h == 0) break;
        ASSERT_GE(h, kFirstHandle);
        ASSERT_LE(h, kLastHandle);  // the top values keep their window-system meanings
        taken.push_back(h);
        ASSERT_LE(taken.size(), 0x10000u) << "the table never reported full";
    }
    ASSERT_GT(taken.size(), 1000u);
    EXPECT_EQ(AllocHandle(HandleKind::Window, nullptr), 0);  // full for every kind

    // Values come back in the order they were freed, not the order of their numbers.
    const uint16_t freedOrder[] = {taken[500], taken[10], taken[900]};
    for (uint16_t h : freedOrder) ASSERT_TRUE(FreeHandle(h, HandleKind::Other));
    int object = 0;
    for (uint16_t h : freedOrder) EXPECT_EQ(AllocHandle(HandleKind::Menu, &object), h);
    EXPECT_EQ(KindOfHandle(freedOrder[0]), HandleKind::Menu);  // a reused value takes its new kind
    EXPECT_EQ(Lookup<int>(freedOrder[0], HandleKind::Menu), &object);
    EXPECT_EQ(AllocHandle(HandleKind::Other, nullptr), 0);  // full again

    for (uint16_t h : freedOrder) FreeHandle(h, HandleKind::Menu);
    for (uint16_t h : taken) FreeHandle(h, HandleKind::Other);
    EXPECT_EQ(CountHandles(HandleKind::Other), othersBefore);
}

}  // namespace
}  // namespace zq::kernel
