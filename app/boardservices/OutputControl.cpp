/*
 * Keeps the output choice in memory and takes each change through the same steps: the engine's
 * routing, then the settings file, then the listener. Setting the device or the overlap uses a
 * player only if there is one, while listing outputs and switching the virtual microphone make
 * one.
 */
#include "app/boardservices/OutputControl.h"

#include "app/boardservices/OutputLog.h"

COutputControl::COutputControl(std::string settingsPath, RoutingSource routing)
    : path_(std::move(settingsPath)), routing_(std::move(routing)), settings_(ReadOutputSettings(path_))
{}

void COutputControl::ApplyTo(libQVAudio::IOutputRouting& routing) const
{
    routing.SetOutput(settings_.device);
    routing.SetOverlap(settings_.overlap);
    // A refusal is logged by the engine; the stored choice stays for the next start.
    if (settings_.virtualMicrophone)
        (void)routing.SetVirtualMicrophone(true);
}

void COutputControl::Restore()
{
    // Making the player applies the whole choice.
    if (settings_.virtualMicrophone)
        (void)routing_(true);
}

std::vector<libQVAudio::OutputDevice> COutputControl::Outputs()
{
    libQVAudio::IOutputRouting* routing = routing_(true);
    return routing ? routing->Outputs() : std::vector<libQVAudio::OutputDevice>{};
}

bool COutputControl::VirtualMicrophone() const
{
    // The device may have been refused: the engine knows.
    libQVAudio::IOutputRouting* routing = routing_(false);
    return routing ? routing->VirtualMicrophone() : settings_.virtualMicrophone;
}

void COutputControl::SetOutput(const std::string& device)
{
    // An unchanged choice still reaches the routing; only the write and the announcement are
    // skipped.
    if (libQVAudio::IOutputRouting* routing = routing_(false))
        routing->SetOutput(device);
    if (device == settings_.device)
        return;
    // Updated before the listener runs, so a listener that asks Output() gets the new device.
    settings_.device = device;
    (void)WriteOutputDevice(path_, device); // a failure is logged
    if (listener_)
        listener_->OnOutputChanged(device);
}

bool COutputControl::SetVirtualMicrophone(bool on)
{
    libQVAudio::IOutputRouting* routing = routing_(true);
    if (!routing) {
        JT6_OUTPUT_ERROR("no sound server: the virtual microphone cannot be changed");
        return false;
    }
    // Read after the player is made, as making it may already have switched the device on from the
    // stored choice.
    const bool before = routing->VirtualMicrophone();
    if (!routing->SetVirtualMicrophone(on))
        return false;
    // File and listener are judged separately: with "on" stored but refused at start, a later
    // success writes nothing, yet the listener is told.
    if (settings_.virtualMicrophone != on) {
        settings_.virtualMicrophone = on;
        (void)WriteVirtualMicrophone(path_, on); // a failure is logged
    }
    if (listener_ && before != on)
        listener_->OnVirtualMicrophoneChanged(on);
    return true;
}

void COutputControl::SetOverlap(bool on)
{
    if (libQVAudio::IOutputRouting* routing = routing_(false))
        routing->SetOverlap(on);
    if (settings_.overlap == on)
        return;
    settings_.overlap = on;
    (void)WriteOverlap(path_, on); // a failure is logged
    if (listener_)
        listener_->OnOverlapChanged(on);
}
