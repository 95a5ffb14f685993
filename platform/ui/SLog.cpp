#include "platform/ui/SLog.h"

#include <atomic>

namespace SOUI {

namespace {
// The toolkit's log manager slot: part of the toolkit's process-wide state,
// reachable before the application object exists.
std::atomic<ILogMgr*> installedLogMgr{nullptr};
} // namespace

void SetLogMgr(ILogMgr* mgr) { installedLogMgr.store(mgr, std::memory_order_release); }

ILogMgr* GetLogMgr() { return installedLogMgr.load(std::memory_order_acquire); }

} // namespace SOUI
