#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/HidBackend.h"

// A model of the JT6's HID interface: its report lengths, its replies to the
// key-load commands, a record of every report written to it, and faults to
// inject. Reached through SimBackend, like a kernel device through the
// hidraw backend; all operations are thread-safe.
namespace jt6sim {

inline constexpr int kSimFrameLength = 40;
using SimFrame = std::array<uint8_t, kSimFrameLength>;

struct SimDeviceConfig {
    uint16_t vendorId = 0x34B7;
    uint16_t productId = 0x0A06;
    // Report lengths with the report-ID byte, as the device declares them.
    int inputReportLength = 41;
    int outputReportLength = 41;
};

enum class ReplyFault {
    None,        // a correct reply
    NoReply,     // the request is swallowed: nothing stored, no reply
    ReplyLost,   // the block is stored, but its reply never arrives
    Duplicate,   // the block is stored and acknowledged twice; the second copy
                 // is noticed by a waiting read only once the next request is
                 // written (a look at the buffer, a read with time-out 0, sees
                 // it at once)
    BadChecksum, // stored; the reply's checksum byte is wrong
    BadFlag,     // refused: the reply's status flag is 0x00 (checksum right)
    WrongCode,   // swallowed; a reply with another code arrives instead
    ShortReport, // stored; the reply comes as a 12-byte input report
    LongReport,  // stored; the reply comes as a 64-byte input report
};

// How the device answers one request.
struct ReplyPlan {
    ReplyFault fault = ReplyFault::None;
    // The reply becomes readable this long after the request; replies that
    // come due meanwhile are not held up by it.
    uint32_t delayMs = 0;
    // A frame answering nothing (code kSimUnsolicitedCode) arrives first.
    bool unsolicitedFirst = false;
    // This many more such frames arrive at once (a flood).
    int flood = 0;
};

// Byte 0 of the frames the device sends on its own.
inline constexpr uint8_t kSimUnsolicitedCode = 0xA1;

class SimDevice {
public:
    SimDevice(const SimDeviceConfig& config, std::string path);

    const SimDeviceConfig& Config() const { return config_; }
    // The interface name: "/dev/jt6simN#VID_xxxx&PID_xxxx".
    const std::string& Path() const { return path_; }

    // --- Faults ---
    // The next requests (0x92 or 0x94 with a right checksum) are answered by
    // these plans in order; later ones by the default plan.
    void PlanReplies(std::vector<ReplyPlan> plans);
    void SetDefaultReply(const ReplyPlan& plan);
    // The device is pulled out when the data request of this block arrives
    // (that write fails). -1: never.
    void UnplugAtBlock(int blockIndex);
    // The data request of this block is held inside its write until
    // ReleaseHold (an unplug meanwhile does not end the wait; the write then
    // fails as the device is gone). -1: never. Lets a test act while the
    // sender is known to be at that block.
    void HoldAtBlock(int blockIndex);
    void ReleaseHold();
    // Writes wait this long before the device takes them (a device that
    // stops taking reports); a write whose time-out is shorter fails with
    // ETIMEDOUT, and the report is not received.
    void SetWriteStall(uint32_t stallMs);
    // Writes fail with this errno value (0: they do not).
    void SetWriteError(int error);
    // Pulls the device out: open handles fail, reads in progress end with an
    // error, enumeration no longer lists it. Plug puts it back.
    void Unplug();
    void Plug();
    bool IsPlugged();
    // Another program holds the device: every open fails with EBUSY.
    void SetHeldExclusively(bool held);
    // Opens with exactly this access fail with EACCES.
    void SetOpenFails(jt6os::HidAccess access, bool fails);
    // The report descriptor cannot be read: report lengths are unknown.
    void SetReportLengthsUnreadable(bool unreadable);
    // Queues an input report carrying frame (with its own checksum as given).
    void SendFrame(const SimFrame& frame);

    // --- What the device holds ---
    // The sound of the last acknowledged begin request, in whole blocks: the
    // bytes of every block the device acknowledged as stored (0 elsewhere);
    // and the number of its blocks not stored.
    std::vector<uint8_t> StoredSound();
    int MissingBlockCount();

    // --- Record ---
    // Every report written to the device, report-ID byte included.
    std::vector<std::vector<uint8_t>> ReceivedReports();
    // Bytes 1..40 of every report written (the frames).
    std::vector<SimFrame> ReceivedFrames();
    // Number of reports written so far (counted even with recording off).
    size_t ReceivedCount();
    // Waits until at least count reports were written; false on time-out.
    bool WaitForReceived(size_t count, std::chrono::milliseconds timeout);
    // Requests dropped because their checksum was wrong.
    int BadRequestCount();
    // Recording allocates per report; benchmarks switch it off.
    void SetRecording(bool on);
    int OpenHandleCount();

    // --- Used by the backend's handles ---
    struct HandleState {
        bool woken = false;
    };
    int OpenHandle(jt6os::HidAccess access);
    void CloseHandle();
    bool ReportLengths(jt6os::HidReportLengths& lengths, int& error);
    int Write(const uint8_t* report, int length, int timeoutMs);
    jt6os::HidReadResult Read(HandleState& handle, uint8_t* buffer, int capacity, int timeoutMs);
    void Wake(HandleState& handle);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kQueueSlots = 64;
    static constexpr size_t kNoticed = static_cast<size_t>(-1);
    struct InputReport {
        std::array<uint8_t, 128> bytes{};
        int length = 0;
        Clock::time_point due;
        // Hidden from waiting reads until more than this many reports were
        // written; kNoticed: never hidden.
        size_t unnoticedUntilWrite = kNoticed;
    };

    void QueueFrameLocked(const SimFrame& frame, Clock::time_point due, int length = 0, bool unnoticed = false);
    // The index of the report a read takes now (the earliest due; a probe
    // sees unnoticed ones too), or -1, with the next due time of the others.
    int NextReportLocked(Clock::time_point now, bool probe, Clock::time_point& nextDue) const;
    void AnswerLocked(const uint8_t* request);
    void StoreLocked(const uint8_t* request);

    const SimDeviceConfig config_;
    const std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool plugged_ = true;
    bool held_ = false;
    std::array<bool, 3> openFails_{}; // by HidAccess
    bool lengthsUnreadable_ = false;
    int unplugAtBlock_ = -1;
    int holdAtBlock_ = -1;
    bool holdReleased_ = false;
    std::vector<ReplyPlan> plans_;
    size_t nextPlan_ = 0;
    ReplyPlan defaultPlan_;
    bool recording_ = true;
    std::vector<std::vector<uint8_t>> received_;
    size_t receivedCount_ = 0;
    int badRequests_ = 0;
    uint32_t writeStallMs_ = 0;
    int writeError_ = 0;
    std::vector<uint8_t> stored_;
    std::vector<bool> blockStored_;
    int openHandles_ = 0;
    // Input reports in the order they were queued, read in the order they
    // come due; the oldest is dropped when kQueueSlots are queued, as a
    // kernel buffer does.
    std::array<InputReport, kQueueSlots> queue_{};
    int queueSize_ = 0;
};

} // namespace jt6sim
