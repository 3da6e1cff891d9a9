#pragma once
// A disk of a given size for SQLite: a VFS over the system's one that counts the bytes of every
// file it opened and fails a write that would pass the quota with SQLITE_FULL, as a full disk does.
// Registered as the default VFS while the object lives, so a store opened meanwhile uses it.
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
};

}  // namespace kst
