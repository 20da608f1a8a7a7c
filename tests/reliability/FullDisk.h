/*
 * Wraps SQLite's default file system in a thin layer. Open places a small header in front of the
 * real file object and opens the real file behind it; every later call finds that object through
 * the header and forwards to it, and only xWrite looks at the flag first. Install must run before
 * the store is opened, because files already open keep their own methods, while the flag can be
 * switched at any time afterwards.
 */
#pragma once
// A disk without a free byte, for the store's tests: every SQLite file opened after
// FullDisk::Install() goes through a file system that fails every write while `full` holds.
#include <sqlite3.h>

#include <atomic>

namespace {
namespace FullDisk {
std::atomic<bool> full{false};
// Null until Install has run, which is also how a repeated call is recognised.
sqlite3_vfs* base = nullptr;
// SQLite keeps a pointer to a registered file system instead of copying it, so this must live as
// long as the process.
sqlite3_vfs vfs;
sqlite3_io_methods methods;

// SQLite sees only the first member, so `file` has to stay first for the casts to hold.
struct File {
    sqlite3_file file;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    File* shim = reinterpret_cast<File*>(f);
    // The real object sits directly after the header in the same block: with 8-byte pointers the
    // header takes 16 bytes, so it starts at offset 16.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    int rc = base->xOpen(base, name, shim->real, flags, out);
    // SQLite closes a file whose methods are set even when opening failed, so they are set only if
    // the real file has some to forward to.
    shim->file.pMethods = shim->real->pMethods ? &methods : nullptr;
    return rc;
}

void Install() {
    // A second run would find this wrapper as the default and make Open call itself without end.
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for deleting, path names, time and the rest; only the
    // fields below change.
    vfs = *base;
    vfs.zName = "fulldisk";
    // SQLite allocates this many bytes per file, so it must cover the header and the real object.
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = Open;
    // Version 3 tells SQLite that the shared-memory and memory-mapping methods are present; WAL
    // needs the former.
    methods.iVersion = 3;
    methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    };
    // A refused write doesn't reach the real file, so what was stored earlier stays as it was.
    methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, at);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    methods.xShmMap = [](sqlite3_file* f, int i, int size, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, size, extend, p);
    };
    methods.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, p);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    };
    // Registered last, once both tables are filled; the 1 makes it the default for connections
    // that name no file system.
    sqlite3_vfs_register(&vfs, 1);
}
}  // namespace FullDisk
}  // namespace
