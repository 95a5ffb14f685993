#pragma once

#include <string>

namespace jt6test {

// A null sink of this process's own on the test stack's PulseAudio server,
// made the default output of every stream the process opens afterwards
// (PULSE_SINK), so that tests running in parallel do not hear each other.
// The sink does not rewind, so that its monitor hears a stream that joins
// from its first sample. It is unloaded again when the object goes away.
class PrivateSink {
public:
    PrivateSink();
    ~PrivateSink();
    PrivateSink(const PrivateSink&) = delete;
    PrivateSink& operator=(const PrivateSink&) = delete;

    // False when the server could not be reached or refused the sink.
    bool loaded() const { return module_ >= 0; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    long module_ = -1;
};

} // namespace jt6test
