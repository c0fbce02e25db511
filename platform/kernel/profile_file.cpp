// Profile files on disk: resolving the file argument, whole-file reads, and edits that are
// serialized by a lock file and made atomic by writing a new file and renaming it.
#include "kernel/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "kernel/dospath.h"
#include "kernel/native_write.h"

namespace zq::kernel {
namespace {

enum class ReadResult { Ok, Missing, Failed };

// A descriptor closed on every path out of a function.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Close() {
        if (fd_ < 0) return true;
        int rc = close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool IsBareName(std::string_view file) {
    return file.find_first_of(":\\/") == std::string_view::npos && file != "." && file != "..";
}

ReadResult ReadWhole(const std::string& native, std::string& text) {
    // O_NONBLOCK so that a FIFO put in the file's place cannot hang the caller; only a
    // regular file is read.
    Fd fd(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::Failed;
    if (static_cast<unsigned long long>(st.st_size) > kMaxProfileBytes) return ReadResult::Failed;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since fstat (someone writing it in place).
            if (text.size() >= kMaxProfileBytes) return ReadResult::Failed;
            text.resize(text.size() + 4096 > kMaxProfileBytes ? kMaxProfileBytes : text.size() + 4096);
        }
        ssize_t n = read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadResult::Failed;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return ReadResult::Ok;
}

void SplitPath(const std::string& native, std::string& dir, std::string& name) {
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        name = native;
    } else {
        dir = slash == 0 ? "/" : native.substr(0, slash);
        name = native.substr(slash + 1);
    }
}

// Temporary files are ".NAME.tmpPID-N"; only names of exactly that shape are ours, so
// that the temporary of a file called "NAME.tmp1.INI" is never taken for one of NAME's.
std::string TempPrefix(const std::string& name) { return "." + name + ".tmp"; }

bool IsTempSuffix(std::string_view s) {
    size_t dash = s.find('-');
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(s.substr(0, dash)) && digits(s.substr(dash + 1));
}

// Temporary files left by a writer that died before its rename. Only called under the
// lock, when no other writer of this file can be between create and rename.
void RemoveStaleTemps(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = TempPrefix(name);
    while (dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        if (entry.size() > prefix.size() && entry.substr(0, prefix.size()) == prefix &&
            IsTempSuffix(entry.substr(prefix.size())))
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

// Creates a new temporary file beside the profile file; mode 0666 lets the umask decide
// for a new file, as an ordinary create would.
int CreateTemp(const std::string& dir, const std::string& name, std::string& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir + "/" + TempPrefix(name) + std::to_string(getpid()) + "-" +
                   std::to_string(__atomic_fetch_add(&counter, 1, __ATOMIC_RELAXED));
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncDirectory(const std::string& dir) {
    // Makes the rename itself durable; a file system that cannot sync a directory still
    // has the new file complete, so a failure here is not the caller's failure.
    Fd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) fsync(fd.get());
}

bool LockExclusive(int fd) {
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

}  // namespace

bool ProfilePath(LPCSTR file, std::string& native) {
    if (file == nullptr || *file == '\0') return false;
    std::string_view f = file;
    if (IsBareName(f)) {
        const std::string windows = WindowsDirectory();
        return !windows.empty() && DosToNative(windows + "\\" + std::string(f), native);
    }
    return DosToNative(f, native);
}

std::optional<std::string> ReadProfileText(const std::string& native) {
    std::string text;
    if (ReadWhole(native, text) != ReadResult::Ok) return std::nullopt;
    return text;
}

std::string ProfileLockPath(const std::string& native) {
    std::string dir, name;
    SplitPath(native, dir, name);
    return dir + "/." + name + ".lock";
}

bool EditProfileFile(const std::string& native, const std::function<bool(IniDocument&)>& edit) {
    // A profile file that is a symbolic link is edited where it points, and stays a link.
    std::string path = native;
    struct stat lst;
    if (lstat(native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = realpath(native.c_str(), nullptr);
        if (!real) return false;
        path = real;
        free(real);
    }
    std::string dir, name;
    SplitPath(path, dir, name);
    if (name.empty()) return false;

    const std::string lockPath = ProfileLockPath(path);
    Fd lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (lock.get() < 0 && errno == EACCES)  // a lock file of another user: reading is enough
        lock.Reset(open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (lock.get() < 0) {
        // No lock in a directory we cannot write: fine when the edit has nothing to do
        // (deleting from a file that does not exist), a failure otherwise.
        IniDocument empty;
        return access(path.c_str(), F_OK) != 0 && errno == ENOENT && !edit(empty);
    }
    if (!LockExclusive(lock.get())) return false;
    // The lock is released when `lock` closes, on every return below.

    std::string text;
    ReadResult read = ReadWhole(path, text);
    if (read == ReadResult::Failed) return false;  // never replace a file we could not read
    IniDocument doc = IniDocument::Parse(text);
    if (!edit(doc)) return true;
    const std::string updated = doc.Serialize();
    if (updated.size() > kMaxProfileBytes) return false;  // it could never be read again

    struct stat old{};
    const bool existed = read == ReadResult::Ok && stat(path.c_str(), &old) == 0;
    // A read-only profile file refuses writes, as it does on DOS, though its directory
    // would let a rename replace it.
    if (existed && access(path.c_str(), W_OK) != 0) return false;

    RemoveStaleTemps(dir, name);
    std::string tempPath;
    Fd temp(CreateTemp(dir, name, tempPath));
    if (temp.get() < 0) return false;
    bool ok = WriteAll(temp.get(), updated);
    if (ok && existed) {
        if (fchown(temp.get(), old.st_uid, old.st_gid) != 0) {
            // Only root may hand a file to another owner; the mode is what matters.
        }
        ok = fchmod(temp.get(), old.st_mode & 07777) == 0;  // after fchown, which clears set-id bits
    }
    ok = ok && fsync(temp.get()) == 0;
    ok = temp.Close() && ok;
    ok = ok && rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

}  // namespace zq::kernel
