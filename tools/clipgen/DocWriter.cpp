#include "tools/clipgen/DocWriter.h"

#include "tools/clipgen/Loudness.h"

#include <algorithm>
#include <cstdio>

namespace clipgen {

namespace {

std::string format(const char* fmt, double a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

} // namespace

std::string clipsDocument(const std::vector<RenderedClip>& clips)
{
    std::string out = "# Built-in sound clips\n"
                      "\n"
                      "Written by `clipgen --doc`; do not edit by hand. The build runs `clipgen` to synthesize\n"
                      "every clip (`tools/clipgen`) and embeds them as resources of type \"WAVE\" under the\n"
                      "upper-case resource name: RIFF WAVE, PCM, 1 channel, 48000 samples per second, 16 bits.\n"
                      "Each clip is mastered to the same integrated loudness with its sample peaks under -1 dBFS.\n"
                      "\n"
                      "Loudness is K-weighted and gated (400 ms blocks, 75 % overlap, gates at -70 LUFS and 10 LU\n"
                      "below the ungated mean).\n"
                      "\n"
                      "| Id | Resource | Caption | English caption | Seconds | Bytes | Peak dBFS | Loudness LUFS |\n"
                      "|---:|---|---|---|---:|---:|---:|---:|\n";
    double lo = 0, hi = 0;
    bool first = true;
    for (const RenderedClip& c : clips) {
        const double loud = integratedLoudness(c.samples);
        lo = first ? loud : std::min(lo, loud);
        hi = first ? loud : std::max(hi, loud);
        first = false;
        out += "| " + std::to_string(c.spec->id) + " | " + resourceName(*c.spec) + " | " + c.spec->caption + " | \""
               + c.spec->english + "\" | " + format("%.2f", durationOf(c.samples)) + " | "
               + std::to_string(c.wave.size()) + " | " + format("%.1f", peakDbfs(c.samples)) + " | "
               + format("%.1f", loud) + " |\n";
    }
    out += "\n" + std::to_string(clips.size()) + " clips; loudness from " + format("%.1f", lo) + " to "
           + format("%.1f", hi) + " LUFS.\n";
    return out;
}

} // namespace clipgen
