// Command strings: the words of "play tune from 0 to 500 notify" read into the command,
// its flags and its values, ready for mciSendCommand. Words are matched without regard
// to case; a double-quoted word may hold blanks ("open \"C:\\MY TUNES\\A.WAV\" alias a").
#pragma once

#include <string>
#include <string_view>

#include "mmsystem.h"

namespace zq::mm {

struct MciStringCommand {
    UINT message = 0;       // MCI_OPEN, MCI_PLAY ...
    std::string device;     // the device name; for open, the element or device type
    DWORD flags = 0;        // MCI_* flags the words stand for
    std::string type;       // open: "type" word
    std::string alias;      // open: "alias" word
    DWORD bufferSeconds = 0;  // open: "buffer" word (MCI_WAVE_OPEN_BUFFER)
    DWORD from = 0;         // play
    DWORD to = 0;           // play, seek
    DWORD item = 0;         // status: MCI_STATUS_* or MCI_WAVE_STATUS_*
    DWORD track = 0;        // status: "track" word (MCI_TRACK)
    DWORD timeFormat = 0;   // set: "time format" word
    DWORD port = 0;         // set: "port" word (MCI_SEQ_SET_PORT): a number, mapper or none
    std::string itemWord;   // status: the item's words as the table has them ("port")
};

// 0, or the MCIERR_* code of what is wrong with the text.
MCIERROR ParseMciString(std::string_view text, MciStringCommand& command);

}  // namespace zq::mm
