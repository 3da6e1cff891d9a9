#pragma once
// A disk of a given size for SQLite: a VFS over the system's one that counts the bytes of every
// file it opened and fails a write that would pass the quota with SQLITE_FULL, as a full disk does.
// Registered as the default VFS while the object lives, so a store opened meanwhile uses it. It
// also counts the syncs, so a test sees whether a store keeps its promise for a power cut.
#include <cstdint>

namespace kst {

class QuotaVfs {
 public:
  explicit QuotaVfs(int64_t quotaBytes);
  ~QuotaVfs();
  QuotaVfs(const QuotaVfs&) = delete;
  QuotaVfs& operator=(const QuotaVfs&) = delete;

  void setQuota(int64_t bytes);
  // Bytes of the files this VFS has open or created.
  int64_t used() const;
  // Writes refused so far.
  int refusals() const;
  // Times a file was synced to the disk so far.
  int syncs() const;
};

}  // namespace kst
