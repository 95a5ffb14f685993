#pragma once

#include "platform/core/IFdWatcher.h"
#include "platform/core/Messages.h"
#include "platform/core/ResourcePack.h"
#include "platform/ui/IMessageFilter.h"
#include "platform/ui/ITimelineHandler.h"
#include "platform/ui/SNamedIds.h"
#include "platform/ui/SObjectFactory.h"
#include "platform/ui/SResProvider.h"
#include "platform/ui/SUiDef.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace SOUI {

class EventLoop;
class INativeApplication;
class SHostWnd;

// Turns a text of a window into its translation (installed by the program's
// translator; without one texts show as stored).
class ITextTranslator {
public:
    virtual ~ITextTranslator() = default;
    // Returns true and sets `out` when `source` has a translation in `context`.
    virtual bool Translate(std::string_view context, std::string_view source, std::string& out) const = 0;
};

// The toolkit's application object: one per process, created and used on the
// UI thread. It owns the factory registry, the resource provider, the UI
// definition, the named ids, the window registry (platform/core's
// WindowRegistry, installed while the object lives: the process's
// application record, through which Instance() finds it) and the UI thread's
// event loop (EventLoop.h: message filters, posted messages, modal loops,
// animation frames, file-descriptor watches), to which the loop functions
// below forward. The native side (display, native application object, the
// loop's backend) is behind INativeApplication.
class SApplication final : public IFdWatcher {
public:
    // Opens the display (QT_QPA_PLATFORM=offscreen works without one) and
    // registers the stock classes. When no display can be opened the object
    // exists but IsValid() is false and nothing else may be used.
    explicit SApplication(std::string_view hostClassName, int argc = 0, char** argv = nullptr);
    ~SApplication();
    SApplication(const SApplication&) = delete;
    SApplication& operator=(const SApplication&) = delete;

    // The application object, or nullptr before it exists / after it is gone.
    static SApplication* Instance();
    bool IsValid() const;
    const std::string& GetHostClassName() const { return hostClassName_; }

    // --- markup
    SObjectFactoryMgr& Factories() { return factories_; }
    template <class T>
    bool RegisterWindowClass()
    {
        return factories_.RegisterClass<T>();
    }
    template <class T>
    bool RegisterSkinClass()
    {
        return factories_.RegisterClass<T>();
    }
    SResProvider& Resources() { return resources_; }
    void AddResourcePack(const ResourcePack& pack) { resources_.AddPack(pack); }
    // Loads the UI definition ("uidef:xml_init").
    [[nodiscard]] bool LoadUiDef(std::string_view address);
    SUiDef& UiDef() { return uidef_; }
    void SetNamedIds(std::span<const SNamedID> ids, bool sorted) { namedIds_.Set(ids, sorted); }
    const SNamedIds& NamedIds() const { return namedIds_; }
    // Loads an XML resource ("LAYOUT:XML_MAINWND").
    [[nodiscard]] bool LoadXmlDoc(pugi::xml_document& doc, std::string_view address) const;
    void SetTranslator(const ITextTranslator* translator) { translator_ = translator; }
    const ITextTranslator* GetTranslator() const { return translator_; }
    std::string Translate(std::string_view context, std::string_view text) const;

    // --- the event loop: forwards to EventLoop, whose header states each
    // contract. Run ends when the host window `mainWnd` is destroyed or on
    // Quit; modal loops nest inside it; ProcessPendingEvents handles what is
    // ready without waiting (for tests).
    int Run(HWND mainWnd);
    void Quit(int exitCode);
    int RunModalLoop();
    void ExitModalLoop(int code);
    int ModalDepth() const;
    // Ends every modal loop (EventLoop::ExitAllModalLoops).
    void ExitAllModalLoops(int code);
    // Destroys every live host window owned by `owner`, directly or through
    // another owned window, the most deeply owned first.
    void DestroyWindowsOwnedBy(HWND owner);
    void ProcessPendingEvents();

    void AddMessageFilter(IMessageFilter* filter);
    void RemoveMessageFilter(IMessageFilter* filter);
    bool DispatchMsg(MSG& msg);

    void RegisterTimelineHandler(ITimelineHandler* handler);
    void UnregisterTimelineHandler(ITimelineHandler* handler);
    bool IsTimelineRunning() const;

    // The UI loop's descriptor watches (IFdWatcher).
    [[nodiscard]] int WatchFd(int fd, std::function<void()> onReadable) override;
    void UnwatchFd(int watchId) override;

    // --- window registry (used by SHostWnd; the handle functions of
    // platform/core/WindowHandles.h reach the same registry)
    [[nodiscard]] HWND RegisterHost(SHostWnd* host);
    void UnregisterHost(HWND hwnd);
    // Called by a host once it is destroyed; ends Run for the main window.
    void OnHostDestroyed(HWND hwnd);
    // The live host of a handle; UI thread only.
    SHostWnd* HostFromHandle(HWND hwnd) const;
    bool IsLiveHandle(HWND hwnd) const;
    // The live host window that is active, or 0.
    HWND GetActiveWindow() const;
    // Queues a message for a live window; thread-safe. False when it is gone.
    [[nodiscard]] bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // MOD_ALT / MOD_CONTROL / MOD_SHIFT / MOD_WIN held with the key message
    // being dispatched (native or synthetic).
    UINT CurrentKeyModifiers() const { return keyModifiers_; }
    void SetCurrentKeyModifiers(UINT modifiers) { keyModifiers_ = modifiers; }

    // The character the keyboard layout gives a punctuation key (a Windows
    // virtual-key code), or 0; installed by the program, used by the
    // accelerator text. Without one a US layout is assumed.
    using KeyCharLookup = std::function<char32_t(UINT vk)>;
    void SetKeyCharLookup(KeyCharLookup lookup) { keyCharLookup_ = std::move(lookup); }
    const KeyCharLookup& GetKeyCharLookup() const { return keyCharLookup_; }
    // The layout of the windows that show "tip" tooltips ("LAYOUT:XML_TOOLTIP").
    void SetToolTipLayout(std::string_view layout) { toolTipLayout_ = layout; }
    const std::string& GetToolTipLayout() const { return toolTipLayout_; }
    // The layout of message boxes (default "LAYOUT:XML_MSGBOX").
    void SetMessageBoxTemplate(std::string_view layout) { msgBoxTemplate_ = layout; }
    const std::string& GetMessageBoxTemplate() const { return msgBoxTemplate_; }

    // Runs `onLost` when the display connection breaks, from inside whatever
    // dispatch notices it; the process then ends at once with its result as
    // the exit code (INativeApplication::SetDisplayLostHandler). It must
    // only release what outlives the process and must not touch windows.
    void SetDisplayLostHandler(std::function<int()> onLost);

    // The native side, for the backend.
    INativeApplication& GetNative() { return *native_; }

private:
    class Registry;

    std::string hostClassName_;
    SObjectFactoryMgr factories_;
    SResProvider resources_;
    SUiDef uidef_;
    SNamedIds namedIds_;
    const ITextTranslator* translator_ = nullptr;
    KeyCharLookup keyCharLookup_;
    std::string toolTipLayout_;
    std::string msgBoxTemplate_ = "LAYOUT:XML_MSGBOX";
    UINT keyModifiers_ = 0;
    // Destroyed in the reverse order: the loop before the native side whose
    // backend it holds, the registry last.
    std::unique_ptr<Registry> windows_;
    std::unique_ptr<INativeApplication> native_;
    std::unique_ptr<EventLoop> loop_;
};

} // namespace SOUI
