// Libraries opened on first use: a present library's functions are reached through the
// table, a missing library or function leaves the library unavailable without harm.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "kernel/optional_library.h"

extern "C" int zq_function_no_library_has(void);

namespace {

#define ZQ_TEST_ZLIB_FUNCTIONS(X) X(zlibVersion) X(crc32)
ZQ_OPTIONAL_LIBRARY(present, "libz.so.1", ZQ_TEST_ZLIB_FUNCTIONS)
ZQ_OPTIONAL_LIBRARY(absent, "libzq-no-such-library.so.7", ZQ_TEST_ZLIB_FUNCTIONS)

#define ZQ_TEST_INCOMPLETE_FUNCTIONS(X) X(zlibVersion) X(zq_function_no_library_has)
ZQ_OPTIONAL_LIBRARY(incomplete, "libz.so.1", ZQ_TEST_INCOMPLETE_FUNCTIONS)

TEST(OptionalLibrary, CallsGoThroughTheOpenedLibrary) {
    ASSERT_TRUE(present::Available());
    EXPECT_STREQ(present::zlibVersion(), ZLIB_VERSION);
    const char text[] = "123456789";
    EXPECT_EQ(present::crc32(0L, reinterpret_cast<const Bytef*>(text), 9u), 0xCBF43926u);
}

TEST(OptionalLibrary, MissingLibraryOrFunctionIsUnavailable) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(absent::Available());
    EXPECT_FALSE(incomplete::Available());
    EXPECT_FALSE(absent::Available());  // asked again: the answer is kept
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("libzq-no-such-library.so.7"), std::string::npos) << said;
    EXPECT_NE(said.find("zq_function_no_library_has"), std::string::npos) << said;
}

TEST(OptionalLibraryDeathTest, CallWithoutTheLibraryEndsTheProgramSayingWhy) {
    EXPECT_DEATH(absent::zlibVersion(), "zlibVersion was called without libzq-no-such-library.so.7");
}

}  // namespace
