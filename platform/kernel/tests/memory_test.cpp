// Global and local memory blocks: locks, zero-initialisation, reallocation rules, zero-size
// blocks, limits and the refusal of wrong, stale and foreign handles.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kernel/handles.h"
#include "windows.h"

namespace {

using zq::kernel::CountHandles;
using zq::kernel::HandleKind;

// The two families share their rules; the tests run over both.
struct Family {
    const char* name;
    HANDLE (*alloc)(UINT flags, DWORD bytes);
    HANDLE (*realloc)(HANDLE mem, DWORD bytes, UINT flags);
    void* (*lock)(HANDLE mem);
    BOOL (*unlock)(HANDLE mem);
    HANDLE (*free)(HANDLE mem);
    DWORD (*size)(HANDLE mem);
};

const Family kFamilies[] = {
    {"Global", [](UINT f, DWORD n) { return GlobalAlloc(f, n); },
     [](HANDLE h, DWORD n, UINT f) { return GlobalReAlloc(h, n, f); },
     [](HANDLE h) { return GlobalLock(h); }, [](HANDLE h) { return GlobalUnlock(h); },
     [](HANDLE h) { return GlobalFree(h); }, [](HANDLE h) { return GlobalSize(h); }},
    {"Local", [](UINT f, DWORD n) { return LocalAlloc(f, n); },
     [](HANDLE h, DWORD n, UINT f) { return LocalReAlloc(h, n, f); },
     [](HANDLE h) { return LocalLock(h); }, [](HANDLE h) { return LocalUnlock(h); },
     [](HANDLE h) { return LocalFree(h); }, [](HANDLE h) { return DWORD{LocalSize(h)}; }},
};

// Every test must give back every block it took.
class MemoryBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        globals_ = CountHandles(HandleKind::GlobalMemory);
        locals_ = CountHandles(HandleKind::LocalMemory);
    }
    void TearDown() override {
        EXPECT_EQ(CountHandles(HandleKind::GlobalMemory), globals_) << "global blocks leaked";
        EXPECT_EQ(CountHandles(HandleKind::LocalMemory), locals_) << "local blocks leaked";
    }

private:
    unsigned globals_ = 0, locals_ = 0;
};

bool AllBytesAre(const void* p, size_t n, unsigned char value) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

TEST_F(MemoryBlocks, LocksAreCountedAndKeepTheirPointer) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        HANDLE h = f.alloc(GMEM_MOVEABLE, 100);
        ASSERT_TRUE(h);
        EXPECT_GE(h.value, zq::kernel::kFirstHandle);
        EXPECT_EQ(f.size(h), 100u);
        void* first = f.lock(h);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(f.lock(h), first);
        EXPECT_TRUE(f.unlock(h));    // one lock left
        EXPECT_FALSE(f.unlock(h));   // count reached 0
        EXPECT_FALSE(f.unlock(h));   // and stays there
        EXPECT_EQ(f.lock(h), first);
        EXPECT_EQ(f.free(h), HANDLE());  // freeing a locked block is allowed
    }
}

TEST_F(MemoryBlocks, GlobalFlagsAndGlobalHandle) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 40);
    EXPECT_EQ(GlobalFlags(h), UINT{GMEM_DISCARDABLE});
    auto* p = static_cast<char*>(GlobalLock(h));
    GlobalLock(h);
    GlobalLock(h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 3u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalHandle(p + 1), HGLOBAL());  // only the start of the data
    HLOCAL local = LocalAlloc(LMEM_FIXED, 8);
    EXPECT_EQ(GlobalHandle(LocalLock(local)), HGLOBAL());  // a local block is no global one
    LocalFree(local);
    GlobalFree(h);
    EXPECT_EQ(GlobalHandle(p), HGLOBAL());  // gone with the block
}

TEST_F(MemoryBlocks, ZeroInitAllocationAndGrowth) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        for (UINT kind : {UINT{GMEM_FIXED}, UINT{GMEM_MOVEABLE}}) {
            HANDLE h = f.alloc(kind | GMEM_ZEROINIT, 1000);
            auto* p = static_cast<unsigned char*>(f.lock(h));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(AllBytesAre(p, 1000, 0));
            std::memset(p, 0xAB, 1000);
            f.unlock(h);
            // Growing moves the block; the old bytes come along and the new part is zero.
            ASSERT_EQ(f.realloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
            p = static_cast<unsigned char*>(f.lock(h));
            EXPECT_TRUE(AllBytesAre(p, 1000, 0xAB));
            EXPECT_TRUE(AllBytesAre(p + 1000, 99000, 0));
            // Shrink, then grow in place: the bytes given up earlier must not come back.
            ASSERT_EQ(f.realloc(h, 4, 0), h);
            ASSERT_EQ(f.realloc(h, 20, GMEM_ZEROINIT), h);
            EXPECT_EQ(f.lock(h), p);
            EXPECT_TRUE(AllBytesAre(p, 4, 0xAB));
            EXPECT_TRUE(AllBytesAre(p + 4, 16, 0));
            EXPECT_EQ(f.size(h), 20u);
            f.free(h);
        }
    }
}

TEST_F(MemoryBlocks, ReallocMovesOnlyWhatMayMove) {
    const std::string text = "contents";
    struct Case {
        const char* what;
        UINT allocFlags;
        bool locked;
        UINT reallocFlags;
        bool succeeds;
    };
    const Case cases[] = {
        {"unlocked moveable moves", GMEM_MOVEABLE, false, 0, true},
        {"locked moveable stays", GMEM_MOVEABLE, true, 0, false},
        {"locked moveable with GMEM_MOVEABLE moves", GMEM_MOVEABLE, true, GMEM_MOVEABLE, true},
        {"fixed stays", GMEM_FIXED, false, 0, false},
        {"fixed with GMEM_MOVEABLE moves", GMEM_FIXED, false, GMEM_MOVEABLE, true},
    };
    for (const Family& f : kFamilies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            HANDLE h = f.alloc(c.allocFlags, 16);
            auto* p = static_cast<char*>(f.lock(h));
            std::memcpy(p, text.c_str(), text.size() + 1);
            if (!c.locked) f.unlock(h);
            HANDLE r = f.realloc(h, 1 << 20, c.reallocFlags);
            if (c.succeeds) {
                EXPECT_EQ(r, h);
                EXPECT_EQ(f.size(h), DWORD{1 << 20});
                auto* moved = static_cast<char*>(f.lock(h));
                EXPECT_EQ(std::string(moved), text);
                EXPECT_EQ(f.unlock(h), BOOL(c.locked));  // the lock count came along
            } else {
                EXPECT_EQ(r, HANDLE());
                EXPECT_EQ(f.size(h), 16u);  // untouched
                EXPECT_EQ(f.lock(h), p);
                EXPECT_EQ(std::string(p), text);
                // Shrinking stays in place, so it works whatever the block.
                EXPECT_EQ(f.realloc(h, 9, 0), h);
                EXPECT_EQ(f.lock(h), p);
            }
            f.free(h);
        }
    }
}

TEST_F(MemoryBlocks, ModifyChangesFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 64);
    void* p = GlobalLock(h);
    GlobalUnlock(h);
    // A size of 0 would discard the block; with GMEM_MODIFY it is ignored.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalFlags(h), UINT{GMEM_DISCARDABLE});
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
    EXPECT_EQ(GlobalFlags(h), 0u);
    // It became moveable: unlocked, it may now grow by moving.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), h);
    GlobalFree(h);

    HLOCAL l = LocalAlloc(LMEM_MOVEABLE, 8);
    EXPECT_EQ(LocalReAlloc(l, 0, LMEM_MODIFY | LMEM_DISCARDABLE), l);
    EXPECT_EQ(LocalSize(l), 8u);
    LocalFree(l);
}

TEST_F(MemoryBlocks, ZeroSizeBlocks) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // Moveable and empty: a discarded block, brought back by a reallocation.
        HANDLE h = f.alloc(GMEM_MOVEABLE, 0);
        ASSERT_TRUE(h);
        EXPECT_EQ(f.size(h), 0u);
        EXPECT_EQ(f.lock(h), nullptr);
        ASSERT_EQ(f.realloc(h, 10, GMEM_ZEROINIT), h);
        void* p = f.lock(h);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllBytesAre(p, 10, 0));
        EXPECT_EQ(f.realloc(h, 0, 0), HANDLE());  // a locked block is not discarded
        f.unlock(h);
        EXPECT_EQ(f.realloc(h, 0, 0), h);         // an unlocked one is
        EXPECT_EQ(f.lock(h), nullptr);
        EXPECT_EQ(f.free(h), HANDLE());

        // Fixed and empty: a pointer of its own to no bytes.
        HANDLE fixed = f.alloc(GMEM_FIXED, 0);
        ASSERT_TRUE(fixed);
        EXPECT_NE(f.lock(fixed), nullptr);
        EXPECT_EQ(f.size(fixed), 0u);
        f.free(fixed);
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(GlobalFlags(h), UINT{GMEM_DISCARDED});
    GlobalFree(h);
}

TEST_F(MemoryBlocks, SizesAboveOneGibibyteAreRefused) {
    const DWORD tooBig = (DWORD{1} << 30) + 1;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.alloc(GMEM_MOVEABLE, tooBig), HANDLE());
        EXPECT_EQ(f.alloc(GMEM_FIXED, 0xFFFFFFFF), HANDLE());
        HANDLE h = f.alloc(GMEM_MOVEABLE, 16);
        EXPECT_EQ(f.realloc(h, tooBig, GMEM_MOVEABLE), HANDLE());
        EXPECT_EQ(f.size(h), 16u);
        f.free(h);
    }
}

TEST_F(MemoryBlocks, WrongKindStaleAndMadeUpHandlesFail) {
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 8);
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 8);
    int windowObject = 0;
    uint16_t window = zq::kernel::AllocHandle(HandleKind::Window, &windowObject);
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalFree(stale), HGLOBAL());

    struct Case {
        const char* what;
        HANDLE handle;
        const Family& family;
    };
    const Case cases[] = {
        {"local block to Global", local, kFamilies[0]},
        {"global block to Local", global, kFamilies[1]},
        {"window to Global", HANDLE(window), kFamilies[0]},
        {"freed block (double free)", stale, kFamilies[0]},
        {"NULL", HANDLE(), kFamilies[0]},
        {"below the first handle", HANDLE(5), kFamilies[1]},
        {"never handed out", HANDLE(0xFFFF), kFamilies[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family.name) + ": " + c.what);
        EXPECT_EQ(c.family.lock(c.handle), nullptr);
        EXPECT_FALSE(c.family.unlock(c.handle));
        EXPECT_EQ(c.family.size(c.handle), 0u);
        EXPECT_EQ(c.family.realloc(c.handle, 64, GMEM_MOVEABLE), HANDLE());
        EXPECT_EQ(c.family.realloc(c.handle, 0, GMEM_MODIFY | GMEM_MOVEABLE), HANDLE());
        EXPECT_EQ(c.family.free(c.handle), c.handle);  // failure gives the handle back
    }
    EXPECT_EQ(GlobalFlags(local), 0u);
    // The refusals changed nothing: both blocks still work for their own family.
    EXPECT_NE(LocalLock(local), nullptr);
    EXPECT_NE(GlobalLock(global), nullptr);
    EXPECT_EQ(zq::kernel::KindOfHandle(window), HandleKind::Window);
    EXPECT_EQ(LocalFree(local), HLOCAL());
    EXPECT_EQ(GlobalFree(global), HGLOBAL());
    EXPECT_EQ(LocalFree(local), local);  // and a second free fails
    zq::kernel::FreeHandle(window, HandleKind::Window);
}

}  // namespace
