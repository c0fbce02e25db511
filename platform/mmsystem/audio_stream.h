// The audio backends' streams, as the wave devices drive them. A stream never waits: the
// wave device's thread asks how much it can move and moves that much, then sleeps a tick.
// Calls on one stream are serialised by its owner.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zq::mm {

class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Frames that can be written now (0 too once the device has failed).
    virtual size_t Writable() = 0;
    // Whether the device has failed for good (a sound server gone, a card unplugged):
    // nothing written is played any more.
    virtual bool Broken() { return false; }
    // Writes up to `frames` frames of the stream's format; returns how many it took, or -1
    // when the device has failed for good. Playback starts with the first frames written.
    virtual long Write(const uint8_t* data, size_t frames) = 0;
    // Frames written that have not been played (heard) yet.
    virtual size_t Pending() = 0;
    // Forgets every frame not yet played and returns how many that were; the stream stays
    // ready for more.
    virtual size_t Drop() = 0;
};

class InputStream {
public:
    virtual ~InputStream() = default;
    // Starts capturing; false when the device cannot.
    virtual bool Start() = 0;
    // Stops capturing and forgets what was captured and not read.
    virtual void Stop() = 0;
    // Frames captured and waiting to be read.
    virtual size_t Readable() = 0;
    // Reads up to `frames` frames; returns how many, or -1 when the device has failed.
    virtual long Read(uint8_t* data, size_t frames) = 0;
};

}  // namespace zq::mm
