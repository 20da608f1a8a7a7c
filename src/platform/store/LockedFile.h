#pragma once
// A small file written whole and held by one process: the journal of writes the store could not
// take yet. Replace writes "<path>.tmp", syncs it, renames it over the path and syncs the
// folder, so a kill or power cut at any moment leaves the old file or the new one, never a part.
// The file stays locked (flock) while its writer holds it, so another process can tell a file
// still in use (its writer runs) from one left behind (its writer exited or was killed): the
// lock goes with the process.
#include <string>
#include <string_view>

class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile() { Release(); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Puts `bytes` at `path` whole and holds it. False (with why) when it could not be written;
    // the file held before, if any, is then unchanged and still held.
    bool Replace(const std::string& path, std::string_view bytes, std::string& why);
    // Deletes the held file and lets go of it. False (with why) when it could not be deleted.
    bool Remove(std::string& why);
    // Lets go of the file, leaving it where it is.
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    enum class Take { Taken, InUse, Failed };
    // Takes a file someone else wrote, if no running process holds it, and reads it whole.
    Take TakeOver(const std::string& path, std::string& bytes, std::string& why);

private:
    int fd_ = -1;
    std::string path_;
};

// Syncs a folder, so a rename or delete in it survives a power cut. False on failure.
bool SyncFolder(const std::string& folder);
