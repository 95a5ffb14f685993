// The lower yardstick of the start-up benchmark: a bare xcb window the size
// of the main window, without a toolkit. It maps, fills itself once on its
// first expose and waits until it is closed or killed. Its title is its
// first argument.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 357, 500, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char* title = argc > 1 ? argv[1] : "bare xcb window";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(std::strlen(title)), title);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t gcValues[] = {screen->black_pixel};
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND, gcValues);
    xcb_map_window(c, window);
    xcb_flush(c);
    bool painted = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_EXPOSE && !painted) {
            const xcb_rectangle_t all{0, 0, 357, 500};
            xcb_poly_fill_rectangle(c, window, gc, 1, &all);
            xcb_flush(c);
            painted = true;
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
