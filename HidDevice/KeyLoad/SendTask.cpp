#include "HidDevice/KeyLoad/SendTask.h"

#include <algorithm>
#include <system_error>

#include "HidDevice/DeviceCommands.h"
#include "HidDevice/DeviceManager/ICommDeviceMgmt.h"
#include "HidDevice/LogError.h"
#include "HidDevice/Protocol/Protocol.h"

int RunSendTask(const SendTask& task)
{
    if (!task.manager || !task.data || task.byteCount <= 0)
        return kSendFailed;
    const uint32_t total = std::min(static_cast<uint32_t>(task.byteCount), MAX_KEY_SOUND_BYTES);

    // One frame serves the whole transfer: after the begin request bytes
    // 36-38 are 0 and stay 0, and the manager sets the checksum on each send.
    uint8_t frame[kFrameLength];
    uint8_t reply[kFrameLength];
    BuildKeyLoadBeginFrame(frame, static_cast<uint8_t>(task.keyNumber), total);
    if (!task.manager->SendAndReceive(frame, reply, kKeyLoadBeginAttempts, task.beginTimeoutMs))
        return kSendFailed;
    task.post(task.window, WM_SEND_BEGIN, 0, static_cast<SOUI::LPARAM>(total));

    uint32_t sent = 0;
    for (uint32_t block = 0; sent < total; ++block) {
        const int count = static_cast<int>(std::min<uint32_t>(kKeyLoadBlockBytes, total - sent));
        BuildKeyLoadDataFrame(frame, static_cast<uint16_t>(block), task.data + sent, count);
        if (!task.manager->SendAndReceive(frame, reply, kKeyLoadDataAttempts, task.dataTimeoutMs))
            return kSendFailed;
        sent += static_cast<uint32_t>(count);
        task.post(task.window, WM_SEND_PROGRESS, sent, 0);
    }
    return kSendSucceeded;
}

bool StartSendTask(SendTask& task)
{
    if (task.thread.joinable() || !task.post)
        return false;
    SendTask copy;
    copy.keyNumber = task.keyNumber;
    copy.data = task.data;
    copy.byteCount = task.byteCount;
    copy.window = task.window;
    copy.manager = task.manager;
    copy.post = task.post;
    copy.beginTimeoutMs = task.beginTimeoutMs;
    copy.dataTimeoutMs = task.dataTimeoutMs;
    try {
        task.thread = std::thread([job = std::move(copy)] {
            const int result = RunSendTask(job);
            job.post(job.window, WM_SEND_DONE, static_cast<SOUI::WPARAM>(result), 0);
        });
    } catch (const std::system_error& error) {
        LogError("Cannot start the transfer thread: %s", error.what());
        return false;
    }
    return true;
}
