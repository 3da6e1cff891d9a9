/*
 * Wraps SQLite's default VFS: the x functions pass their calls on to it, and those that grow,
 * shrink, open or delete a file also keep a table of sizes by file name. The constructor fills the
 * two tables of function pointers and registers them, xOpen then pairs a real handle with each
 * file SQLite opens, and later calls reach that handle through the file pointer. The table, the
 * quota and the counters sit in one static object shared by all files, so only one QuotaVfs may
 * live at a time.
 */
#include "QuotaVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace kst {

namespace {

struct Disk {
  std::mutex mutex;
  std::map<std::string, int64_t> sizes;  // by file name
  int64_t quota = 0;
  std::atomic<int> refusals{0};
  std::atomic<int> syncs{0};
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  sqlite3_io_methods methods{};
  // The caller holds the mutex: it is not recursive, so locking it here would deadlock xWrite and
  // the others that call this under their own lock.
  int64_t total() {
    int64_t sum = 0;
    for (const auto& [name, size] : sizes) sum += size;
    return sum;
  }
};
Disk disk;

// SQLite allocates this as raw memory of szOsFile bytes and knows it only as a sqlite3_file. The
// casts between the two types work because base lies at offset 0.
struct QuotaFile {
  sqlite3_file base;  // must come first
  sqlite3_file* real;
  std::string name;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<QuotaFile*>(f)->real; }
const std::string& nameOf(sqlite3_file* f) { return reinterpret_cast<QuotaFile*>(f)->name; }

// Undoes what xOpen built; the block holding the QuotaFile belongs to SQLite, so the string is
// destroyed by hand. The size stays in the table, since a closed file still takes up room on the
// disk.
int xClose(sqlite3_file* f) {
  auto* q = reinterpret_cast<QuotaFile*>(f);
  int rc = q->real->pMethods ? q->real->pMethods->xClose(q->real) : SQLITE_OK;
  sqlite3_free(q->real);
  q->name.~basic_string();
  return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
  return realOf(f)->pMethods->xRead(realOf(f), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  {
    std::lock_guard<std::mutex> lock(disk.mutex);
    int64_t& size = disk.sizes[nameOf(f)];
    const int64_t end = off + n;
    // Only growth is charged, so overwriting existing bytes works even on a full disk. With a
    // quota of 10000, 8192 bytes in use and this file at 4096, writing 4096 bytes at offset 4096
    // gives end 8192 and growth 4096; 12288 passes the quota and the real file is left untouched.
    if (end > size && disk.total() + (end - size) > disk.quota) {
      ++disk.refusals;
      return SQLITE_FULL;
    }
    if (end > size) size = end;
  }
  return realOf(f)->pMethods->xWrite(realOf(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
  if (rc == SQLITE_OK) {
    std::lock_guard<std::mutex> lock(disk.mutex);
    disk.sizes[nameOf(f)] = size;
  }
  return rc;
}
int xSync(sqlite3_file* f, int flags) {
  ++disk.syncs;
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* out) { return realOf(f)->pMethods->xFileSize(realOf(f), out); }
int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// The shared-memory index beside a store in WAL mode is a file on the disk too (32 KiB a region),
// grown when a connection builds it: a disk without room for it fails as the system's does.
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
  // Without extend the call asks only for a region that already exists, so nothing is charged.
  if (extend) {
    std::lock_guard<std::mutex> lock(disk.mutex);
    int64_t& size = disk.sizes[nameOf(f) + "-shm"];
    // Regions count from 0: pg 1 with sz 32768 needs a file of 65536 bytes.
    const int64_t end = static_cast<int64_t>(pg + 1) * sz;
    if (end > size && disk.total() + (end - size) > disk.quota) {
      ++disk.refusals;
      return SQLITE_IOERR_SHMSIZE;
    }
    if (end > size) size = end;
  }
  return realOf(f)->pMethods->xShmMap(realOf(f), pg, sz, extend, pp);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int del) {
  if (del) {
    std::lock_guard<std::mutex> lock(disk.mutex);
    disk.sizes.erase(nameOf(f) + "-shm");
  }
  return realOf(f)->pMethods->xShmUnmap(realOf(f), del);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* q = reinterpret_cast<QuotaFile*>(f);
  // SQLite calls xClose after a failed open only when pMethods is set. It stays null until
  // everything has succeeded, so the error returns below free the real handle themselves.
  q->base.pMethods = nullptr;
  q->real = static_cast<sqlite3_file*>(sqlite3_malloc(disk.real->szOsFile));
  if (!q->real) return SQLITE_NOMEM;
  std::memset(q->real, 0, static_cast<size_t>(disk.real->szOsFile));
  int rc = disk.real->xOpen(disk.real, name, q->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    sqlite3_free(q->real);
    return rc;
  }
  // The memory is raw, so the string is constructed in place; assigning to it would use an object
  // that does not exist yet. SQLite passes a null name for temporary files.
  new (&q->name) std::string(name ? name : "");
  sqlite3_int64 size = 0;
  // A file that already has contents counts from the start with its present size.
  q->real->pMethods->xFileSize(q->real, &size);
  {
    std::lock_guard<std::mutex> lock(disk.mutex);
    disk.sizes[q->name] = size;
  }
  q->base.pMethods = &disk.methods;
  return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  int rc = disk.real->xDelete(disk.real, name, syncDir);
  std::lock_guard<std::mutex> lock(disk.mutex);
  disk.sizes.erase(name);
  return rc;
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return disk.real->xAccess(disk.real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return disk.real->xFullPathname(disk.real, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) { return disk.real->xRandomness(disk.real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return disk.real->xSleep(disk.real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return disk.real->xCurrentTime(disk.real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return disk.real->xGetLastError(disk.real, n, out); }

}  // namespace

QuotaVfs::QuotaVfs(int64_t quotaBytes) {
  sqlite3_initialize();
  // Must be looked up before the registration below, or the wrapper would find itself and forward
  // calls to itself without end.
  disk.real = sqlite3_vfs_find(nullptr);
  disk.quota = quotaBytes;
  disk.refusals = 0;
  disk.syncs = 0;
  disk.sizes.clear();
  sqlite3_io_methods& m = disk.methods;
  m = {};
  m.iVersion = 2;  // with shared memory (the write-ahead log needs it), without memory mapping
  m.xClose = xClose;
  m.xRead = xRead;
  m.xWrite = xWrite;
  m.xTruncate = xTruncate;
  m.xSync = xSync;
  m.xFileSize = xFileSize;
  m.xLock = xLock;
  m.xUnlock = xUnlock;
  m.xCheckReservedLock = xCheckReservedLock;
  m.xFileControl = xFileControl;
  m.xSectorSize = xSectorSize;
  m.xDeviceCharacteristics = xDeviceCharacteristics;
  m.xShmMap = xShmMap;
  m.xShmLock = xShmLock;
  m.xShmBarrier = xShmBarrier;
  m.xShmUnmap = xShmUnmap;
  sqlite3_vfs& v = disk.vfs;
  v = {};
  v.iVersion = 1;
  v.szOsFile = sizeof(QuotaFile);
  v.mxPathname = disk.real->mxPathname;
  v.zName = "kestrune-quota";
  v.xOpen = xOpen;
  v.xDelete = xDelete;
  v.xAccess = xAccess;
  v.xFullPathname = xFullPathname;
  v.xRandomness = xRandomness;
  v.xSleep = xSleep;
  v.xCurrentTime = xCurrentTime;
  v.xGetLastError = xGetLastError;
  // The 1 makes it the default, which is what a store opened without a VFS name gets.
  sqlite3_vfs_register(&v, 1);
}

QuotaVfs::~QuotaVfs() {
  sqlite3_vfs_unregister(&disk.vfs);
  // Registering an already registered VFS again is allowed and simply makes it the default once
  // more.
  sqlite3_vfs_register(disk.real, 1);
}

// Lowering the quota below the bytes in use removes nothing; from then on growth is refused until
// enough is truncated or deleted.
void QuotaVfs::setQuota(int64_t bytes) {
  std::lock_guard<std::mutex> lock(disk.mutex);
  disk.quota = bytes;
}

int64_t QuotaVfs::used() const {
  std::lock_guard<std::mutex> lock(disk.mutex);
  return disk.total();
}

int QuotaVfs::refusals() const { return disk.refusals.load(); }

int QuotaVfs::syncs() const { return disk.syncs.load(); }

}  // namespace kst
