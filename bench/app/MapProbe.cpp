// Preloaded into a program under measurement (LD_PRELOAD): notes when the
// program asks the X server to map a window and when it first puts pixels
// into one (a toolkit may do so just before the map), as CLOCK_MONOTONIC
// nanoseconds, one line each
// ("map <ns>", "paint <ns>") in the file JT6_PROBE_FILE. With
// JT6_PROBE_EXIT_AT_MAP=1 the process ends at the map request instead, so
// that callgrind counts the instructions up to it (JT6_PROBE_EXIT_AT_PAINT=1:
// at the first paint).
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> mapped{false};
std::atomic<bool> painted{false};

void Note(const char* what)
{
    const char* path = std::getenv("JT6_PROBE_FILE");
    if (!path || !*path)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what,
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, std::size_t(n));
    ::close(fd);
}

void OnMap()
{
    if (mapped.exchange(true))
        return;
    Note("map");
    const char* exitAtMap = std::getenv("JT6_PROBE_EXIT_AT_MAP");
    if (exitAtMap && std::strcmp(exitAtMap, "1") == 0)
        _exit(0);
}

void OnPixels(const char* how)
{
    if (!painted.exchange(true)) {
        Note("paint");
        if (std::getenv("JT6_PROBE_VERBOSE"))
            std::fprintf(stderr, "probe: first paint through %s\n", how);
        const char* exitAtPaint = std::getenv("JT6_PROBE_EXIT_AT_PAINT");
        if (exitAtPaint && std::strcmp(exitAtPaint, "1") == 0)
            _exit(0);
    }
}

// The real function. One of a library that the program loaded with the
// plugin that needs it (Qt's xcb backend loads libxcb-shm so) lies outside
// RTLD_NEXT's reach: it is looked up in that library, which is loaded by then.
template <typename F>
F Next(const char* name, const char* library = nullptr)
{
    if (void* next = dlsym(RTLD_NEXT, name))
        return reinterpret_cast<F>(next);
    void* handle = library ? dlopen(library, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

} // namespace

extern "C" {

// From libxcb-shm, which Qt's xcb backend uses to hand its frames over; its
// header is not needed for the one function.
using xcb_shm_seg_t = uint32_t;

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window)
{
    OnMap();
    static const auto next = Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>("xcb_map_window");
    return next(c, window);
}

xcb_void_cookie_t xcb_map_window_checked(xcb_connection_t* c, xcb_window_t window)
{
    OnMap();
    static const auto next = Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>("xcb_map_window_checked");
    return next(c, window);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t x, int16_t y, uint8_t leftPad, uint8_t depth,
                                uint32_t length, const uint8_t* data)
{
    OnPixels("xcb_put_image");
    static const auto next =
        Next<xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                   int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*)>("xcb_put_image");
    return next(c, format, drawable, gc, width, height, x, y, leftPad, depth, length, data);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t totalWidth, uint16_t totalHeight, uint16_t srcX, uint16_t srcY,
                                    uint16_t srcWidth, uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                                    uint8_t format, uint8_t sendEvent, xcb_shm_seg_t shmseg, uint32_t offset)
{
    OnPixels("xcb_shm_put_image");
    static const auto next = Next<xcb_void_cookie_t (*)(
        xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
        int16_t, int16_t, uint8_t, uint8_t, uint8_t, xcb_shm_seg_t, uint32_t)>("xcb_shm_put_image", "libxcb-shm.so.0");
    return next(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
                sendEvent, shmseg, offset);
}

xcb_void_cookie_t xcb_poly_fill_rectangle(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                          uint32_t count, const xcb_rectangle_t* rectangles)
{
    OnPixels("xcb_poly_fill_rectangle");
    static const auto next = Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint32_t,
                                                        const xcb_rectangle_t*)>("xcb_poly_fill_rectangle");
    return next(c, drawable, gc, count, rectangles);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                int16_t srcX, int16_t srcY, int16_t dstX, int16_t dstY, uint16_t width, uint16_t height)
{
    OnPixels("xcb_copy_area");
    static const auto next =
        Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t, int16_t, int16_t,
                                   int16_t, int16_t, uint16_t, uint16_t)>("xcb_copy_area");
    return next(c, src, dst, gc, srcX, srcY, dstX, dstY, width, height);
}

} // extern "C"
