#pragma once

#include "controls/SSkinAni.h"

namespace SOUI {

// An animated skin made from a GIF image ("gif").
//
// Attribute "src": "type:name" names a resource by type and name; any other
// value is the name of a resource of type "gif" (a value with more than one
// colon names the resource by its first field). A missing or empty resource
// and bytes that do not decode are logged and leave the skin without frames.
class SSkinGif : public SSkinAni {
    SOUI_CLASS_NAME(SSkinGif, SSkinAni, "gif");

public:
    int LoadFromFile(const std::string& path) override;
    int LoadFromMemory(std::span<const unsigned char> bytes) override;
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value, bool loading = false) override;
    // Loads the frames of a "src" value; false, logged, when the resource is
    // missing, empty or not an image.
    [[nodiscard]] bool LoadFromResource(std::string_view source);
};

} // namespace SOUI
