/*
 * Simulates a HID device that takes a sound in numbered blocks and answers each valid request,
 * with faults on demand. Write applies the planned stalls, holds and errors, counts the report and
 * passes a full frame to AnswerLocked, which picks a reply plan, stores the data and queues the
 * reply with a due time. Read takes due reports from that queue, which the open handles share.
 * mutex_ guards the state and changed_ wakes waiters; methods ending in Locked expect the caller
 * to hold mutex_.
 */
#include "tools/jt6sim/SimDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "HidDevice/Protocol/FrameChecksum.h"

namespace jt6sim {

namespace {
constexpr uint8_t kBeginCode = 0x92;
constexpr uint8_t kDataCode = 0x94;
} // namespace

SimDevice::SimDevice(const SimDeviceConfig& config, std::string path) : config_(config), path_(std::move(path)) {}

// Replaces the whole list and starts again at its first plan; AnswerLocked uses up one plan per
// valid request, then falls back to the default plan.
void SimDevice::PlanReplies(std::vector<ReplyPlan> plans)
{
    std::lock_guard lock(mutex_);
    plans_ = std::move(plans);
    nextPlan_ = 0;
}

void SimDevice::SetDefaultReply(const ReplyPlan& plan)
{
    std::lock_guard lock(mutex_);
    defaultPlan_ = plan;
}

void SimDevice::UnplugAtBlock(int blockIndex)
{
    std::lock_guard lock(mutex_);
    unplugAtBlock_ = blockIndex;
}

void SimDevice::HoldAtBlock(int blockIndex)
{
    std::lock_guard lock(mutex_);
    holdAtBlock_ = blockIndex;
    holdReleased_ = false;
}

void SimDevice::ReleaseHold()
{
    {
        std::lock_guard lock(mutex_);
        holdReleased_ = true;
    }
    // Notifying after the lock is dropped lets a held Write take the mutex as soon as it wakes.
    changed_.notify_all();
}

void SimDevice::SetWriteStall(uint32_t stallMs)
{
    std::lock_guard lock(mutex_);
    writeStallMs_ = stallMs;
}

void SimDevice::SetWriteError(int error)
{
    std::lock_guard lock(mutex_);
    writeError_ = error;
}

std::vector<uint8_t> SimDevice::StoredSound()
{
    std::lock_guard lock(mutex_);
    return stored_;
}

int SimDevice::MissingBlockCount()
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(blockStored_.begin(), blockStored_.end(), false));
}

// Queued replies are lost, but the stored sound, the counters and the reply plans survive until
// the device is plugged in again. The notification ends a waiting Read and a stalled Write with
// ENODEV.
void SimDevice::Unplug()
{
    {
        std::lock_guard lock(mutex_);
        plugged_ = false;
        queueSize_ = 0;
    }
    changed_.notify_all();
}

void SimDevice::Plug()
{
    std::lock_guard lock(mutex_);
    plugged_ = true;
}

bool SimDevice::IsPlugged()
{
    std::lock_guard lock(mutex_);
    return plugged_;
}

void SimDevice::SetHeldExclusively(bool held)
{
    std::lock_guard lock(mutex_);
    held_ = held;
}

void SimDevice::SetOpenFails(jt6os::HidAccess access, bool fails)
{
    std::lock_guard lock(mutex_);
    openFails_[static_cast<size_t>(access)] = fails;
}

void SimDevice::SetReportLengthsUnreadable(bool unreadable)
{
    std::lock_guard lock(mutex_);
    lengthsUnreadable_ = unreadable;
}

void SimDevice::SendFrame(const SimFrame& frame)
{
    {
        std::lock_guard lock(mutex_);
        QueueFrameLocked(frame, Clock::now());
    }
    changed_.notify_all();
}

std::vector<std::vector<uint8_t>> SimDevice::ReceivedReports()
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<SimFrame> SimDevice::ReceivedFrames()
{
    std::lock_guard lock(mutex_);
    std::vector<SimFrame> frames;
    for (const auto& report : received_) {
        SimFrame frame{};
        // Byte 0 of a report comes before the frame, so it is left out; a frame cut short keeps
        // zeros in its missing bytes.
        const size_t n = report.size() > 1 ? std::min<size_t>(report.size() - 1, kSimFrameLength) : 0;
        std::memcpy(frame.data(), report.data() + 1, n);
        frames.push_back(frame);
    }
    return frames;
}

// Counts reports even while recording is off, so it can exceed the size of ReceivedReports.
size_t SimDevice::ReceivedCount()
{
    std::lock_guard lock(mutex_);
    return receivedCount_;
}

// The count is the running total, not the number of further reports, so it returns true at once if
// that many have already arrived. False means the timeout passed first.
bool SimDevice::WaitForReceived(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return receivedCount_ >= count; });
}

int SimDevice::BadRequestCount()
{
    std::lock_guard lock(mutex_);
    return badRequests_;
}

void SimDevice::SetRecording(bool on)
{
    std::lock_guard lock(mutex_);
    recording_ = on;
}

int SimDevice::OpenHandleCount()
{
    std::lock_guard lock(mutex_);
    return openHandles_;
}

// Returns 0 or an errno value. A refused open changes neither the handle count nor the queue, and
// a write-only open leaves waiting reports for the readers.
int SimDevice::OpenHandle(jt6os::HidAccess access)
{
    std::lock_guard lock(mutex_);
    if (!plugged_)
        return ENODEV;
    if (held_)
        return EBUSY;
    if (openFails_[static_cast<size_t>(access)])
        return EACCES;
    // A new reader sees only reports that arrive after it opened.
    if (access != jt6os::HidAccess::Write)
        queueSize_ = 0;
    ++openHandles_;
    return 0;
}

void SimDevice::CloseHandle()
{
    std::lock_guard lock(mutex_);
    --openHandles_;
}

bool SimDevice::ReportLengths(jt6os::HidReportLengths& lengths, int& error)
{
    std::lock_guard lock(mutex_);
    if (lengthsUnreadable_) {
        error = EIO;
        return false;
    }
    lengths = {config_.inputReportLength, config_.outputReportLength};
    return true;
}

int SimDevice::Write(const uint8_t* report, int length, int timeoutMs)
{
    {
        std::unique_lock lock(mutex_);
        if (writeStallMs_ > 0) {
            // A negative timeout sits out the whole stall. With a stall of 500 ms, a timeout of
            // 200 waits 200 ms and returns ETIMEDOUT, while 500 waits and then goes on to write.
            const bool timesOut = timeoutMs >= 0 && static_cast<uint32_t>(timeoutMs) < writeStallMs_;
            const auto stall = std::chrono::milliseconds(timesOut ? timeoutMs : writeStallMs_);
            changed_.wait_for(lock, stall, [this] { return !plugged_; });
            if (!plugged_)
                return ENODEV;
            if (timesOut)
                return ETIMEDOUT;
        }
        const uint8_t* frame = report + 1;
        const bool isFrame = length >= 1 + kSimFrameLength;
        // The block number is stored low byte first: bytes 0x02, 0x01 give 258. Anything but a
        // data frame gets -1, which the hold and unplug checks below exclude.
        const int block = isFrame && frame[0] == kDataCode ? frame[1] | (frame[2] << 8) : -1;
        if (block >= 0 && block == holdAtBlock_) {
            // Waiting releases mutex_, so other calls can go on, and the report is not yet
            // counted. Clearing the block number afterwards lets a repeat of the same block pass
            // without a hold.
            changed_.wait(lock, [this] { return holdReleased_; });
            holdAtBlock_ = -1;
        }
        // Checked again because the device may have been unplugged during the hold.
        if (!plugged_)
            return ENODEV;
        if (writeError_ != 0)
            return writeError_;
        // Must come before AnswerLocked: a duplicate reply remembers this count and stays
        // unnoticed until a later write raises it.
        ++receivedCount_;
        if (recording_)
            received_.emplace_back(report, report + length);
        // The block that triggers the unplug counts as received but is neither stored nor
        // answered.
        if (block >= 0 && block == unplugAtBlock_) {
            plugged_ = false;
            queueSize_ = 0;
            changed_.notify_all();
            return ENODEV;
        }
        if (isFrame)
            AnswerLocked(frame);
    }
    changed_.notify_all();
    return 0;
}

void SimDevice::AnswerLocked(const uint8_t* request)
{
    // The last byte covers all the bytes before it. A bad request gets no reply and uses up no
    // plan.
    if (FrameChecksum(request, kSimFrameLength - 1) != request[kSimFrameLength - 1]) {
        ++badRequests_;
        return;
    }
    if (request[0] != kBeginCode && request[0] != kDataCode)
        return;
    const ReplyPlan plan = nextPlan_ < plans_.size() ? plans_[nextPlan_++] : defaultPlan_;
    const Clock::time_point now = Clock::now();
    SimFrame unsolicited{};
    unsolicited[0] = kSimUnsolicitedCode;
    unsolicited[3] = 0xFF;
    unsolicited[kSimFrameLength - 1] = FrameChecksum(unsolicited.data(), kSimFrameLength - 1);
    // Starting at -1 adds one frame to the flood: a flood of 3 sends 4, and a flood of 0 still
    // sends 1. They are due now, so they precede the reply unless it was given no delay and
    // something else comes first.
    for (int i = plan.unsolicitedFirst ? -1 : 0; i < plan.flood; ++i)
        QueueFrameLocked(unsolicited, now);
    const ReplyFault fault = plan.fault;
    if (fault == ReplyFault::NoReply)
        return;
    // Requests refused by flag or code are not stored, though they are answered. ReplyLost is the
    // reverse, stored but unanswered, while NoReply above does neither.
    if (fault != ReplyFault::BadFlag && fault != ReplyFault::WrongCode)
        StoreLocked(request);
    if (fault == ReplyFault::ReplyLost)
        return;
    SimFrame reply{};
    // A good reply has the request's code plus one, 0x93 or 0x95. The wrong code is plus three, so
    // a begin request gets 0x95, the code that belongs to a data reply.
    reply[0] = static_cast<uint8_t>(request[0] + (fault == ReplyFault::WrongCode ? 3 : 1));
    reply[1] = request[1];
    reply[2] = request[2];
    reply[3] = fault == ReplyFault::BadFlag ? 0x00 : 0xFF;
    reply[kSimFrameLength - 1] = FrameChecksum(reply.data(), kSimFrameLength - 1);
    if (fault == ReplyFault::BadChecksum)
        reply[kSimFrameLength - 1] ^= 0x5A;
    // Lengths include the byte before the frame; 0 selects the configured input report length.
    const int length = fault == ReplyFault::ShortReport ? 12 : fault == ReplyFault::LongReport ? 64 : 0;
    const Clock::time_point due = now + std::chrono::milliseconds(plan.delayMs);
    QueueFrameLocked(reply, due, length);
    // The copy sits in the input buffer unnoticed by a waiting reader until
    // the next request is written, as when the reading thread is slow.
    if (fault == ReplyFault::Duplicate)
        QueueFrameLocked(reply, due, length, true);
}

void SimDevice::StoreLocked(const uint8_t* request)
{
    constexpr size_t kBlockBytes = 32;
    constexpr size_t kPayloadAt = 4;
    if (request[0] == kBeginCode) {
        // A begin frame discards the previous sound. A count of 3 makes 96 zero bytes and marks
        // three blocks missing.
        const size_t blocks = request[5] | (request[6] << 8);
        stored_.assign(blocks * kBlockBytes, 0);
        blockStored_.assign(blocks, false);
        return;
    }
    const size_t block = request[1] | (request[2] << 8);
    // A block beyond the announced count is dropped, yet AnswerLocked still replies as usual.
    if (block >= blockStored_.size())
        return;
    const size_t at = block * kBlockBytes;
    std::memcpy(stored_.data() + at, request + kPayloadAt, std::min(kBlockBytes, stored_.size() - at));
    blockStored_[block] = true;
}

void SimDevice::QueueFrameLocked(const SimFrame& frame, Clock::time_point due, int length, bool unnoticed)
{
    if (!plugged_)
        return;
    // A full queue loses its oldest entry by arrival, even if that one is not due yet.
    if (queueSize_ == kQueueSlots) {
        std::move(queue_.begin() + 1, queue_.end(), queue_.begin());
        --queueSize_;
    }
    InputReport& slot = queue_[static_cast<size_t>(queueSize_)];
    slot.bytes.fill(0);
    std::memcpy(slot.bytes.data() + 1, frame.data(), kSimFrameLength);
    slot.length = std::clamp(length > 0 ? length : config_.inputReportLength, 1, static_cast<int>(slot.bytes.size()));
    slot.due = due;
    slot.unnoticedUntilWrite = unnoticed ? receivedCount_ : kNoticed;
    ++queueSize_;
}

// Returns the index of the report due first, or -1 if none is due; equal times keep arrival order.
// nextDue gets the earliest future time. With due times 5, 3 and 9 at time 6, it returns index 1
// and nextDue is 9. A probe also sees unnoticed reports.
int SimDevice::NextReportLocked(Clock::time_point now, bool probe, Clock::time_point& nextDue) const
{
    int next = -1;
    nextDue = Clock::time_point::max();
    for (int i = 0; i < queueSize_; ++i) {
        const InputReport& report = queue_[static_cast<size_t>(i)];
        const bool noticed =
            probe || report.unnoticedUntilWrite == kNoticed || receivedCount_ > report.unnoticedUntilWrite;
        if (!noticed)
            continue;
        if (report.due <= now && (next < 0 || report.due < queue_[static_cast<size_t>(next)].due))
            next = i;
        else if (report.due > now && report.due < nextDue)
            nextDue = report.due;
    }
    return next;
}

// A negative timeout waits without limit and 0 makes a single pass. Unplugging comes before a
// wake, a wake before a report, and a due report before the timeout.
jt6os::HidReadResult SimDevice::Read(HandleState& handle, uint8_t* buffer, int capacity, int timeoutMs)
{
    std::unique_lock lock(mutex_);
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    for (;;) {
        if (!plugged_)
            return {jt6os::HidReadStatus::Failed, 0, ENODEV};
        if (handle.woken) {
            // The flag stays set until a Read consumes it, so a Wake between reads is not lost,
            // but several count as one.
            handle.woken = false;
            return {jt6os::HidReadStatus::Woken, 0, 0};
        }
        const Clock::time_point now = Clock::now();
        Clock::time_point nextDue;
        const int next = NextReportLocked(now, timeoutMs == 0, nextDue);
        if (next >= 0) {
            const InputReport& report = queue_[static_cast<size_t>(next)];
            // A report longer than the buffer is cut, and the rest is gone once its slot is closed
            // up. The length is taken first because the move overwrites the slot that report
            // refers to.
            const int n = std::min(report.length, capacity);
            std::memcpy(buffer, report.bytes.data(), static_cast<size_t>(n));
            std::move(queue_.begin() + next + 1, queue_.begin() + queueSize_, queue_.begin() + next);
            --queueSize_;
            return {jt6os::HidReadStatus::Report, n, 0};
        }
        if (limited && now >= deadline)
            return {jt6os::HidReadStatus::TimedOut, 0, 0};
        // Sleeps no longer than the next due time, so a delayed reply is delivered without any new
        // notification.
        const Clock::time_point until = limited ? std::min(deadline, nextDue) : nextDue;
        if (until == Clock::time_point::max())
            changed_.wait(lock);
        else
            changed_.wait_until(lock, until);
    }
}

void SimDevice::Wake(HandleState& handle)
{
    {
        std::lock_guard lock(mutex_);
        handle.woken = true;
    }
    changed_.notify_all();
}

} // namespace jt6sim
