/*
 * Checks that each TEncoding accessor hands out one shared object, also when many threads ask for
 * it at the same moment. The threads meet at a latch, store the pointers they get, and are
 * compared only after all have been joined. A last test looks at the classes of the shared
 * objects.
 */
#include "Encodings.h"

#include "CodePage.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

TEST(Utf8Encoding, ManyThreadsGetOneInstance) {
    constexpr int ThreadCount = 32;
    std::latch start(ThreadCount);
    std::vector<TEncoding*> seen(ThreadCount, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back([&, t] {
            // No thread passes before all 32 have arrived, which makes the calls as simultaneous
            // as possible. Each writes only its own element of seen, so no lock is needed.
            start.arrive_and_wait();
            seen[t] = TEncoding::Utf8Encoding();
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen, std::vector<TEncoding*>(ThreadCount, seen[0]));
    EXPECT_EQ(TEncoding::Utf8Encoding(), seen[0]);
}

TEST(TEncoding, AccessorsRacingOneAnotherEachGetOneInstance) {
    using TAccessor = TEncoding* (*)();
    const TAccessor accessors[] = {&TEncoding::SystemEncoding, &TEncoding::Utf8Encoding,
                                   &TEncoding::Utf16LeEncoding, &TEncoding::Utf16BeEncoding};
    constexpr int ThreadCount = 16;
    std::latch start(ThreadCount);
    std::vector<std::vector<TEncoding*>> seen(ThreadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each thread starts at another accessor: thread 1 calls them in the order 1, 2, 3, 0,
            // so different accessors run against one another.
            for (int i = 0; i < 4; ++i)
                seen[t].push_back(accessors[(i + t) % 4]());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < ThreadCount; ++t)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(seen[t][i], accessors[(i + t) % 4]());
}

TEST(TEncoding, SharedInstancesHaveTheirClasses) {
    const auto* system = dynamic_cast<const TMBCSEncoding*>(TEncoding::SystemEncoding());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->CodePageNumber(), CodePageAnsi);
    EXPECT_EQ(dynamic_cast<const TUTF7Encoding*>(TEncoding::SystemEncoding()), nullptr);
    EXPECT_NE(dynamic_cast<const TUTF8Encoding*>(TEncoding::Utf8Encoding()), nullptr);
    EXPECT_NE(dynamic_cast<const TUnicodeEncoding*>(TEncoding::Utf16LeEncoding()), nullptr);
    // A cast also succeeds for derived classes, so a match alone does not settle the exact class;
    // this null check rules out big endian.
    EXPECT_EQ(dynamic_cast<const TBigEndianUnicodeEncoding*>(TEncoding::Utf16LeEncoding()),
              nullptr);
    EXPECT_NE(dynamic_cast<const TBigEndianUnicodeEncoding*>(TEncoding::Utf16BeEncoding()),
              nullptr);
}

} // namespace
