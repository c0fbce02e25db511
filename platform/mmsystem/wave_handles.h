// The open wave devices by their 16-bit handles. Handle values come from the process's
// handle table (so they never collide with windows or memory blocks); this table knows
// which of them are wave devices, of which direction.
#pragma once

#include <cstdint>
#include <memory>

namespace zq::mm {

class WaveOutDevice;
class WaveInDevice;

// 0 when the handle table is full.
uint16_t AddWaveOut(std::shared_ptr<WaveOutDevice> device);
uint16_t AddWaveIn(std::shared_ptr<WaveInDevice> device);
// nullptr when the value is not an open device of that direction.
std::shared_ptr<WaveOutDevice> FindWaveOut(uint16_t handle);
std::shared_ptr<WaveInDevice> FindWaveIn(uint16_t handle);
void RemoveWaveOut(uint16_t handle);
void RemoveWaveIn(uint16_t handle);

}  // namespace zq::mm
