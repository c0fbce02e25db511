// The rules of a control's values shared by every backend: how many a caller may pass,
// how one value stands for all channels, and which values a control takes.
#pragma once

#include <vector>

#include "mmsystem/mixer_model.h"

namespace zq::mm {

// Checks a request's channel and item counts against the control: MMSYSERR_INVALPARAM
// when cChannels is 0, more than the line has, more than 1 on a UNIFORM control, or when
// cMultipleItems is not the control's. The texts of a list's items are the same for every
// channel, so a request for them may name any of the line's channels.
enum class DetailsKind { Values, ListTexts };
MMRESULT CheckDetailsShape(const MixerModel& model, const MixerControlModel& control, DWORD cChannels,
                           DWORD cMultipleItems, DetailsKind kind = DetailsKind::Values);

// A stored set of values (control.valueCount()) as a request for `channels` channels
// sees it: with one channel on a line of two, each item's loudest channel.
std::vector<LONG> ValuesForRequest(const MixerControlModel& control, const std::vector<LONG>& stored,
                                   unsigned channels);
// The values to store for a request of `channels` channels (one channel: the same for all).
std::vector<LONG> ValuesFromRequest(const MixerControlModel& control, const std::vector<LONG>& given,
                                    unsigned channels);

// Booleans become 0 or 1; MIXERR_INVALVALUE for a number outside the control's bounds or
// a single-select list without exactly one item on (per channel).
MMRESULT NormalizeValues(const MixerControlModel& control, std::vector<LONG>& values);

}  // namespace zq::mm
