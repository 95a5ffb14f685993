#pragma once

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
// definition, the named ids, the window registry and the UI thread's message
// loop (message filters, window timers, posted messages, animation frames,
// file-descriptor watches).
class SApplication {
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
    bool LoadUiDef(std::string_view address);
    SUiDef& UiDef() { return uidef_; }
    void SetNamedIds(std::span<const SNamedID> ids, bool sorted) { namedIds_.Set(ids, sorted); }
    const SNamedIds& NamedIds() const { return namedIds_; }
    // Loads an XML resource ("LAYOUT:XML_MAINWND").
    bool LoadXmlDoc(pugi::xml_document& doc, std::string_view address) const;
    void SetTranslator(const ITextTranslator* translator) { translator_ = translator; }
    const ITextTranslator* GetTranslator() const { return translator_; }
    std::string Translate(std::string_view context, std::string_view text) const;

    // --- the message loop
    // Runs until the host window `mainWnd` is destroyed (or Quit is called)
    // and returns the exit code (0 unless Quit gave another).
    int Run(HWND mainWnd);
    void Quit(int exitCode);
    // A nested loop for modal windows and menus: dispatches everything the
    // main loop does until ExitModalLoop; loops nest, the innermost exits
    // first. Returns the code given to ExitModalLoop.
    int RunModalLoop();
    void ExitModalLoop(int code);
    int ModalDepth() const;
    // Handles everything that is ready now without waiting (for tests).
    void ProcessPendingEvents();

    void AddMessageFilter(IMessageFilter* filter);
    void RemoveMessageFilter(IMessageFilter* filter);
    // Runs `msg` through the filters and, unless one swallowed it, delivers
    // it to its window. Returns whether it reached the window.
    bool DispatchMsg(MSG& msg);

    void RegisterTimelineHandler(ITimelineHandler* handler);
    void UnregisterTimelineHandler(ITimelineHandler* handler);
    bool IsTimelineRunning() const;

    // Calls `onReadable` on the UI thread whenever `fd` is readable. Returns
    // a watch id (> 0) for UnwatchFd, or 0 on failure.
    int WatchFd(int fd, std::function<void()> onReadable);
    void UnwatchFd(int watchId);

    // --- window registry (used by SHostWnd and the handle functions)
    HWND RegisterHost(SHostWnd* host);
    void UnregisterHost(HWND hwnd);
    // Called by a host once it is destroyed; ends Run for the main window.
    void OnHostDestroyed(HWND hwnd);
    // The live host of a handle; UI thread only.
    SHostWnd* HostFromHandle(HWND hwnd) const;
    bool IsLiveHandle(HWND hwnd) const;
    // The live host window that is active, or 0.
    HWND GetActiveWindow() const;
    bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // MOD_ALT / MOD_CONTROL / MOD_SHIFT / MOD_WIN held with the key message
    // being dispatched (native or synthetic).
    UINT CurrentKeyModifiers() const;
    void SetCurrentKeyModifiers(UINT modifiers);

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

    class Impl;
    Impl& GetImpl() { return *impl_; }

private:
    std::string hostClassName_;
    SObjectFactoryMgr factories_;
    SResProvider resources_;
    SUiDef uidef_;
    SNamedIds namedIds_;
    const ITextTranslator* translator_ = nullptr;
    KeyCharLookup keyCharLookup_;
    std::string toolTipLayout_;
    std::string msgBoxTemplate_ = "LAYOUT:XML_MSGBOX";
    std::unique_ptr<Impl> impl_;
};

} // namespace SOUI
