#pragma once

#include "platform/core/ResourcePack.h"
#include "platform/ui/SImage.h"
#include "platform/ui/SImageDecodeQueue.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace SOUI {

// The resources the toolkit reads, from the embedded packs that were added.
// Addresses are "type:name" (a bare name has the caller's default type);
// both parts compare without regard to case. Bytes are returned in place.
class SResProvider {
public:
    // Adds a pack; packs added later are searched first.
    void AddPack(const ResourcePack& pack);

    // Splits "type:name" at the first colon; without one, type = defaultType.
    static void SplitAddress(std::string_view address, std::string_view defaultType, std::string_view& type,
                             std::string_view& name);

    const ResourceEntry* Find(std::string_view type, std::string_view name) const;
    // The bytes of the resource at `address`, empty when there is none.
    std::span<const unsigned char> GetBytes(std::string_view address, std::string_view defaultType = "") const;
    bool HasResource(std::string_view address, std::string_view defaultType = "") const;

    // Parses the XML resource at `address` into `doc`. False, with an error
    // logged, when the resource is missing or not well-formed.
    [[nodiscard]] bool LoadXml(pugi::xml_document& doc, std::string_view address,
                               std::string_view defaultType = "LAYOUT") const;

    // The image at `address` (default type "IMG"), made once and shared; a
    // PNG's pixels are decoded when first drawn, or with background decoding
    // on, on a worker thread from now on, ready for the first drawing. nullptr, with an error
    // logged, when it is missing or no image.
    //
    // `scale` is the density the resource was drawn for (SImage::Scale). On a
    // screen of scale 150 or more, an image of scale below 200 gives way to
    // its double-density version "NAME@2X" of the same type where the
    // package has one (scale twice `scale`); the other version is never
    // decoded.
    [[nodiscard]] SImagePtr LoadImage(std::string_view address, int scale = 100) const;
    // An icon: "ICON_LOGO" or "ICON_LOGO:16" (an "ICON" resource holding a
    // PNG or ICO; the size suffix picks the nearest size where the backend
    // can; on a screen of scale 150 or more the image of twice that size,
    // at scale 200, where there is one). nullptr when there is none.
    [[nodiscard]] SImagePtr LoadIcon(std::string_view address) const;
    // Every size the package holds of the icon of `address` ("ICON_LOGO:32"
    // or "ICON_LOGO": the images "ICON_LOGO_16", "ICON_LOGO_24", ...), smallest
    // first; empty when it has none.
    [[nodiscard]] std::vector<SImagePtr> LoadIconSizes(std::string_view address) const;
    // The icon sizes looked for.
    static constexpr int kIconSizes[] = {16, 20, 22, 24, 32, 40, 48, 64, 96, 128, 256};

    // The screen's scale in percent (100 normal, 200 for a double-density
    // screen), which picks the images loaded from now on.
    void SetScale(int percent) { scale_ = percent > 0 ? percent : 100; }
    int GetScale() const { return scale_; }
    static constexpr int kDoubleDensityFrom = 150;
    // The name of the double-density version of an image resource.
    static std::string DoubleDensityName(std::string_view name) { return std::string(name) + "@2X"; }

    // Images loaded from now on decode on a worker thread. Whoever turns it
    // on makes sure StopDecoding runs before the process exits (the
    // application object does): the backend's decoders are torn down at exit.
    void DecodeImagesInBackground() { background_ = true; }
    // Ends the decoding of images on the worker (before the backend goes);
    // images not decoded yet decode on first use.
    void StopDecoding()
    {
        background_ = false;
        decoder_.Stop();
    }

private:
    std::vector<ResourcePack> packs_;
    mutable std::map<std::string, SImagePtr> images_;
    mutable SImageDecodeQueue decoder_;
    bool background_ = false;
    int scale_ = 100;
};

} // namespace SOUI
