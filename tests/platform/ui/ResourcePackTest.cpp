/*
 * Looks up entries of a small built-in resource pack by type and name, and checks that results
 * point into the pack itself.
 */
#include "platform/core/ResourcePack.h"
#include "TestPackPack.h"

#include <gtest/gtest.h>

#include <string_view>

using SOUI::FindResource;

TEST(ResourcePack, FindsEntriesWithoutRegardToCaseAndUsesTheBytesInPlace)
{
    const SOUI::ResourcePack pack = jt6pack_TestPack();
    ASSERT_EQ(pack.count, 2u);

    const SOUI::ResourceEntry* hello = FindResource(pack, "txt", "greeting");
    ASSERT_NE(hello, nullptr);
    // The size comes from the entry; the data is not read up to a terminating zero.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(hello->data), hello->size), "hello");
    EXPECT_EQ(FindResource(pack, "TXT", "GREETING"), hello);
    EXPECT_EQ(FindResource(pack, "Xml", "doc"), &pack.entries[1]);

    // The same bytes every time: nothing is copied.
    EXPECT_EQ(FindResource(pack, "txt", "greeting")->data, hello->data);
}

TEST(ResourcePack, UnknownTypeOrNameFindsNothing)
{
    const SOUI::ResourcePack pack = jt6pack_TestPack();
    // Both names exist, but under the other type: the pair has to match.
    EXPECT_EQ(FindResource(pack, "txt", "doc"), nullptr);
    EXPECT_EQ(FindResource(pack, "xml", "greeting"), nullptr);
    EXPECT_EQ(FindResource(pack, "txt", "greetin"), nullptr);
    EXPECT_EQ(FindResource(pack, "", ""), nullptr);
}
