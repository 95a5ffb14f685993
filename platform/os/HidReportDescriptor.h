#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/HidBackend.h"

// Reads the report layout out of a HID report descriptor: how long the
// longest report of each kind is and whether reports are numbered.
namespace jt6os {

struct HidReportLayout {
    // True when the descriptor declares report IDs: every report then starts
    // with its ID on the wire. Otherwise reports carry no ID byte at all.
    bool numbered = false;
    // Longest input, output and feature report, each counting one leading
    // report-ID byte whether or not the device sends it (a device without
    // numbered reports is given a 0 there), 0 when there is no such report.
    int inputLength = 0;
    int outputLength = 0;
    int featureLength = 0;

    HidReportLengths Lengths() const { return {inputLength, outputLength}; }
};

// Parses the descriptor. False, with layout untouched, for a malformed
// descriptor (an item running past the end, a Pop without Push, nesting too
// deep) and for one declaring a report whose length does not fit an int.
[[nodiscard]] bool ParseHidReportDescriptor(const uint8_t* data, size_t size, HidReportLayout& layout);

} // namespace jt6os
