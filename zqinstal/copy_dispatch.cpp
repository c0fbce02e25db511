// Turning the mask of a failed attempt into what the user sees and the next action. The
// first matching line wins.
#include "copy_engine.h"
#include "prompts.h"
#include "setup_ids.h"
#include "setup_message.h"
#include "setup_paths.h"
#include "script_settings.h"

namespace {

bool SourceExists(const FileEntry& e) {
    char path[SETUP_PATH_SIZE];
    if (!JoinPath(path, sizeof path, g_setup.sourceDir, e.name)) return false;
    OFSTRUCT of{};
    return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

int Unexpected(DWORD mask, FileEntry& e) {
    SetupMessage(MB_ICONSTOP | MB_OK, IDS_UNEXPECTED, mask, static_cast<LPSTR>(e.name), e.destination);
    return ACTION_EXIT;
}

int RetryOrCancel(UINT stringId, FileEntry& e) {
    const int button = SetupMessage(MB_ICONEXCLAMATION | MB_RETRYCANCEL, stringId, static_cast<LPSTR>(e.name));
    return button == IDRETRY ? ACTION_RETRY : ACTION_CANCEL;
}

}  // namespace

int DispatchCopyError(DWORD mask, FileEntry FAR* e, HWND dialog) {
    if (mask & COPY_INUSE) return RetryOrCancel(IDS_INUSE, *e);
    if (mask & COPY_SHARING) return RetryOrCancel(IDS_SHARING, *e);
    if (mask & COPY_NOMEMORY) {
        SetupMessage(MB_ICONSTOP | MB_OK, IDS_NOMEMORY);
        return ACTION_EXIT;
    }
    if (mask & COPY_DISKFULL) {
        return SetupMessage(MB_ICONEXCLAMATION | MB_RETRYCANCEL, IDS_DISKFULL) == IDRETRY ? ACTION_RETRY
                                                                                          : ACTION_CANCEL;
    }
    if (mask & COPY_NOSOURCE) {
        if (SourceExists(*e)) {
            SetupMessage(MB_ICONSTOP | MB_OK, IDS_READERROR, static_cast<LPSTR>(e->name));
            return ACTION_CANCEL;
        }
        MessageBeep(0);
        switch (PromptForDisk(dialog, e->disk)) {
        case PROMPT_RETRY: return ACTION_RETRY;
        case PROMPT_EXIT: return ACTION_EXIT;
        default: return ACTION_CANCEL;
        }
    }
    if (mask & 0x4) {
        MessageBeep(0);
        switch (ConfirmFileConflict(dialog, e)) {
        case PROMPT_INSTALL: return ACTION_INSTALL;
        case PROMPT_EXIT: return ACTION_EXIT;
        default: return ACTION_SKIP;
        }
    }
    if (mask & (0x8 | 0x10)) {
        switch (GetLanguageRule()) {
        case LANGUAGE_SKIP: return ACTION_SKIP;
        case LANGUAGE_COPY: return ACTION_INSTALL;
        default: return Unexpected(mask, *e);
        }
    }
    if (mask == 0) return ACTION_INSTALL;
    return Unexpected(mask, *e);
}
