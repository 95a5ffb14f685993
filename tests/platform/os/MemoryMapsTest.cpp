/*
 * Checks the parser for text in the format of /proc/self/maps and the rule for which mappings go
 * into a crash dump. The text is parsed into an array the caller supplies, and the returned count
 * says how many entries are valid. Each parsed entry is then given to the dump rule, so the
 * expected values follow the order of the accepted lines, not of the text.
 */
#include "platform/os/CrashDumpWriter.h"

#include <gtest/gtest.h>

#include <string>

using jt6os::IsDumpedMapping;
using jt6os::MemoryMapping;
using jt6os::ParseMemoryMaps;

TEST(MemoryMaps, ParsesLinesWithAndWithoutPaths)
{
    // Twelve lines, of which three are skipped: the garbage, the one whose end lies below its
    // start, and the last, which has no newline. Entries after a skipped line move up, so [stack],
    // the seventh line, becomes maps[4].
    std::string text = "55d0c0a00000-55d0c0a02000 r--p 00000000 fd:01 1048601                    /usr/bin/velkor jt6\n"
                       "55d0c0a02000-55d0c0a09000 r-xp 00002000 fd:01 1048601                    /usr/bin/velkor jt6\n"
                       "7f1200000000-7f1200021000 rw-p 00000000 00:00 0 \n"
                       "7f1200021000-7f1204000000 ---p 00000000 00:00 0\n"
                       "garbage line\n"
                       "7f3000001000-7f3000000000 r--p 00000000 00:00 0\n"
                       "7ffd1a2b3000-7ffd1a2d4000 rw-p 00000000 00:00 0                          [stack]\n"
                       "7ffd1a3f0000-7ffd1a3f4000 r--p 00000000 00:00 0                          [vvar]\n"
                       "7ffd1a3f4000-7ffd1a3f6000 r-xp 00000000 00:00 0                          [vdso]\n"
                       "7f12aa000000-7f12aa001000 rw-s 00003000 00:05 42                         /dev/shm/x (deleted)\n"
                       "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]\n"
                       "7f12ab000000-7f12ab001000 r--p 00000000 00:00 0    /cut-off";
    MemoryMapping maps[16];
    const std::size_t n = ParseMemoryMaps(text.data(), text.size(), maps, 16);
    ASSERT_EQ(n, 9u) << "malformed, reversed and unterminated lines are skipped";

    EXPECT_EQ(maps[0].start, 0x55d0c0a00000u);
    EXPECT_EQ(maps[0].end, 0x55d0c0a02000u);
    // The path runs to the end of the line, so its space and a suffix such as " (deleted)" belong
    // to it.
    EXPECT_STREQ(maps[0].path, "/usr/bin/velkor jt6");
    EXPECT_TRUE(maps[1].executable);
    EXPECT_FALSE(maps[1].writable);
    EXPECT_EQ(maps[1].fileOffset, 0x2000u);
    EXPECT_STREQ(maps[2].path, "");
    EXPECT_TRUE(maps[2].writable);
    EXPECT_FALSE(maps[3].readable);
    EXPECT_STREQ(maps[4].path, "[stack]");
    EXPECT_EQ(maps[7].fileOffset, 0x3000u);
    EXPECT_STREQ(maps[7].path, "/dev/shm/x (deleted)");
    EXPECT_EQ(maps[8].start, 0xffffffffff600000u);

    // The three exceptions are the mapping without any permission (3), [vvar] (5), which is left
    // out although it is readable, and the execute-only [vsyscall] (8).
    const bool dumped[] = {true, true, true, false, true, false, true, true, false};
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(IsDumpedMapping(maps[i]), dumped[i]) << maps[i].path;
}

// With room for one entry the second line is left out and the count stays at 1; a length of 0
// gives no entries even though the pointer is valid.
TEST(MemoryMaps, StopsAtCapacity)
{
    std::string text = "1000-2000 r--p 00000000 00:00 0\n3000-4000 r--p 00000000 00:00 0\n";
    MemoryMapping maps[1];
    EXPECT_EQ(ParseMemoryMaps(text.data(), text.size(), maps, 1), 1u);
    EXPECT_EQ(maps[0].end, 0x2000u);
    EXPECT_EQ(ParseMemoryMaps(text.data(), 0, maps, 1), 0u);
}
