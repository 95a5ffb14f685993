#pragma once

#include <chrono>
#include <memory>
#include <string>

// A StatusNotifierWatcher on the session bus, as a desktop's panel runs it:
// tray icons (StatusNotifierItems) register with it, and it reports that a
// host shows them. It answers on a thread of its own, so the test can block
// while the program talks to it. Needs a QCoreApplication.
class SniWatcher {
public:
    SniWatcher();
    ~SniWatcher();

    // Makes the process's QCoreApplication unless there is one.
    static void MakeApplication();

    // Whether the watcher's name and object are on the bus.
    bool ok() const;

    // Waits for the next item that registers after those returned before; its
    // bus name, or empty on time-out.
    std::string waitForItem(std::chrono::milliseconds timeout);
    // Waits until the bus name of a registered item has gone; false on time-out.
    bool waitForItemGone(const std::string& service, std::chrono::milliseconds timeout);

    // What a click on the icon in a panel sends to the item ("Activate",
    // "ContextMenu", "SecondaryActivate" at a screen point). False when the item
    // does not answer.
    static bool callItem(const std::string& service, const char* method, int x = 0, int y = 0);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
