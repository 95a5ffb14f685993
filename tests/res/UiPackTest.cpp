// The UI resource package as the toolkit and the board read it: every address
// loads and parses, every reference between the documents resolves, the skin
// images have the sizes and state counts their skins cut them into, and the
// named ids, menus and translation hold exactly the entries the program uses.

#include "UiPack.h"
#include "ProgramInfo.h"
#include "platform/core/ResourcePack.h"
#include "res/ui/NamedIds.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives every helper the same package object, so entry pointers from two separate lookups can be
// compared with each other.
const SOUI::ResourcePack& Pack()
{
    // Built on the first call and kept for the rest of the run; later calls return the same object
    // instead of calling jt6pack_Ui() again.
    static const SOUI::ResourcePack pack = jt6pack_Ui();
    return pack;
}

// A resource by its "type:name" address, split the way the toolkit splits it.
const SOUI::ResourceEntry* Find(std::string_view address)
{
    // The first colon separates type from name: "uidef:xml_init" becomes type "uidef" and name
    // "xml_init". An address with no colon counts as not found, which callers see as the same null
    // an unknown name gives.
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return nullptr;
    return SOUI::FindResource(Pack(), address.substr(0, colon), address.substr(colon + 1));
}

// Parses the XML resource at `address` into `doc`; an empty string on success,
// else what went wrong.
std::string Load(std::string_view address, pugi::xml_document& doc)
{
    // An absent resource and malformed XML both come back as non-empty text, so a caller needs
    // only one comparison with "" to cover both.
    const SOUI::ResourceEntry* entry = Find(address);
    if (!entry)
        return "missing";
    // The encoding is given explicitly, so pugixml does not guess it from the bytes. load_buffer
    // parses a private copy, which leaves the package data unchanged. With parse_default,
    // whitespace around text is kept, so captions are later compared exactly as they are stored.
    const pugi::xml_parse_result result =
        doc.load_buffer(entry->data, entry->size, pugi::parse_default, pugi::encoding_utf8);
    return result ? std::string() : std::string(result.description());
}

// Loads a document for tests that go straight on to its contents. A failure is recorded with
// EXPECT because gtest's ASSERT macros need a function returning void. The caller still gets a
// document, and since pugixml answers lookups on a null node with null nodes and empty strings,
// the comparisons that follow fail instead of crashing.
pugi::xml_document Parsed(std::string_view address)
{
    pugi::xml_document doc;
    const std::string error = Load(address, doc);
    EXPECT_EQ(error, "") << address;
    return doc;
}

// Every element below `node`, in document order.
void Collect(pugi::xml_node node, std::vector<pugi::xml_node>& out)
{
    // An element is pushed before the recursion into it, so a parent precedes its children and
    // siblings keep their file order. The menu test relies on this when it compares whole item
    // lists. `node` itself is not added.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) {
            out.push_back(child);
            Collect(child, out);
        }
}

// Collection starts at the document node, so the first entry is the document's root element; a
// caller that wants only what lies below must skip it. The nodes are handles into `doc`, which
// therefore has to outlive the returned vector.
std::vector<pugi::xml_node> Elements(const pugi::xml_document& doc)
{
    std::vector<pugi::xml_node> out;
    Collect(doc, out);
    return out;
}

// The part of a PNG's IHDR chunk that the tests compare. Nothing past that chunk is examined, so a
// match says nothing about whether the pixel data decodes.
struct PngHeader {
    std::uint32_t width;
    std::uint32_t height;
    int colourType; // 2 RGB, 3 palette, 6 RGB with alpha
};

// Accepts a null entry, so a lookup result can be passed in directly. A missing resource, one that
// is too short and one that is not a PNG all come back as nullopt.
std::optional<PngHeader> ReadPngHeader(const SOUI::ResourceEntry* entry)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes is the 8-byte signature plus a complete IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 of checksum. The null and size tests must come first, because the
    // comparisons and the reads below depend on them.
    if (!entry || entry->size < 33 || std::memcmp(entry->data, kSignature, 8) != 0
        || std::memcmp(entry->data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // PNG stores its integers with the most significant byte first, so they are assembled by
    // shifts, independent of the host's byte order. The bytes 00 00 01 A0 give 1 << 8 | 0xA0 =
    // 416. Each shifted byte is widened to an unsigned type first, so that a high top byte does
    // not shift into the sign bit of an int.
    auto be32 = [&](std::size_t at) {
        const unsigned char* p = entry->data + at;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    // The IHDR data begins at offset 16, after the signature (8), the chunk length (4) and the
    // chunk type (4). Width is at 16, height at 20, bit depth at 24, which is not read, and colour
    // type at 25.
    return PngHeader{be32(16), be32(20), entry->data[25]};
}

// The reference test and the named id test both walk this list. A layout left out of it is not
// covered by either.
const char* const kLayouts[] = {"LAYOUT:XML_MAINWND", "LAYOUT:XML_HOTKEYDLG", "LAYOUT:XML_MSGBOX", "LAYOUT:XML_TOOLTIP",
                                "LAYOUT:XML_SENDDATA"};
// The reference test scans these menus for skins, classes and strings. The menu contents test
// keeps its own list of addresses, so a new menu has to be entered in both places.
const char* const kMenus[] = {"smenu:menu_tray",     "smenu:menu_mood_hotkey", "smenu:menu_mood_hotkey2",
                              "smenu:menu_mood_add", "smenu:menu_mood_diy",    "smenu:menu_mood_diy2",
                              "smenu:menu_mood_fav"};

} // namespace

// Checks that each address finds a parseable document with the expected root element, and that
// changing the case of the address still leads to the same entry.
TEST(UiPack, EveryXmlAddressLoadsWhateverTheCaseAndParses)
{
    // The spellings mix upper and lower case on purpose: "Layout:Xml_MsgBox" and
    // "SMENU:MENU_MOOD_HOTKEY2" have to resolve just like the plain lower-case ones.
    const struct {
        const char* address;
        const char* root;
    } cases[] = {
        {"uidef:xml_init", "uidef"},
        {"values:string", "string"},
        {"values:skin", "skin"},
        {"values:color", "color"},
        {"LAYOUT:XML_MAINWND", "SOUI"},
        {"layout:xml_hotkeydlg", "SOUI"},
        {"Layout:Xml_MsgBox", "SOUI"},
        {"LAYOUT:XML_TOOLTIP", "SOUI"},
        {"LAYOUT:XML_SENDDATA", "SOUI"},
        {"smenu:menu_tray", "menuRoot"},
        {"smenu:menu_mood_hotkey", "menuRoot"},
        {"SMENU:MENU_MOOD_HOTKEY2", "menuRoot"},
        {"smenu:menu_mood_add", "menuRoot"},
        {"smenu:menu_mood_diy", "menuRoot"},
        {"smenu:menu_mood_diy2", "menuRoot"},
        {"smenu:menu_mood_fav", "menuRoot"},
        {"translator:en", "language"},
    };
    for (const auto& c : cases) {
        // Adds the address to every failure message in this iteration, as the checks below do not
        // print it themselves.
        SCOPED_TRACE(c.address);
        pugi::xml_document doc;
        ASSERT_EQ(Load(c.address, doc), "");
        EXPECT_STREQ(doc.document_element().name(), c.root);
        std::string upper = c.address;
        // The parameter is unsigned char because std::toupper is undefined for negative values
        // other than EOF, which a plain char can hold.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // This compares entry pointers, not contents, so both spellings must reach the very same
        // entry. The ASSERT above has already shown that the entry exists, so two nulls cannot
        // pass as equal here.
        EXPECT_EQ(Find(upper), Find(c.address));
    }
    for (const char* layout : kLayouts) {
        const pugi::xml_document doc = Parsed(layout);
        // Exactly one "root" is required. The named id test takes the first such child and would
        // look at nothing in a layout that lacked it.
        EXPECT_EQ(std::distance(doc.document_element().children("root").begin(),
                                doc.document_element().children("root").end()),
                  1)
            << layout;
    }
    // The counterpart to the successful lookups: an unknown name under a valid type must give
    // null, not some neighbouring entry.
    EXPECT_EQ(Find("layout:xml_nosuch"), nullptr);
}

// Pins the font and the three table addresses in the UI definition, then follows those addresses
// into the package. The title and version strings are checked against the values the program uses.
TEST(UiPack, UiDefinitionNamesItsFontAndTablesThatExist)
{
    const pugi::xml_document doc = Parsed("uidef:xml_init");
    const pugi::xml_node uidef = doc.child("uidef");
    EXPECT_STREQ(uidef.child("font").attribute("face").value(), "宋体");
    EXPECT_EQ(uidef.child("font").attribute("size").as_int(), 12);
    EXPECT_STREQ(uidef.child("string").attribute("src").value(), "values:string");
    EXPECT_STREQ(uidef.child("skin").attribute("src").value(), "values:skin");
    EXPECT_STREQ(uidef.child("color").attribute("src").value(), "values:color");
    // Looks up whatever address the document really holds, so this shows that the table exists
    // even where the literal comparisons above have failed.
    for (const char* table : {"string", "skin", "color"})
        EXPECT_NE(Find(uidef.child(table).attribute("src").value()), nullptr) << table;

    // In this table a string's name is its element name and its text is the "value" attribute,
    // unlike skins and classes, which carry a "name" attribute.
    const pugi::xml_document strings = Parsed("values:string");
    EXPECT_STREQ(strings.child("string").child("title").attribute("value").value(), "VELKOR JT6");
    // The version is held both in the resource and in kProgramVersion, so raising one without the
    // other fails here. Wrapping the text in a string_view compares characters, not pointers.
    EXPECT_EQ(std::string_view(strings.child("string").child("ver").attribute("value").value()), kProgramVersion);
}

// A skin, class or string named anywhere in the package exists: a typo here
// would leave a control unpainted without any error.
TEST(UiPack, EveryReferencedSkinClassAndStringExists)
{
    std::set<std::string> skins;
    for (pugi::xml_node skin : Parsed("values:skin").child("skin").children())
        skins.insert(skin.attribute("name").value());
    // Style classes are defined inside the UI definition itself, under "style", not in a separate
    // values table.
    const pugi::xml_document uidef = Parsed("uidef:xml_init");
    std::set<std::string> classes;
    for (pugi::xml_node cls : uidef.child("uidef").child("style").children("class"))
        classes.insert(cls.attribute("name").value());
    std::set<std::string> strings;
    for (pugi::xml_node s : Parsed("values:string").child("string").children())
        strings.insert(s.name());
    // Classes the layouts name but the package leaves undefined on purpose;
    // the toolkit treats an unknown class as none.
    const std::set<std::string> undefinedClasses = {"cls_txt_red"};

    // The UI definition is scanned too, since its own elements can refer to skins and strings, not
    // only the layouts and menus. Together that makes 1 + 5 + 7 = 13 documents.
    std::vector<std::string> documents = {"uidef:xml_init"};
    documents.insert(documents.end(), std::begin(kLayouts), std::end(kLayouts));
    documents.insert(documents.end(), std::begin(kMenus), std::end(kMenus));
    int references = 0;
    for (const std::string& address : documents) {
        const pugi::xml_document doc = Parsed(address);
        for (pugi::xml_node element : Elements(doc))
            for (pugi::xml_attribute a : element.attributes()) {
                const std::string name = a.name();
                const std::string value = a.value();
                // Besides plain "skin", any longer attribute name ending in "Skin" counts, such as
                // ncSkin, itemSkin or arrowSkin on the menus. The suffix is case-sensitive, so a
                // new attribute spelled differently would go unchecked.
                const bool isSkin = name == "skin" || (name.size() > 4 && name.ends_with("Skin"));
                // Names beginning with "_skin.sys." are not expected in the package's own skin
                // table, so they are neither looked up nor counted.
                if (isSkin && !value.starts_with("_skin.sys.")) {
                    ++references;
                    EXPECT_TRUE(skins.count(value)) << address << ": " << name << "=" << value;
                }
                // On any element other than "class" this attribute is a use of a class and must
                // match a definition or the list of deliberate exceptions.
                if (name == "class" && element.name() != std::string("class")) {
                    ++references;
                    EXPECT_TRUE(classes.count(value) || undefinedClasses.count(value)) << address << ": " << value;
                }
                // Any attribute may hold a string reference, so the value is tested whatever the
                // attribute is called. The prefix is 8 characters long, so "@string/title" leaves
                // "title" to look up.
                if (value.starts_with("@string/")) {
                    ++references;
                    EXPECT_TRUE(strings.count(value.substr(8))) << address << ": " << value;
                }
            }
    }
    // Guards against an empty pass: if the documents yielded no elements or the attribute tests
    // stopped matching, the loops would find nothing wrong. The count covers uses, not distinct
    // names.
    EXPECT_GT(references, 40);
}

// Works in two stages. The first fixes the pixel size and colour type of each image at both
// scales; the second walks the skin table and checks that each skin's image divides evenly into
// its states. Replacing an image with one of another size means updating the image table, and the
// new size must still divide by the state count.
TEST(UiPack, EverySkinCutsAnEmbeddedImageOfItsSizeIntoItsStates)
{
    // The values match the colour type byte that ReadPngHeader returns, so the two can be compared
    // directly.
    enum Colour { Rgb = 2, Palette = 3, Rgba = 6 };
    const struct {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        int colourType;
    } images[] = {
        {"image_btn_common_png", 416, 27, Rgba},
        {"image_btn_stop_png", 78, 26, Rgba},
        {"image_btn_close0_png", 90, 30, Rgba},
        {"image_dropbtn_png", 48, 16, Rgba},
        {"image_progress_bg_png", 28, 7, Rgba},
        {"image_progress_bar_png", 28, 7, Rgba},
        {"image_progress_vertical_bg_png", 2, 110, Rgb},
        {"image_slider_thumb_png", 60, 15, Rgba},
        {"image_shadow_png", 210, 143, Rgba},
        {"image_vscrollbar_png", 24, 44, Rgba},
        {"image_hscrollbar_png", 44, 24, Rgba},
        {"image_vscrollbar_white_png", 24, 44, Rgba},
        {"image_hscrollbar_white_png", 44, 24, Rgba},
        {"image_bg_dlg_png", 25, 66, Rgba},
        {"image_edit_bk_png", 258, 23, Palette},
        {"image_bg_round_white_png", 16, 14, Rgba},
        {"image_btn_check_black_blue_png", 258, 50, Rgba},
        {"image_btn_close_png", 114, 25, Rgba},
        {"image_btn_check_white_blue_png", 464, 34, Rgba},
        {"image_tip2_bg_png", 101, 44, Rgba},
        {"image_btn_chkswitch_png", 192, 12, Rgba},
        {"image_split_png", 5, 3, Rgba},
        {"image_tab_skin_png", 232, 24, Rgba},
        {"btn_check_black_blue2_png", 464, 34, Rgba},
        {"image_bg_png", 347, 490, Rgba},
        {"image_slider_bg_png", 80, 8, Rgba},
        {"image_slider_pos_png", 68, 8, Rgba},
        {"image_split_v_png", 1, 13, Rgba},
        {"image_menu_item_png", 200, 26, Rgba},
        {"image_menu_arrow_png", 32, 16, Rgba},
    };
    // Each also at twice the scale, for high-density screens.
    for (const auto& image : images) {
        // The table lists the single-scale size. For image_btn_common_png, 416 x 27, the "@2X"
        // image must therefore be 832 x 54, with the same colour type.
        for (const std::uint32_t scale : {1u, 2u}) {
            const std::string name = std::string(image.name) + (scale == 1 ? "" : "@2X");
            SCOPED_TRACE(name);
            // These names carry no type prefix, so the lookup passes "img" directly instead of
            // going through Find.
            const std::optional<PngHeader> png = ReadPngHeader(SOUI::FindResource(Pack(), "img", name));
            ASSERT_TRUE(png);
            EXPECT_EQ(png->width, image.width * scale);
            EXPECT_EQ(png->height, image.height * scale);
            EXPECT_EQ(png->colourType, image.colourType);
        }
    }

    // Skin name, kind and state count; the image comes from "src", or from
    // "srcVert" and "srcHorz" for the two-image scroll bars.
    const std::map<std::string, std::pair<std::string, int>> expected = {
        {"image_btn_common_png", {"imglist", 8}},
        {"image_btn_stop_png", {"imglist", 3}},
        {"image_btn_close0_png", {"imglist", 3}},
        {"image_dropbtn_png", {"imglist", 3}},
        {"image_progress_bg_png", {"imgframe", 4}},
        {"image_progress_bar_png", {"imgframe", 4}},
        {"image_progress_vertical_bg_png", {"imglist", 1}},
        {"image_slider_thumb_png", {"imglist", 4}},
        {"image_shadow_png", {"imgframe", 1}},
        {"image_vscrollbar_png", {"vscrollbar", 3}},
        {"image_vscrollbar_white_png", {"vscrollbar", 3}},
        {"skin_new_scrollbar", {"newScrollbar", 3}},
        {"skin_new_scrollbar_white", {"newScrollbar", 3}},
        {"image_bg_dlg_png", {"imgframe", 1}},
        {"image_edit_bk_png", {"imgframe", 1}},
        {"image_bg_round_white_png", {"imgframe", 1}},
        {"image_btn_check_black_blue_png", {"imgframe", 3}},
        {"image_btn_close_png", {"imglist", 3}},
        {"image_btn_check_white_blue_png", {"imglist", 8}},
        {"image_tip2_bg_png", {"imgframe", 1}},
        {"image_btn_chkswitch_png", {"imglist", 8}},
        {"image_split_png", {"imgframe", 1}},
        {"skin_tab_skin_png", {"imgframe", 4}},
        {"skin_btn_check_black_blue2_png", {"imgframe", 8}},
        {"image_bg_bg_png", {"imgframe", 1}},
        {"image_slider_bg_png", {"imgframe", 4}},
        {"image_slider_pos_png", {"imgframe", 4}},
        {"skin_split_v_png", {"imglist", 1}},
        {"skin_menu_item_png", {"imgframe", 2}},
        {"skin_menu_arrow_png", {"imglist", 2}},
    };
    // Collects the names actually met, so that the final size check can also reveal an expected
    // skin that the table lacks.
    std::set<std::string> seen;
    for (pugi::xml_node skin : Parsed("values:skin").child("skin").children()) {
        const std::string name = skin.attribute("name").value();
        SCOPED_TRACE(name);
        seen.insert(name);
        // Must be fatal: the at() calls below throw for a name that is not in the map.
        ASSERT_TRUE(expected.count(name));
        EXPECT_EQ(skin.name(), expected.at(name).first);
        // A skin without a "states" attribute counts as having one state, which is what the
        // single-state entries above are compared with.
        const int states = skin.attribute("states").as_int(1);
        EXPECT_EQ(states, expected.at(name).second);

        // Vertical strips are cut along the width, the horizontal scroll bar
        // image along its height.
        const std::pair<const char*, bool> sources[] = {{"src", true}, {"srcVert", true}, {"srcHorz", false}};
        int found = 0;
        for (const auto& [attribute, alongWidth] : sources) {
            // pugixml returns an empty string for an absent attribute, so this skips the sources a
            // skin does not use.
            const std::string value = skin.attribute(attribute).value();
            if (value.empty())
                continue;
            ++found;
            ASSERT_TRUE(value.starts_with("IMG:")) << value;
            const std::optional<PngHeader> png = ReadPngHeader(Find(value));
            ASSERT_TRUE(png) << value;
            // The strip direction decides which side must divide. image_btn_common_png has 8
            // states over a width of 416, so 52 pixels each; a horizontal scroll bar image of 44 x
            // 24 with 3 states is cut along its height into 8 pixels each.
            const std::uint32_t extent = alongWidth ? png->width : png->height;
            // Only the image named by the skin is divided here. The first stage holds the "@2X"
            // image to exactly twice that size, and doubling a side that divides evenly keeps it
            // divisible.
            EXPECT_EQ(extent % states, 0u) << value << " does not cut into " << states << " states";
        }
        // Catches a skin with no image source at all, which the loop above would pass over
        // silently, and a newScrollbar with only one of its two images.
        EXPECT_EQ(found, skin.name() == std::string("newScrollbar") ? 2 : 1);
    }
    // Each name seen was already required to be in `expected`, so equal sizes mean that the two
    // sets of names are the same.
    EXPECT_EQ(seen.size(), expected.size());
}

// Each size is a separate resource whose name ends in its edge length, such as icon_logo_48, and
// has to be square with an alpha channel.
TEST(UiPack, IconComesInEverySizeAndPlainNameIsTheSmallOne)
{
    for (std::uint32_t size : {16u, 24u, 32u, 48u, 64u, 96u, 128u, 256u}) {
        const std::string name = "icon_logo_" + std::to_string(size);
        const std::optional<PngHeader> png = ReadPngHeader(SOUI::FindResource(Pack(), "icon", name));
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, size);
        EXPECT_EQ(png->height, size);
        EXPECT_EQ(png->colourType, 6);
    }
    // Goes through Find in upper case, so it also covers an address of type "icon" written in
    // another case. The name without a size must lead to the 16-pixel image.
    const std::optional<PngHeader> plain = ReadPngHeader(Find("ICON:ICON_LOGO"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 16u);
}

namespace {

// Finds a name by binary search, which gives right answers only while the table is sorted by byte
// value. The test below checks that order before it relies on this function.
const jt6res::NamedId* LookUp(std::string_view name)
{
    const auto ids = jt6res::NamedIds();
    // string_view orders characters as unsigned bytes, just as strcmp does, so the search and the
    // sort check agree. Upper case comes before the underscore and the underscore before lower
    // case: btnSwitch precedes btn_close, as 'S' is 0x53 and '_' is 0x5F.
    const auto it = std::lower_bound(ids.begin(), ids.end(), name, [](const jt6res::NamedId& n, std::string_view key) {
        return std::string_view(n.name) < key;
    });
    // lower_bound returns the first name not less than the key, which may be a different name or
    // the end. The end test has to come before the dereference.
    return it != ids.end() && std::string_view(it->name) == name ? &*it : nullptr;
}

} // namespace

// Fixes the table's order and exact contents, then compares it with the layouts. A control added
// to a layout under a new name needs an entry in the table and one in the list below.
TEST(UiPack, NamedIdsAreSortedAndResolveEveryLayoutName)
{
    const auto ids = jt6res::NamedIds();
    // Strictly less, so a duplicate name fails as well as a misplaced one. Starting at 1 leaves a
    // preceding entry to compare with.
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(std::strcmp(ids[i - 1].name, ids[i].name), 0) << ids[i - 1].name << " / " << ids[i].name;
    for (const jt6res::NamedId& n : ids)
        EXPECT_LE(std::strlen(n.name), 51u) << n.name;

    // The order of this list does not matter, since each name is looked up separately: mood_mine
    // stands among the txt_ names here, while the real table must keep it in sorted position.
    const std::pair<const char*, int> expected[] = {
        {"_name_start", 65535},
        {"btnCancel", 65546},
        {"btnOK", 1},
        {"btnSwitch", 65551},
        {"btn_close", 65536},
        {"btn_mood_stop", 5101},
        {"button1st", 65552},
        {"button2nd", 65553},
        {"button3rd", 65554},
        {"chk_enable_hotkey", 5102},
        {"mood_animal", 65543},
        {"mood_effect", 65557},
        {"mood_favorite", 65540},
        {"mood_hotkey", 65539},
        {"mood_human", 65542},
        {"mood_zonghe", 65541},
        {"moodwnd", 65537},
        {"moodwndtab", 65538},
        {"msgicon", 65549},
        {"msgtext", 65550},
        {"msgtitle", 65548},
        {"progress_mood_play", 65544},
        {"slider_mood_volume", 3325},
        {"txt_hotkey_hint", 65558},
        {"mood_mine", 65559},
        {"txt_hotkey_input", 65556},
        {"txt_input", 65547},
        {"txt_tip", 65555},
        {"txt_title", 65545},
    };
    // With the sizes equal and every listed name found below, the table can hold no further names.
    EXPECT_EQ(ids.size(), std::size(expected));
    for (const auto& [name, id] : expected) {
        const jt6res::NamedId* found = LookUp(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->id, id) << name;
    }
    // Unlike resource addresses, these names are case-sensitive: "btnOK" exists and "btnok" must
    // not match it.
    EXPECT_EQ(LookUp("btnok"), nullptr) << "names are matched exactly";

    // Every control named in a layout gets an id from the table, and an id
    // written in the layout agrees with it.
    for (const char* layout : kLayouts) {
        const pugi::xml_document doc = Parsed(layout);
        std::vector<pugi::xml_node> controls;
        // Collect leaves out the node it starts from, so the controls below "root" are checked but
        // not "root" itself.
        Collect(doc.child("SOUI").child("root"), controls);
        for (pugi::xml_node control : controls) {
            const char* name = control.attribute("name").value();
            // Controls without a name take no part in the lookup, even if they carry an id.
            if (!*name)
                continue;
            const jt6res::NamedId* found = LookUp(name);
            ASSERT_NE(found, nullptr) << layout << ": " << name;
            // The id attribute is optional in a layout. Where it is present it must equal the
            // table's value, so changing an id means changing both.
            if (control.attribute("id")) {
                EXPECT_EQ(control.attribute("id").as_int(), found->id) << layout << ": " << name;
            }
        }
    }
}

// Pins the board's grid description and its tab pages, in order, with each page's title, view name
// and scroll speed.
TEST(UiPack, MainLayoutCarriesTheBoardGridAndItsSixPages)
{
    const pugi::xml_document doc = Parsed("LAYOUT:XML_MAINWND");
    // Searches the tree depth first and stops at the first element with this name, so the board
    // may be nested at any depth. No match gives a null node, which the ASSERT below catches.
    const pugi::xml_node board = doc.child("SOUI").find_node(
        [](pugi::xml_node n) { return std::string_view(n.attribute("name").value()) == "moodwnd"; });
    ASSERT_TRUE(board);
    EXPECT_STREQ(board.attribute("moodItemLayout").value(),
                 "0@5@2@-15@0@cls_moodbtn@cls_btn_add@cls_moodbtn_hk@cls_mood_hk_txt");

    // The title and the view name are independent texts: "Humor" belongs to mood_zonghe and
    // "Living" to mood_animal. Renaming a tab does not rename its view, whose name must stay in
    // the named id table.
    const std::tuple<const char*, const char*, int> pages[] = {
        {"Host", "mood_hotkey", 55}, {"MC", "mood_favorite", 40},   {"Humor", "mood_zonghe", 39},
        {"Human", "mood_human", 40}, {"Living", "mood_animal", 20}, {"我的音效", "mood_mine", 40},
    };
    const pugi::xml_node tabs = board.child("tabctrl");
    ASSERT_STREQ(tabs.attribute("name").value(), "moodwndtab");
    std::size_t i = 0;
    for (pugi::xml_node page : tabs.children("page")) {
        // Stops a surplus page from indexing past the table: a seventh page arrives with i at 6
        // and fails here. Too few pages are caught by the final count after the loop.
        ASSERT_LT(i, std::size(pages));
        const auto& [title, view, speed] = pages[i++];
        EXPECT_STREQ(page.attribute("title").value(), title);
        EXPECT_STREQ(page.child("scrollview").attribute("name").value(), view);
        EXPECT_EQ(page.child("scrollview").attribute("scrollSpeed").as_int(), speed);
    }
    EXPECT_EQ(i, std::size(pages));
}

// Flattens each menu into a list of depth, id and caption and compares it whole, so a moved,
// missing or extra item fails. The root attributes are compared in the same way, which holds all
// seven menus to one look.
TEST(UiPack, MenusHoldTheirItemsInOrderWithOneLook)
{
    // The defaulted comparison covers all three fields and is what lets whole vectors be compared
    // with EXPECT_EQ.
    struct Item {
        int depth;
        int id;
        std::string text;
        bool operator==(const Item&) const = default;
    };
    // The device key submenu that opens four of the menus: a top-level caption with three items
    // nested one level below it.
    const std::vector<Item> keys = {{0, 5243, "载入设备"}, {1, 100, "按键A"}, {1, 101, "按键B"}, {1, 102, "按键C"}};
    // Takes the tail by value and appends it to a copy, so `keys` stays unchanged for the next
    // menu.
    auto with = [&](std::vector<Item> tail) {
        std::vector<Item> all = keys;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::map<std::string, std::vector<Item>> menus = {
        {"smenu:menu_tray",
         {{0, 7, "显示窗口"},
          {0, 10, "退出"},
          {0, 0, "-"},
          {0, 6100, "输出"},
          {1, 6110, "系统默认"},
          {0, 6101, "虚拟麦克风"},
          {0, 6102, "叠加播放"}}},
        {"smenu:menu_mood_hotkey", with({{0, 5222, "设置热键"}})},
        {"smenu:menu_mood_hotkey2", with({{0, 5222, "修改热键"}, {0, 5223, "删除热键"}})},
        {"smenu:menu_mood_add", {{0, 5220, "添加音效"}}},
        {"smenu:menu_mood_diy", with({{0, 5222, "设置热键"}, {0, 5230, "重命名"}, {0, 5231, "删除"}})},
        {"smenu:menu_mood_diy2",
         with({{0, 5222, "修改热键"}, {0, 5223, "删除热键"}, {0, 5230, "重命名"}, {0, 5231, "删除"}})},
        {"smenu:menu_mood_fav", {{0, 5232, "取消收藏"}}},
    };
    // Compared as a complete map, so an additional attribute on a menu's root fails just as a
    // missing or changed one does.
    const std::map<std::string, std::string> look = {
        {"ncSkin", "image_bg_round_white_png"},
        {"trCtx", "dlg_main"},
        {"itemHeight", "26dp"},
        {"iconPos", "4dp,4dp"},
        {"textOffset", "5dp"},
        {"iconBarWidth", "24dp"},
        {"arrowSkin", "skin_menu_arrow_png"},
        {"maxWidth", "180dp"},
        {"minWidth", "100dp"},
        {"margin", "5,5,5,5"},
        {"itemSkin", "skin_menu_item_png"},
    };
    for (const auto& [address, items] : menus) {
        SCOPED_TRACE(address);
        const pugi::xml_document doc = Parsed(address);
        const pugi::xml_node root = doc.child("menuRoot");
        std::map<std::string, std::string> attributes;
        for (pugi::xml_attribute a : root.attributes())
            attributes[a.name()] = a.value();
        EXPECT_EQ(attributes, look);

        std::vector<Item> actual;
        for (pugi::xml_node item : Elements(doc)) {
            // Elements also returns the menuRoot element itself, which is not an item.
            if (item == root)
                continue;
            // A separator has no id or caption to read, so it is recorded as the fixed entry {0,
            // 0, "-"}, matching the one listed for the tray menu.
            if (std::string_view(item.name()) == "sep") {
                actual.push_back({0, 0, "-"});
                continue;
            }
            EXPECT_STREQ(item.name(), "menuItem");
            EXPECT_STREQ(item.attribute("colorTextHover").value(), "#ffffff");
            EXPECT_STREQ(item.attribute("colorTextPush").value(), "#ffffff");
            // Only two levels are told apart: anything not directly under the root is recorded as
            // depth 1. A third menu level would need a real depth count here.
            const int depth = item.parent() == root ? 0 : 1;
            // child_value() returns the element's own first text, so a parent item yields its
            // caption and not those of its nested items. An item without an id would read as 0.
            actual.push_back({depth, item.attribute("id").as_int(), item.child_value()});
        }
        EXPECT_EQ(actual, items);
    }
}

// Holds the English table to an exact set of pairs. The source texts include the menu captions
// checked above, but neither test compares the two lists, so rewording a caption in a menu needs
// the matching change to the source text here.
TEST(UiPack, TranslationHasEveryEntryWithItsExactText)
{
    const pugi::xml_document doc = Parsed("translator:en");
    const pugi::xml_node language = doc.child("language");
    EXPECT_STREQ(language.attribute("name").value(), "en");
    EXPECT_STREQ(language.attribute("guid").value(), "{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}");
    const pugi::xml_node context = language.child("context");
    // There must be a single context and it must have no name attribute; all messages are then
    // read from that one.
    EXPECT_FALSE(context.attribute("name"));
    EXPECT_FALSE(context.next_sibling("context"));

    std::map<std::string, std::string> entries;
    for (pugi::xml_node message : context.children("message")) {
        const std::string source = message.child_value("source");
        // emplace leaves an existing key alone and reports false, so a repeated source text is
        // noticed instead of silently replacing the earlier translation.
        EXPECT_TRUE(entries.emplace(source, message.child_value("translation")).second) << "twice: " << source;
    }

    // Both sides are compared to the last character, including punctuation and spaces. Where a
    // source text contains %s, its translation contains it as well, and a reworded entry has to
    // keep it.
    const std::pair<const char*, const char*> expected[] = {
        // windows, menus and messages
        {"Close", "Close"},
        {"确定", "OK"},
        {"Hotkey", "Hotkey"},
        {"Stop", "Stop"},
        {"载入设备", "Save to device"},
        {"按键A", "Button A"},
        {"按键B", "Button B"},
        {"按键C", "Button C"},
        {"修改热键", "Modify hotkey"},
        {"请输入热键", "Type in hotkey"},
        {"删除热键", "Delete hotkey"},
        {"设置热键", "Set hotkey"},
        {"播放失败，请确认播放设备有效！", "The playback device is invalid!"},
        {"未找到声音资源", "No sound resource found"},
        {"错误", "Error"},
        {"创建线程失败", "Create thread failed"},
        {"播放失败，未找到资源！", "Play failed, no resource found!"},
        {"提示", "Prompt"},
        {"取消", "Cancel"},
        {"中止", "Abort"},
        {"重试", "Retry"},
        {"是", "Yes"},
        {"否", "No"},
        {"忽略", "Ignore"},
        {"显示窗口", "Show window"},
        {"退出", "Exit"},
        {"输出", "Output"},
        {"系统默认", "System default"},
        {"虚拟麦克风", "Virtual microphone"},
        {"叠加播放", "Overlapping sounds"},
        {"添加文件夹", "Add folder"},
        {"添加音效", "Add sound"},
        // "My sounds"
        {"我的音效", "My sounds"},
        {"添加音效…", "Add sound…"},
        {"正在添加… %s", "Adding… %s"},
        {"以下文件未能添加：", "These files could not be added:"},
        {"无法读取该文件", "the file cannot be read"},
        {"文件中没有声音", "the file holds no sound"},
        {"声音超过 10 分钟", "the sound is longer than 10 minutes"},
        {"无法解码该格式", "this format cannot be decoded"},
        {"已取消", "cancelled"},
        {"无法保存该声音", "the sound could not be stored"},
        {"确定删除“%s”吗？它的声音文件也将被删除。", "Delete \"%s\"? Its sound file is deleted too."},
        {"删除音效", "Delete sound"},
        {"设备按键只能存入这个声音的前 %s 秒。", "Only the first %s seconds of this sound fit into the device key."},
        {"声音文件不存在", "The sound file is missing"},
        {"声音文件已损坏", "The sound file is damaged"},
        {"删除", "Delete"},
        {"重命名", "Rename"},
        {"取消收藏", "Remove from favourites"},
        {"热键已经被其他特效占用，设置热键失败！", "This hotkey is taken by another sound; it was not set."},
        {"请加上 Ctrl 或 Alt：此键用于打字", "Add Ctrl or Alt: typing needs this key"},
        // captions of the built-in sounds
        {"出场音效", "Come to the stage"},
        {"尴尬1", "Embarrass1"},
        {"尴尬2", "Embarrass2"},
        {"欢呼尖叫", "Cheers and screams"},
        {"欢呼掌声", "Cheering applause"},
        {"么么哒", "Sweet"},
        {"小哄笑", "Little laughter"},
        {"邪恶的笑", "Evil smile"},
        {"轻微掌声", "Slight applause"},
        {"风趣", "Humour"},
        {"欢快音乐", "Cheerful"},
        {"机枪扫射", "Gun"},
        {"救护车", "Ambulance"},
        {"紧张气氛", "Nervous"},
        {"警车呼啸", "Police car"},
        {"灭灯", "Light off"},
        {"亮灯", "Light on"},
        {"前奏音效", "Prelude"},
        {"游戏结束", "Game over"},
        {"暴笑声", "Bursts laughter"},
        {"哆啦A梦", "Doraemon"},
        {"尴尬声", "Cheerful"},
        {"搞笑1", "Funny1"},
        {"搞笑2", "Funny2"},
        {"搞笑狗叫", "Funny dog barks"},
        {"滑跤", "Slip"},
        {"奸笑", "Sinister smile"},
        {"警笛", "Siren"},
        {"沮丧", "Sad"},
        {"狼叫声", "Wolf"},
        {"母鸡下蛋", "Hen chuckle"},
        {"鸟叫声", "Cheep"},
        {"牛叫声", "Bellow"},
        {"刷牙齿", "Brush teeth"},
        {"猪叫声", "Oink"},
        {"打饱嗝", "Burp"},
        {"鞭打", "Whip"},
        {"打呼噜", "Snore"},
        {"打人拳声", "Punch"},
        {"哆嗦声音", "Tremble"},
        {"咳嗽声", "Cough"},
        {"男飞吻", "Men kiss"},
        {"男孩哭声", "Boy's crying "},
        {"女飞吻", "Women kiss"},
        {"女孩哭声", "Girl's crying"},
        {"女亲嘴", "Kiss"},
        {"女人哭声", "Women's crying"},
        {"婴儿哭声", "Baby's crying"},
        {"婴儿笑声", "Baby's laughter"},
        {"宝宝兴奋", "Happy baby"},
        {"傻笑声", "Smirk"},
        {"电话铃声", "Ring"},
        {"发动机音", "Motor"},
        {"防盗器", "Burglar alarm"},
        {"鼓声", "Drum"},
        {"雷电声", "Thunder and lightning"},
        {"摩托车", "Motorcycle"},
        {"敲键盘", "Typing"},
        {"敲门声", "Knock"},
        {"散弹枪", "Scattergun"},
        {"手枪声", "Pistol"},
    };
    // Together with the lookups below this makes the match exact: an entry added to the package
    // but not to this list changes the count and fails.
    EXPECT_EQ(entries.size(), std::size(expected));
    for (const auto& [source, translation] : expected) {
        // Fatal, because at() on the next line would throw for a missing source text.
        ASSERT_TRUE(entries.count(source)) << source;
        EXPECT_EQ(entries.at(source), translation) << source;
    }

    // These stay as stored in the English interface.
    for (const char* untranslated :
         {"Data is being transmitted. Please wait", "Host", "MC", "Humor", "Human", "Living"})
        EXPECT_FALSE(entries.count(untranslated)) << untranslated;
}
