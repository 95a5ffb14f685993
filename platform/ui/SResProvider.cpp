/*
 * Finds resources by type and name in a list of packs and hands them out as bytes, parsed XML or
 * shared images. Every loader resolves its address through Find, so all of them follow the same
 * pack order. LoadImage adds a cache that const calls may fill; LoadIcon and LoadIconSizes only
 * choose a resource name and leave the loading to it.
 */
#include "platform/ui/SResProvider.h"

#include "platform/ui/TextParse.h"
#include "platform/ui/UiLog.h"

#include <pugixml.hpp>

namespace SOUI {

// Inserting at the front lets a later pack override an earlier one. The image cache is not
// cleared, so an image loaded before keeps coming from the pack it was found in.
void SResProvider::AddPack(const ResourcePack& pack) { packs_.insert(packs_.begin(), pack); }

void SResProvider::SplitAddress(std::string_view address, std::string_view defaultType, std::string_view& type,
                                std::string_view& name)
{
    // Only the first colon splits: "ICON:LOGO:16" gives "ICON" and "LOGO:16". A leading colon
    // gives an empty type, not the default. Both results are views into the arguments and must not
    // outlive them.
    std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        type = defaultType;
        name = address;
    } else {
        type = address.substr(0, colon);
        name = address.substr(colon + 1);
    }
}

const ResourceEntry* SResProvider::Find(std::string_view type, std::string_view name) const
{
    for (const ResourcePack& pack : packs_)
        if (const ResourceEntry* e = FindResource(pack, type, name))
            return e;
    return nullptr;
}

std::span<const unsigned char> SResProvider::GetBytes(std::string_view address, std::string_view defaultType) const
{
    std::string_view type, name;
    SplitAddress(address, defaultType, type, name);
    const ResourceEntry* e = Find(type, name);
    // A missing resource and one of zero length look the same here; HasResource tells them apart.
    return e ? e->bytes() : std::span<const unsigned char>{};
}

bool SResProvider::HasResource(std::string_view address, std::string_view defaultType) const
{
    std::string_view type, name;
    SplitAddress(address, defaultType, type, name);
    return Find(type, name) != nullptr;
}

bool SResProvider::LoadXml(pugi::xml_document& doc, std::string_view address, std::string_view defaultType) const
{
    std::string_view type, name;
    SplitAddress(address, defaultType, type, name);
    const ResourceEntry* e = Find(type, name);
    if (!e) {
        SOUI_LOG_ERROR("XML resource not found: " + std::string(address));
        return false;
    }
    // load_buffer parses a private copy, so the embedded bytes stay unchanged. The encoding is
    // fixed to UTF-8 instead of being detected.
    pugi::xml_parse_result r = doc.load_buffer(e->data, e->size, pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        SOUI_LOG_ERROR("XML resource " + std::string(address) + " is not well-formed: " + r.description()
                       + " at offset " + std::to_string(r.offset));
        return false;
    }
    return true;
}

SImagePtr SResProvider::LoadImage(std::string_view address, int scale) const
{
    std::string_view type, name;
    SplitAddress(text::Trim(address), "IMG", type, name);
    std::string chosen(name);
    // Normalized before the key is built, so scale 0 and scale 100 share one cached image.
    if (scale <= 0)
        scale = 100;
    // On a screen of scale 200, "logo" at scale 100 becomes "logo@2X" at scale 200 if that
    // resource exists. A request already at 200 or more is left alone.
    if (scale_ >= kDoubleDensityFrom && scale < 200 && Find(type, DoubleDensityName(name))) {
        chosen = DoubleDensityName(name);
        scale *= 2;
    }
    // Built from the final name and scale, in lower case so that spellings differing only in case
    // share an image. The example above gives "img:logo@2x@200".
    std::string key = text::ToLower(type) + ":" + text::ToLower(chosen) + "@" + std::to_string(scale);
    if (auto it = images_.find(key); it != images_.end())
        return it->second;
    // Failures are not cached: each further request searches and logs again.
    const ResourceEntry* e = Find(type, chosen);
    if (!e) {
        SOUI_LOG_ERROR("image resource not found: " + std::string(address));
        return nullptr;
    }
    SImagePtr img = DecodeImageOnFirstUse(e->bytes(), background_ ? &decoder_ : nullptr, scale);
    if (!img) {
        SOUI_LOG_ERROR("resource is not a decodable image: " + std::string(address));
        return nullptr;
    }
    images_.emplace(std::move(key), img);
    return img;
}

SImagePtr SResProvider::LoadIcon(std::string_view address) const
{
    std::string_view a = text::Trim(address);
    // "ICON_LOGO:16" is a name and a size; "ICON:ICON_LOGO" a type and a name.
    std::string_view name = a;
    std::size_t colon = a.rfind(':');
    int size = 0;
    // The last part counts as a size only if it parses as a number; otherwise size stays 0 and the
    // name stays whole.
    if (colon != std::string_view::npos && text::ParseInt(a.substr(colon + 1), size))
        name = a.substr(0, colon);
    if (name.find(':') == std::string_view::npos) {
        // The image of that size, when the package has one ("ICON_LOGO_32").
        const std::string sized = std::string(name) + "_" + std::to_string(size);
        const std::string doubled = std::string(name) + "_" + std::to_string(size * 2);
        // For "ICON_LOGO:16" on a dense screen the order is ICON_LOGO_32, ICON_LOGO_16, then
        // ICON_LOGO. Passing 200 also keeps LoadImage from looking for an "@2X" version of the
        // doubled image.
        if (size > 0 && scale_ >= kDoubleDensityFrom && Find("ICON", doubled))
            return LoadImage("ICON:" + doubled, 200);
        if (size > 0 && Find("ICON", sized))
            return LoadImage("ICON:" + sized);
        if (Find("ICON", name))
            return LoadImage(std::string("ICON:") + std::string(name));
        // The last resort is an "IMG" resource of that name; LoadImage logs the error if that is
        // missing too.
        return LoadImage(name);
    }
    return LoadImage(name);
}

std::vector<SImagePtr> SResProvider::LoadIconSizes(std::string_view address) const
{
    std::string_view name = text::Trim(address);
    if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
        name = name.substr(0, colon);
    std::vector<SImagePtr> images;
    for (int size : kIconSizes) {
        const std::string sized = std::string(name) + "_" + std::to_string(size);
        // Checked first so that sizes the packs lack are skipped without a logged error. The
        // ascending kIconSizes gives the order of the result.
        if (Find("ICON", sized))
            if (SImagePtr img = LoadImage("ICON:" + sized))
                images.push_back(std::move(img));
    }
    return images;
}

} // namespace SOUI
