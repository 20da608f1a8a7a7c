#include "platform/store/LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Takes the file's lock without waiting. The browser's file system has one process and no
// locks: there every file counts as taken.
bool Lock(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

bool SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool LockedFile::Replace(const std::string& path, std::string_view bytes, std::string& why) {
    const std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Errno("cannot create " + temp);
        return false;
    }
    // Locked from the start: a temporary file of a running writer is not taken for a leftover.
    if (!Lock(fd) || !WriteAll(fd, bytes) || fsync(fd) != 0) {
        why = Errno("cannot write " + temp);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        why = Errno("cannot rename " + temp + " to " + path);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    // A folder that cannot be synced (some file systems refuse) still holds the new file.
    SyncFolder(FolderOf(path));
    // The old file, if any, is gone from the folder already; its lock goes with it.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    path_ = path;
    return true;
}

bool LockedFile::Remove(std::string& why) {
    if (fd_ < 0) return true;
    // Deleted before it is let go, so nobody finds it unlocked in between; a file another
    // process put in its place meanwhile is not ours to delete.
    struct stat held {
    }, named{};
    if (fstat(fd_, &held) == 0 && stat(path_.c_str(), &named) == 0 && held.st_ino != named.st_ino) {
        Release();
        return true;
    }
    bool ok = unlink(path_.c_str()) == 0 || errno == ENOENT;
    if (!ok) why = Errno("cannot delete " + path_);
    if (ok) SyncFolder(FolderOf(path_));
    Release();
    return ok;
}

void LockedFile::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    path_.clear();
}

LockedFile::Take LockedFile::TakeOver(const std::string& path, std::string& bytes, std::string& why) {
    Release();
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = Errno("cannot open " + path);
        return Take::Failed;
    }
    if (!Lock(fd)) {
        bool inUse = errno == EWOULDBLOCK;
        why = inUse ? "a running game holds it" : Errno("cannot lock " + path);
        close(fd);
        return inUse ? Take::InUse : Take::Failed;
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Errno("cannot read " + path);
            close(fd);
            return Take::Failed;
        }
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    fd_ = fd;
    path_ = path;
    return Take::Taken;
}
