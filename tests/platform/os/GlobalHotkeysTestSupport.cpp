/*
 * Plays the surroundings of the hotkey service: an X connection that reads and changes the
 * keyboard, xdotool for key presses, a child process as a rival X client, and a recorder for the
 * hits. Keyboard changes are remembered by keycode and undone when the display object is
 * destroyed. The recorder waits by running an event loop, which its sink ends once enough hits are
 * in.
 */
#include "GlobalHotkeysTestSupport.h"

#include <QEventLoop>
#include <QTimer>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace jt6test {

std::unique_ptr<QGuiApplication> StartGuiApplication(const char* platform)
{
    // Qt reads the variable while the application is constructed, so it must be set before.
    qputenv("QT_QPA_PLATFORM", platform);
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static and not locals.
    static int argc = 1;
    static char name[] = "jt6_os_test";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

X11TestDisplay::X11TestDisplay() : connection_(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns an object even on failure, never null. The setup data can be read only
    // if the connection is free of errors.
    if (Connected())
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

X11TestDisplay::~X11TestDisplay()
{
    for (auto& [keycode, keysyms] : changed_)
        xcb_change_keyboard_mapping(connection_, 1, keycode, uint8_t(keysyms.size()), keysyms.data());
    // Requests are buffered and handled in order. Waiting for any reply makes sure that the server
    // has taken the restored mappings before the connection closes.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    xcb_disconnect(connection_);
}

bool X11TestDisplay::Connected() const { return xcb_connection_has_error(connection_) == 0; }

xcb_keycode_t X11TestDisplay::Keycode(xcb_keysym_t keysym)
{
    // The symbol table is a cached copy of the mapping, so a new one is made per call to see
    // earlier SetKeysyms changes.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    // Several keys may carry the keysym; the first is used. 0, which is no valid keycode, means
    // none does.
    const xcb_keycode_t keycode = codes ? codes[0] : 0;
    free(codes);
    xcb_key_symbols_free(symbols);
    return keycode;
}

X11TestDisplay::Mapping X11TestDisplay::ReadMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Mapping mapping;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)), nullptr);
    if (!reply)
        return mapping;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    mapping.perKeycode = reply->keysyms_per_keycode;
    mapping.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
    free(reply);
    return mapping;
}

xcb_keycode_t X11TestDisplay::UnusedKeycode()
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const Mapping mapping = ReadMapping();
    // From the top: the low keycodes are the ones keyboards really have.
    for (int keycode = setup->max_keycode; keycode >= setup->min_keycode; --keycode) {
        // The table holds one row per keycode, starting at the lowest. With a minimum of 8 and 7
        // keysyms per row, keycode 10 starts at index 14.
        const size_t first = size_t(keycode - setup->min_keycode) * mapping.perKeycode;
        bool empty = true;
        for (int column = 0; column < mapping.perKeycode; ++column)
            empty = empty && mapping.keysyms[first + column] == 0;
        if (empty)
            return xcb_keycode_t(keycode);
    }
    return 0;
}

uint16_t X11TestDisplay::ModifierState()
{
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    // The low eight bits are the modifiers, Shift to Mod5; the pointer button bits above them are
    // dropped.
    const uint16_t state = reply ? reply->mask & 0xff : 0;
    free(reply);
    return state;
}

bool X11TestDisplay::SetKeysyms(xcb_keycode_t keycode, const std::vector<xcb_keysym_t>& keysyms)
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const Mapping mapping = ReadMapping();
    if (mapping.perKeycode == 0 || keysyms.size() > size_t(mapping.perKeycode))
        return false;
    const size_t first = size_t(keycode - setup->min_keycode) * mapping.perKeycode;
    // try_emplace keeps an existing entry, so a second change to a keycode does not replace the
    // original row that the destructor restores.
    changed_.try_emplace(keycode, mapping.keysyms.begin() + first,
                         mapping.keysyms.begin() + first + mapping.perKeycode);
    // The row is padded with zeros, so an empty list clears the key.
    std::vector<xcb_keysym_t> row(mapping.perKeycode, 0);
    std::copy(keysyms.begin(), keysyms.end(), row.begin());
    // The checked request waits for the server's verdict, so the new mapping is in force on
    // return.
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_change_keyboard_mapping_checked(connection_, 1, keycode, uint8_t(row.size()), row.data()));
    free(error);
    return error == nullptr;
}

bool X11TestDisplay::SetLock(uint16_t mask, const char* key, bool on)
{
    // A lock key toggles, so it is pressed only when the state differs. The state is then read
    // again, since a press alone does not prove the change.
    if (((ModifierState() & mask) != 0) != on && !PressKeys(key))
        return false;
    return ((ModifierState() & mask) != 0) == on;
}

bool PressKeys(const std::string& keys)
{
    // xdotool waits for the server before it exits, so the keys are pressed
    // once this returns.
    return QProcess::execute("xdotool", {"key", QString::fromStdString(keys)}) == 0;
}

PeerClient::PeerClient()
{
    process_.start(JT6_HOTKEY_PEER, QStringList{});
    started_ = process_.waitForStarted(5000);
}

PeerClient::~PeerClient()
{
    // Closing the channel gives the peer end of input. It has five seconds to exit before it is
    // killed.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000))
        process_.kill();
}

std::string PeerClient::Command(const std::string& command)
{
    process_.write((command + "\n").c_str());
    // A reply may arrive in pieces, so reading goes on until a full line is there. A timeout or a
    // dead peer gives an empty string.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(5000))
            return {};
    }
    return process_.readLine().trimmed().toStdString();
}

jt6os::HotkeySink HotkeyRecorder::Sink()
{
    return [this](int id, uint32_t modifiers, uint32_t virtualKey) {
        hits_.push_back({id, modifiers, virtualKey});
        // There is no loop outside WaitFor; hits are then just stored.
        if (loop_ && hits_.size() >= wanted_)
            loop_->quit();
    };
}

bool HotkeyRecorder::WaitFor(size_t count, int timeoutMs)
{
    // The count is a total since the recorder was made, so hits that came in earlier can satisfy
    // it at once.
    if (hits_.size() >= count)
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    wanted_ = count;
    loop_ = &loop;
    loop.exec();
    // The loop is a local, so the sink must not keep its address. The timer may have ended the
    // loop, hence the final comparison.
    loop_ = nullptr;
    return hits_.size() >= count;
}

} // namespace jt6test
