#include "NoWalVfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace prefs::test {

namespace {

sqlite3_vfs* Unix() {
  sqlite3_vfs* unix = sqlite3_vfs_find("unix");
  if (unix == nullptr) std::abort();  // every unix build of SQLite has it
  return unix;
}

// Version 1 methods have no shared memory, so SQLite refuses WAL on these files. The unix layer
// gives journals other methods (without locks) than databases, so each kind gets its own copy.
struct MethodsCopy {
  const sqlite3_io_methods* original = nullptr;
  sqlite3_io_methods withoutShm{};
};
MethodsCopy g_copies[8];
sqlite3_vfs g_vfs{};

const sqlite3_io_methods* WithoutShm(const sqlite3_io_methods* original) {
  for (MethodsCopy& copy : g_copies) {
    if (copy.original == original) return &copy.withoutShm;
    if (copy.original == nullptr) {
      copy.original = original;
      copy.withoutShm = *original;
      copy.withoutShm.iVersion = 1;
      copy.withoutShm.xShmMap = nullptr;
      copy.withoutShm.xShmLock = nullptr;
      copy.withoutShm.xShmBarrier = nullptr;
      copy.withoutShm.xShmUnmap = nullptr;
      copy.withoutShm.xFetch = nullptr;
      copy.withoutShm.xUnfetch = nullptr;
      return &copy.withoutShm;
    }
  }
  std::abort();  // the unix layer has only a few kinds of methods
}

int OpenWithoutShm(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = Unix()->xOpen(Unix(), name, file, flags, outFlags);
  if (file->pMethods != nullptr) file->pMethods = WithoutShm(file->pMethods);
  return rc;
}

}  // namespace

void UseFileSystemWithoutWal() {
  if (g_vfs.zName == nullptr) {
    g_vfs = *Unix();
    g_vfs.zName = "tp-no-wal";
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = &OpenWithoutShm;
  }
  sqlite3_vfs_register(&g_vfs, 1);
}

void UseNormalFileSystem() { sqlite3_vfs_register(Unix(), 1); }

}  // namespace prefs::test
