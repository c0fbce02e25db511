// One attempt to install a row: the source (gzip or plain) into a temporary file in the
// row's destination, the comparison with the installed file, and the replacement.
#include <cstring>

#include "copy_engine.h"
#include "gunzip.h"
#include "setup_paths.h"
#include "zq/bounded.h"

namespace {

// The comparison of the new file with the installed one; 0 when the new file is to go in.
// Versions and DOS stamps are compared unsigned; the date and time count even when the
// new version is higher.
DWORD Compare(const FileEntry& e) {
    if (e.oldLanguage == 0) return 0;  // no version information, or no language: replaced
    if (e.newLanguage != e.oldLanguage) return COPY_LANGUAGE;
    if (e.newVersionMs < e.oldVersionMs) return COPY_OLDER;
    if (e.newVersionMs == e.oldVersionMs && e.newVersionLs < e.oldVersionLs) return COPY_OLDER;
    if (e.newDate < e.oldDate) return COPY_OLDER;
    if (e.newDate == e.oldDate && e.newTime < e.oldTime) return COPY_OLDER;
    return 0;
}

// Puts the temporary file at the final path. NOTE: the installed file is first moved
// aside (in its own folder), not deleted, so that a rename that fails gives it back
// instead of leaving the user with neither file. An installed file DOS would not delete
// (read-only) is left where it is, and the rename then fails as it would have.
DWORD Replace(LPCSTR temp, LPCSTR final) {
    char aside[SETUP_PATH_SIZE] = "";
    UINT attributes = 0;
    if (DosGetFileAttributes(final, &attributes) == 0 && !(attributes & (_A_RDONLY | _A_SUBDIR))) {
        const char* cut = std::strrchr(final, '\\');
        const size_t folder = cut ? static_cast<size_t>(cut - final) + 1 : 0;
        const size_t kept = zq::CopyString(aside, std::string_view(final, folder));
        wsprintfn(aside + kept, static_cast<int>(sizeof aside - kept), "%08lX.OLD", GetTickCount());
        if (std::strlen(aside) != kept + 12 || DosRenameFile(final, aside) != 0) {
            aside[0] = '\0';
            DosDeleteFile(final);  // as a last resort, as DOS Setup did
        }
    } else {
        DosDeleteFile(final);
    }
    if (DosRenameFile(temp, final) != 0) {
        if (aside[0]) DosRenameFile(aside, final);
        return COPY_NORENAME;
    }
    if (aside[0]) DosDeleteFile(aside);
    return 0;
}

}  // namespace

DWORD AttemptCopy(FileEntry FAR* e, BOOL force, LPSTR tempPath, UINT tempSize) {
    char temp[SETUP_PATH_SIZE], source[SETUP_PATH_SIZE], final[SETUP_PATH_SIZE];
    char tempName[16];
    wsprintfn(tempName, sizeof tempName, "%08lX.TMP", GetTickCount());
    // Paths that do not fit are refused, never used cut short.
    if (!JoinPath(source, sizeof source, g_setup.sourceDir, e->name)) return COPY_NOSOURCE;
    if (!JoinPath(temp, sizeof temp, e->destination, tempName) || !JoinPath(final, sizeof final, e->destination, e->name))
        return COPY_NOTEMP;
    if (tempPath && tempSize > 0) zq::CopyString(tempPath, tempSize, temp);

    // NOTE: a failure that leaves the temporary file without saying so (bit 0) deletes it
    // here, so that no partial copy stays in the destination and a retry after a full
    // disk does not find the space still taken by the last try.
    BOOL created = FALSE;
    const int r = GunzipFile(source, temp, &created);
    DWORD mask = 0;
    if (r == GUNZIP_WRITEFAILED) mask = COPY_DISKFULL;
    else if (r == GUNZIP_NOMEMORY) mask = COPY_NOMEMORY;
    else if (r == GUNZIP_NOTGZIP) {
        if (created) DosDeleteFile(temp);
        mask = PlainCopyFile(source, temp, &created);
    } else if (r != GUNZIP_OK) mask = COPY_NOSOURCE;
    if (mask == 0) {
        ExamineNewFile(e, temp);
        if (e->newSize == 0) mask = COPY_NOSOURCE;
    }
    if (mask != 0) {
        if (created) DosDeleteFile(temp);
        return mask;
    }
    if (!force) {
        if (DWORD older = Compare(*e)) return older;  // bit 0: the caller deletes the file
    }
    return Replace(temp, final);
}
