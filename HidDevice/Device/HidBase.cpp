#include "HidDevice/Device/HidBase.h"

#include <cerrno>
#include <cstring>

#include "HidDevice/LogError.h"
#include "HidDevice/WaitTimeout.h"

using jt6os::HidAccess;
using jt6os::HidReadStatus;

int EnumDevices(jt6os::IHidBackend& backend, HidPathList* paths, uint16_t vendorId, uint16_t productId,
                std::vector<HidOpenFailure>* failures)
{
    int count = 0;
    int error = 0;
    const bool complete = backend.Enumerate(
        [&](const jt6os::HidInterfaceInfo& info) {
            if (info.vendorId != vendorId || info.productId != productId)
                return;
            int openError = 0;
            if (!backend.Open(info.path, HidAccess::ReadWrite, openError)) {
                if (failures)
                    failures->push_back({info.path, openError});
                return;
            }
            if (paths && count < kMaxFoundDevices)
                (*paths)[count] = info.path.substr(0, kMaxDevicePathLength);
            ++count;
        },
        error);
    if (!complete) {
        if (error == ENOMEM)
            LogError("malloc return NULL");
        else
            LogError("CHidBase::EnumDevices SetupDiGetDeviceInterfaceDetail failed. error=%ld\n",
                     static_cast<long>(error));
    }
    return count;
}

CHidBase::CHidBase(jt6os::IHidBackend& backend, std::string_view path)
    : backend_(backend), path_(path.substr(0, kMaxDevicePathLength))
{}

CHidBase::~CHidBase() { CloseDevice(); }

bool CHidBase::IsOpen() const { return open_.load(); }

bool CHidBase::OpenDevice()
{
    if (writeHandle_ || readHandle_) {
        LogError("One device is already opened.");
        return false;
    }
    int error = 0;
    jt6os::HidReportLengths lengths;
    {
        const auto probe = backend_.Open(path_, HidAccess::ReadWrite, error);
        if (!probe)
            return false;
        if (!probe->GetReportLengths(lengths, error)) {
            LogError("HidD_GetPreparsedData failed.");
            return false;
        }
    }
    if (lengths.input < 1 || lengths.input > kReportBufferSize || lengths.output < 1
        || lengths.output > kReportBufferSize) {
        LogError("invalide device report byte length.");
        return false;
    }
    auto writeHandle = backend_.Open(path_, HidAccess::Write, error);
    if (!writeHandle) {
        LogError("CreateFile for write error.");
        return false;
    }
    auto readHandle = backend_.Open(path_, HidAccess::Read, error);
    if (!readHandle)
        return false;

    std::scoped_lock lock(writeMutex_, readMutex_, handleMutex_);
    writeHandle_ = std::move(writeHandle);
    readHandle_ = std::move(readHandle);
    inputReportLength_ = lengths.input;
    outputReportLength_ = lengths.output;
    open_.store(true);
    return true;
}

void CHidBase::CloseDevice()
{
    closing_.store(true);
    CancelRead();
    std::scoped_lock lock(writeMutex_, readMutex_, handleMutex_);
    closing_.store(false);
    open_.store(false);
    writeHandle_.reset();
    readHandle_.reset();
    inputReportLength_ = 0;
    outputReportLength_ = 0;
}

namespace {

int HandleTimeout(uint32_t timeoutMs)
{
    return timeoutMs == kWaitForever ? jt6os::kHidWaitForever
           : timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFF
                                     : static_cast<int>(timeoutMs);
}

bool IsGoneError(int error) { return error == ENODEV || error == ENXIO; }

} // namespace

bool CHidBase::Write(const uint8_t* data, int length, uint32_t timeoutMs)
{
    std::lock_guard lock(writeMutex_);
    if (!data || length <= 0 || length > outputReportLength_ - 1) {
        LogError("invalide parameter.");
        return false;
    }
    if (!writeHandle_) {
        LogError("Please OpenDevice before Write.");
        return false;
    }
    std::memset(writeBuffer_, 0, sizeof writeBuffer_);
    std::memcpy(writeBuffer_ + 1, data, static_cast<size_t>(length));
    const int error = writeHandle_->WriteReport(writeBuffer_, outputReportLength_, HandleTimeout(timeoutMs));
    if (error != 0) {
        LogError("error code %ld", static_cast<long>(error));
        return false;
    }
    return true;
}

DeviceRead CHidBase::Read(const uint8_t** out, uint32_t timeoutMs)
{
    std::lock_guard lock(readMutex_);
    if (closing_.load())
        return DeviceRead::Failed;
    if (!readHandle_) {
        LogError("Please OpenDevice before Read.");
        return DeviceRead::Failed;
    }
    std::memset(readBuffer_, 0, sizeof readBuffer_);
    const jt6os::HidReadResult result =
        readHandle_->ReadReport(readBuffer_, inputReportLength_, HandleTimeout(timeoutMs));
    switch (result.status) {
    case HidReadStatus::Report:
        if (out)
            *out = readBuffer_ + 1;
        return DeviceRead::Report;
    case HidReadStatus::Woken: return DeviceRead::Woken;
    case HidReadStatus::TimedOut: return DeviceRead::TimedOut;
    case HidReadStatus::Failed: break;
    }
    return IsGoneError(result.error) ? DeviceRead::Gone : DeviceRead::Failed;
}

void CHidBase::CancelRead()
{
    std::lock_guard lock(handleMutex_);
    if (readHandle_)
        readHandle_->Wake();
}

int CHidBase::GetInputPayloadSize() const { return inputReportLength_ - 1; }

int CHidBase::GetOutputPayloadSize() const { return outputReportLength_ - 1; }
