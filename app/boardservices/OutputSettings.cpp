/*
 * Reads and writes the output choice as keys of one section of the settings file. Each write loads
 * the file afresh, changes a single key and stores the whole document, so what others wrote there
 * in the meantime is kept. Nothing is cached here.
 */
#include "app/boardservices/OutputSettings.h"

#include "app/boardservices/OutputLog.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/ProfileStorage.h"

#include <optional>

namespace {

// A missing key, text that is no number and 0 read as off; any other number, such as 2, reads as
// on.
bool Switch(const jt6os::ProfileDocument& doc, std::string_view key)
{
    const std::optional<std::string_view> value = doc.Value(kOutputSection, key);
    return value && jt6os::ParseProfileInt(*value).value_or(0) != 0;
}

// Sets (a value) or removes (none) one key of the section.
bool WriteKey(const std::string& path, std::string_view key, std::optional<std::string_view> value)
{
    // Without a file there is nothing to fail, so this counts as success.
    if (path.empty())
        return true;
    jt6os::ProfileLoad load = jt6os::LoadProfile(path);
    // Going on would replace the unread content with a document holding little more than this key.
    if (load.status == jt6os::ProfileLoadStatus::Unreadable) {
        JT6_OUTPUT_ERROR("output settings not written (the change is kept for this run): " + load.error);
        return false;
    }
    // Removing a key that is not there changes nothing, so the file is not rewritten.
    if (value)
        load.document.SetValue(kOutputSection, key, *value);
    else if (!load.document.RemoveKey(kOutputSection, key))
        return true;
    std::string error;
    if (jt6os::StoreProfile(path, load.document, &error))
        return true;
    JT6_OUTPUT_ERROR("output settings not written (the change is kept for this run): " + error);
    return false;
}

} // namespace

OutputSettings ReadOutputSettings(const std::string& path)
{
    OutputSettings settings;
    if (path.empty())
        return settings;
    const jt6os::ProfileLoad load = jt6os::LoadProfile(path);
    if (load.status == jt6os::ProfileLoadStatus::Unreadable)
        JT6_OUTPUT_ERROR("output settings: " + load.error + "; the system default output is used");
    // Covers the unreadable file logged above and every other status without a document.
    if (load.status != jt6os::ProfileLoadStatus::Loaded)
        return settings;
    if (const std::optional<std::string_view> device = load.document.Value(kOutputSection, kOutputDeviceKey))
        settings.device = std::string(jt6os::StripProfileQuotes(*device));
    settings.virtualMicrophone = Switch(load.document, kVirtualMicKey);
    settings.overlap = Switch(load.document, kOverlapKey);
    return settings;
}

bool WriteOutputDevice(const std::string& path, std::string_view device)
{
    // An absent key reads back as an empty device, so removing it stores the system default.
    return WriteKey(path, kOutputDeviceKey, device.empty() ? std::nullopt : std::optional<std::string_view>(device));
}

bool WriteVirtualMicrophone(const std::string& path, bool on) { return WriteKey(path, kVirtualMicKey, on ? "1" : "0"); }

bool WriteOverlap(const std::string& path, bool on) { return WriteKey(path, kOverlapKey, on ? "1" : "0"); }
