// mciGetErrorString: one fixed text for each MCI error code.

#include "mmsystem.h"
#include "zq/bounded.h"

namespace {

struct ErrorText {
    DWORD code;
    const char* text;
};

constexpr ErrorText kTexts[] = {
    {0, "The command was carried out."},
    {MCIERR_INVALID_DEVICE_ID, "The device identifier is not that of an open device."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The command holds a word this device does not know."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The command is not one this device knows."},
    {MCIERR_HARDWARE, "The sound hardware failed. Check that it is set up and working."},
    {MCIERR_INVALID_DEVICE_NAME, "The device is not open or its type is not known."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory for this command."},
    {MCIERR_DEVICE_OPEN, "The device name is already in use in this program. Give the device an alias."},
    {MCIERR_CANNOT_LOAD_DRIVER, "The driver of the device could not be loaded."},
    {MCIERR_MISSING_COMMAND_STRING, "No command was given."},
    {MCIERR_PARAM_OVERFLOW, "The result did not fit in the buffer given for it."},
    {MCIERR_MISSING_STRING_ARGUMENT, "A word of the command needs a text after it."},
    {MCIERR_BAD_INTEGER, "A number in the command is not a valid whole number."},
    {MCIERR_PARSER_INTERNAL, "The command could not be read because of an internal error."},
    {MCIERR_DRIVER_INTERNAL, "The driver of the device met an internal error."},
    {MCIERR_MISSING_PARAMETER, "The command is missing a parameter it needs."},
    {MCIERR_UNSUPPORTED_FUNCTION, "This device cannot carry out that command."},
    {MCIERR_FILE_NOT_FOUND, "The file cannot be found. Check the path and the file name."},
    {MCIERR_DEVICE_NOT_READY, "The device is not ready."},
    {MCIERR_INTERNAL, "The Media Control Interface met an internal error."},
    {MCIERR_DRIVER, "The driver of the device reported an error."},
    {MCIERR_CANNOT_USE_ALL, "\"all\" cannot be used as the device name of this command."},
    {MCIERR_MULTIPLE, "Errors occurred in more than one device."},
    {MCIERR_EXTENSION_NOT_FOUND, "No device type is set up for this file name extension."},
    {MCIERR_OUTOFRANGE, "The position given lies outside the media."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The command holds options that cannot be used together."},
    {MCIERR_FILE_NOT_SAVED, "The file was not saved."},
    {MCIERR_DEVICE_TYPE_REQUIRED, "The device cannot be found. Give its type."},
    {MCIERR_DEVICE_LOCKED, "The device is being closed. Try again in a moment."},
    {MCIERR_DUPLICATE_ALIAS, "That alias is already used by another open device of this program."},
    {MCIERR_BAD_CONSTANT, "A value in the command is not one this device knows."},
    {MCIERR_MUST_USE_SHAREABLE, "The device is in use. Open it as shareable to use it too."},
    {MCIERR_MISSING_DEVICE_NAME, "The command needs the name of a device."},
    {MCIERR_BAD_TIME_FORMAT, "The time format is not one this device knows."},
    {MCIERR_NO_CLOSING_QUOTE, "A quoted text in the command has no closing quote."},
    {MCIERR_DUPLICATE_FLAGS, "An option of the command was given twice."},
    {MCIERR_INVALID_FILE, "The file cannot be played on this device: it is damaged or not in a format it reads."},
    {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameter block."},
    {MCIERR_UNNAMED_RESOURCE, "A file that has no name cannot be saved."},
    {MCIERR_NEW_REQUIRES_ALIAS, "A new file must be opened with an alias."},
    {MCIERR_NOTIFY_ON_AUTO_OPEN, "\"notify\" cannot be used with a device that was opened by the command itself."},
    {MCIERR_NO_ELEMENT_ALLOWED, "This device does not take a file name."},
    {MCIERR_NONAPPLICABLE_FUNCTION, "The commands cannot be carried out in this order."},
    {MCIERR_ILLEGAL_FOR_AUTO_OPEN, "This command cannot be used with a device that was opened by the command itself."},
    {MCIERR_FILENAME_REQUIRED, "The command needs a valid file name."},
    {MCIERR_EXTRA_CHARACTERS, "Text follows the command where none is allowed."},
    {MCIERR_DEVICE_NOT_INSTALLED, "The device is not installed."},
    {MCIERR_GET_CD, "The file or the directory could not be reached."},
    {MCIERR_SET_CD, "The file or the directory could not be reached."},
    {MCIERR_SET_DRIVE, "The drive could not be reached."},
    {MCIERR_DEVICE_LENGTH, "The device or driver name is too long."},
    {MCIERR_DEVICE_ORD_LENGTH, "The device or driver name is too long."},
    {MCIERR_NO_INTEGER, "The command needs a whole number."},
    {MCIERR_WAVE_OUTPUTSINUSE, "Every sound output that could play this file is in use."},
    {MCIERR_WAVE_SETOUTPUTINUSE, "The chosen sound output is in use."},
    {MCIERR_WAVE_INPUTSINUSE, "Every sound input that could record this format is in use."},
    {MCIERR_WAVE_SETINPUTINUSE, "The chosen sound input is in use."},
    {MCIERR_WAVE_OUTPUTUNSPECIFIED, "Any sound output may be used."},
    {MCIERR_WAVE_INPUTUNSPECIFIED, "Any sound input may be used."},
    {MCIERR_WAVE_OUTPUTSUNSUITABLE, "No sound output can play this format."},
    {MCIERR_WAVE_SETOUTPUTUNSUITABLE, "The chosen sound output cannot play this format."},
    {MCIERR_WAVE_INPUTSUNSUITABLE, "No sound input can record this format."},
    {MCIERR_WAVE_SETINPUTUNSUITABLE, "The chosen sound input cannot record this format."},
    {MCIERR_SEQ_DIV_INCOMPATIBLE, "The time format does not suit the timing of this MIDI file."},
    {MCIERR_SEQ_PORT_INUSE, "The MIDI output is in use."},
    {MCIERR_SEQ_PORT_NONEXISTENT, "The MIDI output does not exist."},
    {MCIERR_SEQ_PORT_MAPNODEVICE, "The MIDI Mapper names an output that is not installed."},
    {MCIERR_SEQ_PORT_MISCERROR, "The MIDI output reported an error."},
    {MCIERR_SEQ_TIMER, "No timer is available for MIDI playback."},
    {MCIERR_SEQ_PORTUNSPECIFIED, "No MIDI output is chosen."},
    {MCIERR_SEQ_NOMIDIPRESENT, "No MIDI output is installed."},
    {MCIERR_NO_WINDOW, "There is no window to show in."},
    {MCIERR_CREATEWINDOW, "A window could not be made."},
    {MCIERR_FILE_READ, "The file could not be read. Check that it is present and readable."},
    {MCIERR_FILE_WRITE, "The file could not be written. Check the disk space and the access rights."},
};

}  // namespace

BOOL mciGetErrorString(DWORD dwError, LPSTR lpstrBuffer, UINT uLength) {
    for (const ErrorText& e : kTexts)
        if (e.code == dwError) {
            zq::CopyString(lpstrBuffer, uLength, e.text);
            return TRUE;
        }
    zq::CopyString(lpstrBuffer, uLength, "");
    return FALSE;
}
