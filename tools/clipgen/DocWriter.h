#pragma once

// The Markdown page that lists every clip with its measured figures.

#include "tools/clipgen/ClipTable.h"

#include <string>
#include <vector>

namespace clipgen {

struct RenderedClip {
    const ClipSpec* spec;
    std::vector<unsigned char> wave; // the complete file image
    Signal samples;                  // as stored, after rounding to 16 bits
};

std::string clipsDocument(const std::vector<RenderedClip>& clips);

} // namespace clipgen
