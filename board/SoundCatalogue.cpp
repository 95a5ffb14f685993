/*
 * Holds the fixed table of built-in sounds and answers lookups from a button id to its entry and
 * clip name, and from a clip name to its bytes in a resource pack. Ids are not stored: each is a
 * category's first id plus the position in that category's slice. Everything here is constant
 * data, so the views and pointers into the tables stay valid for the whole run; clip bytes last
 * only as long as the pack's.
 */
#include "board/SoundCatalogue.h"

#include <array>

namespace {

// Position decides the id, so inserting or moving a row shifts the ids of the rows after it in the
// same slice, and with them the hotkeys saved under those ids. A new row also needs a larger array
// size and new slice bounds below.
constexpr std::array<SoundEntry, 61> kEntries{{
    // Host
    {"出场音效", "zcr_ccyx"},
    {"尴尬1", "zcr_gg1"},
    {"尴尬2", "zcr_gg2"},
    {"欢呼尖叫", "zcr_hhjj"},
    {"欢呼掌声", "zcr_hhzs"},
    {"么么哒", "zcr_mmd"},
    {"小哄笑", "zcr_xhx"},
    {"邪恶的笑", "zcr_xedx"},
    {"轻微掌声", "zcr_qwzs"},
    // MC
    {"风趣", "mc_fq"},
    {"欢快音乐", "mc_hkyy"},
    {"机枪扫射", "mc_jqss"},
    {"救护车", "mc_jhc"},
    {"紧张气氛", "mc_jzqf"},
    {"警车呼啸", "mc_jchx"},
    {"灭灯", "mc_md"},
    {"亮灯", "mc_ld"},
    {"前奏音效", "mc_qzyx"},
    {"游戏结束", "mc_yxjs"},
    // Humor
    {"暴笑声", "gx_bxs"},
    {"哆啦A梦", "gx_dlam"},
    {"尴尬声", "gx_ggs"},
    {"搞笑1", "gx_gx1"},
    {"搞笑2", "gx_gx2"},
    {"搞笑狗叫", "gx_gxgj"},
    {"滑跤", "gx_hj"},
    {"奸笑", "gx_jx"},
    {"警笛", "gx_jd"},
    {"沮丧", "gx_js"},
    {"狼叫声", "gx_ljs"},
    {"母鸡下蛋", "gx_mjxd"},
    {"鸟叫声", "gx_njs"},
    {"牛叫声", "gx_niujs"},
    {"刷牙齿", "gx_syc"},
    {"猪叫声", "gx_zjs"},
    // Human (the last two clips carry the Humor prefix; the tab follows the slice)
    {"打饱嗝", "rl_dbg"},
    {"鞭打", "rl_deg"},
    {"打呼噜", "rl_dhl"},
    {"打人拳声", "rl_drqs"},
    {"哆嗦声音", "rl_dssy"},
    {"咳嗽声", "rl_kss"},
    {"男飞吻", "rl_nfw"},
    {"男孩哭声", "rl_bhks"},
    {"女飞吻", "rl_gfw"},
    {"女孩哭声", "rl_nhks"},
    {"女亲嘴", "rl_nqz"},
    {"女人哭声", "rl_nrks"},
    {"婴儿哭声", "rl_yrks"},
    {"婴儿笑声", "rl_yexs"},
    {"宝宝兴奋", "gx_bbxf"},
    {"傻笑声", "gx_sxs"},
    // Living
    {"电话铃声", "sh_dhls"},
    {"发动机音", "sh_fdjy"},
    {"防盗器", "sh_fdq"},
    {"鼓声", "sh_gs"},
    {"雷电声", "sh_lds"},
    {"摩托车", "sh_mtc"},
    {"敲键盘", "sh_qjp"},
    {"敲门声", "sh_qms"},
    {"散弹枪", "sh_sdq"},
    {"手枪声", "sh_sqs"},
}};

constexpr std::span<const SoundEntry> Slice(std::size_t first, std::size_t count)
{
    return std::span<const SoundEntry>(kEntries).subspan(first, count);
}

// The slices must follow one another without gap or overlap: each start is the sum of the counts
// before it (0, 9, 19, 35, 51), and 51 + 10 makes the full 61. First ids lie 200 apart, so a slice
// can hold up to 200 sounds before its ids run into the next category's.
constexpr std::array<SoundCategory, 5> kCategories{{
    {"Host", "mood_hotkey", 3600, Slice(0, 9)},
    {"MC", "mood_favorite", 3800, Slice(9, 10)},
    {"Humor", "mood_zonghe", 4000, Slice(19, 16)},
    {"Human", "mood_human", 4200, Slice(35, 16)},
    {"Living", "mood_animal", 4400, Slice(51, 10)},
}};

} // namespace

std::span<const SoundEntry> SoundCatalogue::Entries() { return kEntries; }

std::span<const SoundCategory> SoundCatalogue::Categories() { return kCategories; }

const SoundEntry* SoundCatalogue::EntryById(int id)
{
    for (const SoundCategory& category : kCategories) {
        // For id 3805, Host gives 205, beyond its 9 entries, and MC gives 5, which is row 14 of
        // the table. Id 3609 gives 9 for Host and negative positions for the rest, so it names
        // nothing.
        const int position = id - category.firstId;
        if (position >= 0 && position < static_cast<int>(category.entries.size()))
            return &category.entries[static_cast<std::size_t>(position)];
    }
    return nullptr;
}

std::string_view SoundCatalogue::ResourceNameById(int id)
{
    const SoundEntry* entry = EntryById(id);
    // An empty name is how PlayAndMark knows that the id is not built in and may be a user sound.
    return entry ? entry->resourceName : std::string_view();
}

const SOUI::ResourceEntry* SoundCatalogue::FindClip(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    return SOUI::FindResource(pack, kClipResourceType, resourceName);
}

std::span<const unsigned char> SoundCatalogue::ClipBytes(const SOUI::ResourcePack& pack, std::string_view resourceName)
{
    const SOUI::ResourceEntry* clip = FindClip(pack, resourceName);
    if (!clip || clip->size == 0)
        return {};
    return clip->bytes();
}
