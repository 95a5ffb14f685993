/*
 * Fills an animated skin from a resource, a file or encoded bytes. Setting "src" runs
 * LoadFromResource, which splits the value, looks up the bytes and passes them to LoadFromMemory.
 * Both loaders hand their decoded frames straight to SetFrames, so a decode that yields no frames
 * empties the skin.
 */
#include "controls/SSkinGif.h"

#include "controls/ControlsLog.h"

#include "platform/ui/SApplication.h"

#include <string>

namespace SOUI {

namespace {

// Splits a "src" value into resource type and name.
void SplitSource(std::string_view value, std::string_view& type, std::string_view& name)
{
    // "png:logo" gives type png and name logo, "logo" gives type gif and name logo, and "a:b:c"
    // gives type gif and name a.
    const std::size_t colon = value.find(':');
    if (colon != std::string_view::npos && value.find(':', colon + 1) == std::string_view::npos) {
        type = value.substr(0, colon);
        name = value.substr(colon + 1);
        return;
    }
    type = "gif";
    // Without a colon the position is npos, and substr then takes the whole value.
    name = value.substr(0, colon);
}

} // namespace

bool SSkinGif::LoadFromResource(std::string_view source)
{
    std::string_view type, resName;
    SplitSource(source, type, resName);
    SApplication* app = SApplication::Instance();
    const ResourceEntry* res = app ? app->Resources().Find(type, resName) : nullptr;
    // A missing application object counts as a missing resource. Returning here leaves the frames
    // already held untouched.
    if (!res || res->size == 0) {
        QV_LOG_ERROR("gif skin: no resource " + std::string(type) + ":" + std::string(resName));
        return false;
    }
    if (LoadFromMemory(res->bytes()) == 0) {
        QV_LOG_ERROR("gif skin: resource is not an image: " + std::string(type) + ":" + std::string(resName));
        return false;
    }
    return true;
}

int SSkinGif::LoadFromFile(const std::string& path) { return SetFrames(DecodeImageFramesFromFile(path)); }

int SSkinGif::LoadFromMemory(std::span<const unsigned char> bytes) { return SetFrames(DecodeImageFrames(bytes)); }

bool SSkinGif::SetAttribute(std::string_view name, std::string_view value, bool loading)
{
    static constexpr SAttributeEntry<SSkinGif> kAttributes[] = {
        {"src", [](SSkinGif& skin, std::string_view v, bool) { return skin.LoadFromResource(v); }},
    };
    if (std::optional<bool> taken = SetFromTable(kAttributes, *this, name, value, loading))
        return *taken;
    return SSkinAni::SetAttribute(name, value, loading);
}

} // namespace SOUI
