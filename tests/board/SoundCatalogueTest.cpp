/*
 * Checks the fixed table of built-in sounds and the lookup that turns typed text into a sound id.
 * The catalogue tests go from an id to its entry, from a tab to its slice of the table, and from a
 * resource name to the clip bytes inside a generated pack. The lookup test goes the other way,
 * from digits, a resource name or a caption in either language back to the id, with a tiny
 * translator standing for the English table. Nothing is shared between the tests, so they may run
 * in any order.
 */
#include "board/SoundCatalogue.h"
#include "BoardTestClipsPack.h"
#include "board/SoundLookup.h"
#include "platform/ui/SApplication.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The cases sit on both sides of the slice ends: 3600 to 3608 are nine sounds, so 3599 and 3609
// must give an empty name. 4214 and 4215 carry gx_ names inside the 4200 slice, so a name's prefix
// does not tell its slice.
TEST(SoundCatalogue, IdsNameTheirSoundsInsideTheFiveSlicesOnly)
{
    const struct {
        int id;
        const char* name; // "" = no sound
    } cases[] = {
        {3600, "zcr_ccyx"}, {3608, "zcr_qwzs"}, {3609, ""},        {3599, ""},       {3700, ""},
        {3800, "mc_fq"},    {3809, "mc_yxjs"},  {3810, ""},        {4000, "gx_bxs"}, {4015, "gx_zjs"},
        {4016, ""},         {4200, "rl_dbg"},   {4214, "gx_bbxf"}, {4215, "gx_sxs"}, {4216, ""},
        {4400, "sh_dhls"},  {4409, "sh_sqs"},   {4410, ""},        {0, ""},          {-3600, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundCatalogue::ResourceNameById(c.id), c.name) << c.id;
    EXPECT_EQ(SoundCatalogue::EntryById(3602)->caption, "尴尬2");
    EXPECT_EQ(SoundCatalogue::EntryById(4001)->caption, "哆啦A梦");
}

TEST(SoundCatalogue, CategoriesSliceTheTableInTabOrder)
{
    const struct {
        const char* title;
        const char* view;
        int firstId;
        std::size_t count;
    } expected[] = {
        {"Host", "mood_hotkey", 3600, 9},  {"MC", "mood_favorite", 3800, 10},   {"Humor", "mood_zonghe", 4000, 16},
        {"Human", "mood_human", 4200, 16}, {"Living", "mood_animal", 4400, 10},
    };
    const auto categories = SoundCatalogue::Categories();
    ASSERT_EQ(categories.size(), 5u);
    ASSERT_EQ(SoundCatalogue::Entries().size(), 61u);

    // Walks through the table as one array. Each slice must start where the previous one ended, so
    // a gap, an overlap or a swapped tab shows up as a wrong address.
    const SoundEntry* next = SoundCatalogue::Entries().data();
    std::set<std::string> names;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const SoundCategory& cat = categories[c];
        EXPECT_EQ(cat.title, expected[c].title);
        EXPECT_EQ(cat.scrollView, expected[c].view);
        EXPECT_EQ(cat.firstId, expected[c].firstId);
        ASSERT_EQ(cat.entries.size(), expected[c].count) << cat.title;
        // Contiguous slices of the one table, and position i has id first + i.
        EXPECT_EQ(cat.entries.data(), next) << cat.title;
        next += cat.entries.size();
        for (std::size_t i = 0; i < cat.entries.size(); ++i) {
            EXPECT_EQ(SoundCatalogue::EntryById(cat.firstId + static_cast<int>(i)), &cat.entries[i]);
            names.insert(std::string(cat.entries[i].resourceName));
        }
    }
    // 9 + 10 + 16 + 16 + 10 = 61, and the set drops duplicates, so a smaller number means a
    // repeated resource name.
    EXPECT_EQ(names.size(), 61u) << "two sounds share a clip";
}

TEST(SoundCatalogue, ClipsAreFoundWithoutRegardToCaseAndUsedInPlace)
{
    const SOUI::ResourcePack pack = jt6pack_BoardTestClips();
    const SOUI::ResourceEntry* stored = &pack.entries[0];
    ASSERT_STREQ(stored->name, "ZCR_CCYX");

    const auto bytes = SoundCatalogue::ClipBytes(pack, "zcr_ccyx");
    // Comparing addresses, not contents, proves that the clip is not copied. The span therefore
    // relies on the pack's data staying alive.
    EXPECT_EQ(bytes.data(), stored->data);
    EXPECT_EQ(bytes.size(), stored->size);
    EXPECT_EQ(SoundCatalogue::FindClip(pack, "Zcr_CcYx"), stored);

    EXPECT_TRUE(SoundCatalogue::ClipBytes(pack, "zcr_gg1").empty()) << "missing clip";
    // An entry with no bytes is still found, while its clip reads the same as a missing one.
    // Callers that must tell the two apart need FindClip.
    EXPECT_NE(SoundCatalogue::FindClip(pack, "zcr_hhjj"), nullptr);
    EXPECT_TRUE(SoundCatalogue::ClipBytes(pack, "zcr_hhjj").empty()) << "empty clip";
    EXPECT_EQ(SoundCatalogue::FindClip(pack, "NOTWAVE"), nullptr) << "a resource of another type";
}

namespace {

// The English table for two captions, in the unnamed context only.
struct TwoCaptions final : SOUI::ITextTranslator {
    bool Translate(std::string_view context, std::string_view source, std::string& out) const override
    {
        if (!context.empty())
            return false;
        if (source == "尴尬2")
            out = "Embarrass2";
        else if (source == "手枪声")
            out = "Pistol sound";
        else
            return false;
        return true;
    }
};

} // namespace

// Digits must fill the whole text: "03602" is read as 3602, but a sign or a trailing space gives
// 0. "36020000000000" does not fit a 32-bit int and must give 0, not a wrapped id.
TEST(SoundLookup, ASoundIsFoundByIdResourceNameOrCaption)
{
    const TwoCaptions english;
    const struct {
        const char* name;
        int id; // 0 = none
    } cases[] = {
        {"3602", 3602},  {"4409", 4409},       {"zcr_gg2", 3602},    {"ZCR_GG2", 3602},      {"Sh_Sqs", 4409},
        {"尴尬2", 3602}, {"Embarrass2", 3602}, {"embarrass2", 3602}, {"PISTOL SOUND", 4409}, {"", 0},
        {"3609", 0},     {"03602", 3602},      {"3602 ", 0},         {"+3602", 0},           {"-3602", 0},
        {"zcr_gg", 0},   {"Embarrass", 0},     {"Embarrass2 ", 0},   {"36020000000000", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSoundId(c.name, &english), c.id) << c.name;
    EXPECT_EQ(FindSoundId("Embarrass2", nullptr), 0) << "no English captions without the translation";
    EXPECT_EQ(FindSoundId("尴尬2", nullptr), 3602);
    EXPECT_EQ(EnglishCaption("尴尬2", &english), "Embarrass2");
    EXPECT_EQ(EnglishCaption("尴尬1", &english), "");
}
