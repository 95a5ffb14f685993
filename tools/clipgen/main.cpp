// clipgen: synthesizes the board's built-in sound clips.
//
//   clipgen --out DIR      writes DIR/<RESOURCE>.wav for every clip
//   clipgen --doc FILE     writes the Markdown list of the clips to FILE
//   clipgen --only NAME --out DIR   one clip only, for listening while tuning
//
// Both modes may be given together. Exit status 0 on success, 1 on a usage
// error or when a file cannot be written.

#include "tools/clipgen/ClipTable.h"
#include "tools/clipgen/DocWriter.h"
#include "tools/clipgen/WaveWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: clipgen [--only NAME] [--out DIR] [--doc FILE]\n");
    return 1;
}

clipgen::Signal asStored(const clipgen::Signal& s)
{
    clipgen::Signal q(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        q[i] = static_cast<float>(std::lround(std::fmax(-1.0, std::fmin(1.0, s[i])) * 32767.0) / 32768.0);
    return q;
}

// Renders the clips on up to four threads; each clip has its own random
// source, so the result does not depend on the order or the thread.
std::vector<clipgen::RenderedClip> renderAll(const std::vector<const clipgen::ClipSpec*>& clips)
{
    std::vector<clipgen::RenderedClip> rendered(clips.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < clips.size(); i = next++) {
            const clipgen::Signal s = clipgen::renderClip(*clips[i]);
            rendered[i] = {clips[i], clipgen::encodeWave(s), asStored(s)};
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned k = 1; k < count; ++k)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();
    return rendered;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir, docPath, only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        if (arg == "--out")
            outDir = argv[++i];
        else if (arg == "--doc")
            docPath = argv[++i];
        else if (arg == "--only")
            only = argv[++i];
        else
            return usage();
    }
    if (outDir.empty() && docPath.empty())
        return usage();

    std::vector<const clipgen::ClipSpec*> chosen;
    for (const clipgen::ClipSpec& clip : clipgen::clipTable()) {
        if (only.empty() || only == clip.name || only == clipgen::resourceName(clip))
            chosen.push_back(&clip);
    }
    const std::vector<clipgen::RenderedClip> rendered = renderAll(chosen);
    if (!outDir.empty()) {
        for (const clipgen::RenderedClip& r : rendered) {
            const std::string path = outDir + "/" + clipgen::resourceName(*r.spec) + ".wav";
            if (!clipgen::writeFileAtomically(path, r.wave)) {
                std::fprintf(stderr, "clipgen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    if (rendered.empty()) {
        std::fprintf(stderr, "clipgen: no clip named %s\n", only.c_str());
        return 1;
    }
    if (!docPath.empty()) {
        const std::string doc = clipgen::clipsDocument(rendered);
        if (!clipgen::writeFileAtomically(docPath, std::vector<unsigned char>(doc.begin(), doc.end()))) {
            std::fprintf(stderr, "clipgen: cannot write %s\n", docPath.c_str());
            return 1;
        }
    }
    return 0;
}
