/*
 * Turns one list of libpulse function names into a table of typed pointers that is filled at run
 * time. The list is a macro taking another macro: the struct applies it to declare a pointer for
 * each name, and Load applies it again to look up the same names, so the two cannot drift apart.
 * Load has to succeed before a call goes through the table. PulsePlayer does this in ensureLoop,
 * before it makes the event loop, and then reaches the server only through these pointers.
 */
#pragma once

#include "platform/audio/SharedLibrary.h"

#include <pulse/pulseaudio.h>

#include <string>

namespace libQVAudio {

// The libpulse functions the player calls.
#define JT6_PULSE_FUNCTIONS(X)                                                                                         \
    X(pa_threaded_mainloop_new)                                                                                        \
    X(pa_threaded_mainloop_free)                                                                                       \
    X(pa_threaded_mainloop_start)                                                                                      \
    X(pa_threaded_mainloop_stop)                                                                                       \
    X(pa_threaded_mainloop_lock)                                                                                       \
    X(pa_threaded_mainloop_unlock)                                                                                     \
    X(pa_threaded_mainloop_wait)                                                                                       \
    X(pa_threaded_mainloop_signal)                                                                                     \
    X(pa_threaded_mainloop_get_api)                                                                                    \
    X(pa_threaded_mainloop_set_name)                                                                                   \
    X(pa_context_new)                                                                                                  \
    X(pa_context_connect)                                                                                              \
    X(pa_context_disconnect)                                                                                           \
    X(pa_context_unref)                                                                                                \
    X(pa_context_set_state_callback)                                                                                   \
    X(pa_context_get_state)                                                                                            \
    X(pa_context_errno)                                                                                                \
    X(pa_context_get_index)                                                                                            \
    X(pa_strerror)                                                                                                     \
    X(pa_stream_new)                                                                                                   \
    X(pa_stream_connect_playback)                                                                                      \
    X(pa_stream_disconnect)                                                                                            \
    X(pa_stream_unref)                                                                                                 \
    X(pa_stream_get_state)                                                                                             \
    X(pa_stream_set_state_callback)                                                                                    \
    X(pa_stream_set_write_callback)                                                                                    \
    X(pa_stream_begin_write)                                                                                           \
    X(pa_stream_write)                                                                                                 \
    X(pa_stream_drain)                                                                                                 \
    X(pa_stream_update_timing_info)                                                                                    \
    X(pa_stream_get_timing_info)                                                                                       \
    X(pa_context_set_subscribe_callback)                                                                               \
    X(pa_context_subscribe)                                                                                            \
    X(pa_context_get_sink_info_list)                                                                                   \
    X(pa_context_get_server_info)                                                                                      \
    X(pa_context_get_module_info_list)                                                                                 \
    X(pa_context_load_module)                                                                                          \
    X(pa_context_unload_module)                                                                                        \
    X(pa_operation_get_state)                                                                                          \
    X(pa_operation_unref)

// libpulse, loaded with dlopen at the first playback: a program that never
// plays a sound does not map the sound server's client library.
struct PulseApi {
// The member takes the function's own name, so a call reads like the plain libpulse call with the
// table in front, as in pa.pa_strerror(code). The leading :: is needed because inside the struct
// the bare name would mean the member being declared. For pa_strerror the line becomes a pointer
// to a function taking an int and returning const char*, with the type read from the libpulse
// header, so wrong arguments still fail to compile. decltype does not evaluate its operand, so
// naming the function here creates no link-time reference to libpulse.
#define JT6_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    // A function added to the list gets its pointer here and its lookup in Load without further
    // edits. It also becomes required: Load fails as a whole when the installed library lacks even
    // one listed name. Until Load has run the pointers are null, and calling through one is
    // undefined behaviour.
    JT6_PULSE_FUNCTIONS(JT6_PULSE_POINTER)
#undef JT6_PULSE_POINTER

    // Loads the library and resolves every function; false with the reason.
    [[nodiscard]] bool Load(std::string& reason);

private:
    // The pointers above lead into this library's code, so it must stay open for as long as one of
    // them may be called. PulsePlayer keeps the whole struct beside its event loop, and its
    // destructor stops and frees that loop through the pointers while the struct still exists.
    SharedLibrary library_;
};

} // namespace libQVAudio
