// mciSendString: a command string read into a command and its parameter block, carried
// out through the same paths as mciSendCommand, and its result written as text.
#include <string>

#include "kernel/ansi_case.h"
#include "mmsystem/mci_core.h"
#include "mmsystem/mci_string_parse.h"
#include "mmsystem/mci_table.h"
#include "zq/bounded.h"

namespace zq::mm {
namespace {

DWORD Callback(HWND hwnd) { return static_cast<DWORD>(static_cast<WORD>(hwnd)); }

MCIERROR Open(const MciStringCommand& c, HWND callback, std::string& result) {
    MCI_WAVE_OPEN_PARMS op{};
    op.dwCallback = Callback(callback);
    DWORD flags = c.flags & (MCI_NOTIFY | MCI_WAIT | MCI_OPEN_SHAREABLE | MCI_OPEN_ALIAS | MCI_WAVE_OPEN_BUFFER);
    op.lpstrAlias = c.alias.c_str();
    op.dwBufferSeconds = c.bufferSeconds;
    std::string type = c.type;
    if (c.flags & MCI_OPEN_TYPE) {
        op.lpstrElementName = c.device.c_str();
        flags |= MCI_OPEN_TYPE | MCI_OPEN_ELEMENT;
    } else if (c.device.find('!') != std::string::npos || FindMciDriverByName(c.device)) {
        type = c.device;  // "waveaudio!C:\A.WAV", or a device type alone
        flags |= MCI_OPEN_TYPE;
    } else {
        op.lpstrElementName = c.device.c_str();
        flags |= MCI_OPEN_ELEMENT;
    }
    op.lpstrDeviceType = type.c_str();
    MCIERROR err = MciOpen(flags, reinterpret_cast<DWORD_PTR>(&op), MciNaming::String);
    if (!err) result = std::to_string(op.wDeviceID);
    return err;
}

std::string ModeName(DWORD mode) {
    switch (mode) {
    case MCI_MODE_STOP: return "stopped";
    case MCI_MODE_PLAY: return "playing";
    case MCI_MODE_PAUSE: return "paused";
    case MCI_MODE_RECORD: return "recording";
    case MCI_MODE_SEEK: return "seeking";
    case MCI_MODE_OPEN: return "open";
    default: return "not ready";
    }
}

std::string TimeFormatName(DWORD format) {
    switch (format) {
    case MCI_FORMAT_MILLISECONDS: return "milliseconds";
    case MCI_FORMAT_SAMPLES: return "samples";
    case MCI_FORMAT_BYTES: return "bytes";
    case MCI_SEQ_FORMAT_SONGPTR: return "song pointer";
    default: return std::to_string(format);
    }
}

// The sequencer's items share numbers with the waveaudio device's; the word tells them apart.
std::string SequencerStatusText(const std::string& word, DWORD value) {
    if (word == "port") {
        if (value == MCI_SEQ_MAPPER) return "mapper";
        if (value == MCI_SEQ_NONE) return "none";
    }
    if (word == "division type") {
        switch (value) {
        case MCI_SEQ_DIV_PPQN: return "PPQN";
        case MCI_SEQ_DIV_SMPTE_24: return "SMPTE 24 Frame";
        case MCI_SEQ_DIV_SMPTE_25: return "SMPTE 25 Frame";
        case MCI_SEQ_DIV_SMPTE_30DROP: return "SMPTE 30 Drop Frame";
        case MCI_SEQ_DIV_SMPTE_30: return "SMPTE 30 Frame";
        }
    }
    return std::to_string(value);
}

std::string StatusText(const MciStringCommand& c, DWORD value) {
    if (c.itemWord == "port" || c.itemWord == "tempo" || c.itemWord == "division type")
        return SequencerStatusText(c.itemWord, value);
    const DWORD item = c.item;
    switch (item) {
    case MCI_STATUS_MODE: return ModeName(value);
    case MCI_STATUS_READY:
    case MCI_STATUS_MEDIA_PRESENT: return value ? "true" : "false";
    case MCI_STATUS_TIME_FORMAT: return TimeFormatName(value);
    case MCI_WAVE_STATUS_FORMATTAG: return value == WAVE_FORMAT_PCM ? "pcm" : std::to_string(value);
    default: return std::to_string(value);
    }
}

MCIERROR Run(const MciStringCommand& c, HWND callback, std::string& result) {
    if (c.message == MCI_OPEN) return Open(c, callback, result);
    MCIDEVICEID id = 0;
    if (kernel::AnsiEqualNoCase(c.device, "all")) {
        id = MCI_ALL_DEVICE_ID;
    } else {
        id = FindMciDeviceByName(c.device);
        if (id == 0) return MCIERR_INVALID_DEVICE_NAME;
    }
    const DWORD cb = Callback(callback);
    switch (c.message) {
    case MCI_PLAY: {
        MCI_PLAY_PARMS p{cb, c.from, c.to};
        return mciSendCommand(id, c.message, c.flags, reinterpret_cast<DWORD_PTR>(&p));
    }
    case MCI_SEEK: {
        MCI_SEEK_PARMS p{cb, c.to};
        return mciSendCommand(id, c.message, c.flags, reinterpret_cast<DWORD_PTR>(&p));
    }
    case MCI_SET: {
        // The sequencer's block: the common fields first, so every device reads its own.
        MCI_SEQ_SET_PARMS p{};
        p.dwCallback = cb;
        p.dwTimeFormat = c.timeFormat;
        p.dwPort = c.port;
        return mciSendCommand(id, c.message, c.flags, reinterpret_cast<DWORD_PTR>(&p));
    }
    case MCI_STATUS: {
        MCI_STATUS_PARMS p{cb, 0, c.item, c.track};
        MCIERROR err = mciSendCommand(id, c.message, c.flags, reinterpret_cast<DWORD_PTR>(&p));
        if (!err) result = StatusText(c, p.dwReturn);
        return err;
    }
    default: {
        MCI_GENERIC_PARMS p{cb};
        return mciSendCommand(id, c.message, c.flags, reinterpret_cast<DWORD_PTR>(&p));
    }
    }
}

}  // namespace
}  // namespace zq::mm

MCIERROR mciSendString(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength, HWND hwndCallback) {
    using namespace zq::mm;
    std::string result;
    MciStringCommand command;
    MCIERROR err = lpstrCommand ? ParseMciString(lpstrCommand, command) : MCIERR_MISSING_COMMAND_STRING;
    if (!err) err = Run(command, hwndCallback, result);
    if (err) result.clear();
    if (lpstrReturnString && uReturnLength > 0) {
        zq::CopyString(lpstrReturnString, uReturnLength, result);
        if (result.size() >= uReturnLength) return MCIERR_PARAM_OVERFLOW;
    }
    return err;
}
