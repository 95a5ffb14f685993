/*
 * Keeps the handle table and the posted messages under one mutex, and the installed registry in a
 * separate atomic pointer. Post checks the handle and queues under the same lock, so no message is
 * queued for a handle that Unregister has already erased. TakePosted hands the whole queue over
 * and re-arms the wake hook.
 */
#include "platform/core/WindowRegistry.h"

#include <algorithm>
#include <atomic>

namespace SOUI {

namespace {
// The application record: the installed registry (the application object's).
std::atomic<WindowRegistry*> installedRegistry{nullptr};
} // namespace

WindowRegistry::~WindowRegistry() { Uninstall(); }

bool WindowRegistry::Install()
{
    WindowRegistry* expected = nullptr;
    // Succeeds only while the slot is null, so installing the same registry twice also returns
    // false.
    return installedRegistry.compare_exchange_strong(expected, this, std::memory_order_acq_rel);
}

void WindowRegistry::Uninstall()
{
    WindowRegistry* self = this;
    installedRegistry.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

WindowRegistry* WindowRegistry::Installed() { return installedRegistry.load(std::memory_order_acquire); }

HWND WindowRegistry::Register(IMessageTarget* target)
{
    std::lock_guard lock(mutex_);
    const HWND h = nextHandle_++;
    targets_[h] = target;
    return h;
}

void WindowRegistry::Unregister(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    targets_.erase(hwnd);
    // Reaches only messages still queued; a batch already handed out by TakePosted keeps its own.
    std::erase_if(queue_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

IMessageTarget* WindowRegistry::Target(HWND hwnd) const
{
    std::lock_guard lock(mutex_);
    auto it = targets_.find(hwnd);
    return it == targets_.end() ? nullptr : it->second;
}

bool WindowRegistry::IsLive(HWND hwnd) const { return Target(hwnd) != nullptr; }

std::vector<HWND> WindowRegistry::Handles() const
{
    std::lock_guard lock(mutex_);
    std::vector<HWND> handles;
    handles.reserve(targets_.size());
    for (const auto& entry : targets_)
        handles.push_back(entry.first);
    return handles;
}

bool WindowRegistry::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(mutex_);
    if (!targets_.count(hwnd))
        return false;
    queue_.push_back({hwnd, msg, wParam, lParam});
    // One wake per batch: three posts before TakePosted call the hook once. Without a hook the
    // flag stays false, so the first post after one is set calls it.
    if (!batchWaiting_ && wake_) {
        batchWaiting_ = true;
        wake_();
    }
    return true;
}

std::deque<MSG> WindowRegistry::TakePosted()
{
    std::deque<MSG> batch;
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    batchWaiting_ = false;
    return batch;
}

void WindowRegistry::SetWakeHook(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

} // namespace SOUI
