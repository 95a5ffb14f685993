#pragma once

#include "HidDevice/DeviceStack.h"
#include "HidDevice/ParameterController.h"
#include "HidDevice/Presence/HidNotification.h"
#include "platform/os/HidBackend.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/STranslator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CMainDlg;
class CTipWnd;

// Names other processes and the window manager know the program by.
inline constexpr std::string_view kInstanceMutexName = "{264F6D43-436A-43F4-BB0E-E0B1FD683E75}";
inline constexpr std::string_view kHostWindowClass = "{0A0D474A-C849-48B5-841C-F86A5487A166}";
inline constexpr std::string_view kMainWindowTitle = "VELKOR JT6";
// The X11 WM_CLASS of every window (instance and class name).
inline constexpr std::string_view kWindowManagerClass = "velkor-jt6";
inline constexpr std::string_view kStartHiddenOption = "-hide";

// The shell's process-wide record: what start-up builds and shutdown takes
// down again. One lives for the whole process (TheShellState()); tests make
// their own. UI thread only, except the device, which the transfer worker reads.
struct ShellState {
    ShellState();
    ~ShellState();
    ShellState(const ShellState&) = delete;
    ShellState& operator=(const ShellState&) = delete;

    // Set by the main window while it initialises, cleared once it is destroyed.
    CMainDlg* mainWindow = nullptr;

    // Folder of the executable, no trailing slash.
    std::string programFolder;
    // Per-user data folder; empty when it cannot be resolved.
    std::string dataFolder;

    // The single-instance guard; released once, by whichever comes first:
    // the main window starting to close, a failed start-up, or shutdown.
    std::string mutexName{kInstanceMutexName};
    std::unique_ptr<jt6os::SingleInstance> instance;

    // The device search key (from data.dat); the low 16 bits are used.
    std::uint32_t vendorId = kJt6DefaultVendorId;
    std::uint32_t productId = kJt6DefaultProductId;

    // The toolkit's application object and the translations it shows texts through.
    std::unique_ptr<SOUI::SApplication> app;
    std::unique_ptr<SOUI::STranslatorMgr> translators;

    // The device link. The protocol object outlives the stack; the backend
    // outlives both the stack and the device it opened. Start-up makes the
    // Linux hidraw backend unless one is set beforehand (a simulated device).
    CParameterController parameterController;
    std::unique_ptr<jt6os::IHidBackend> hidBackend;
    DeviceStack device;
    // The main window's registration for device arrival and removal.
    HidNotificationRegistration hidNotification;

    // The one tip window of the process (see TipWnd.h). Once it has destroyed
    // its native window the object stays here until the next tip replaces it.
    std::unique_ptr<CTipWnd> tipWindow;

    // Releases the single-instance lock when it is still held.
    void ReleaseInstance();
    // Cancels the device notifications, closes the device and destroys the device stack.
    void DestroyDeviceStack();
};

// The record of this process.
ShellState& TheShellState();
