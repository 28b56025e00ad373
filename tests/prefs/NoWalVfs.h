#pragma once
// A file system without write-ahead logging, as some network and FUSE file systems are: SQLite's
// own unix layer with the shared-memory calls taken away, so a store on it keeps a rollback
// journal. Installing it makes it the default for every connection the process opens after.

namespace prefs::test {

// Makes the no-WAL file system the default (idempotent).
void UseFileSystemWithoutWal();
// Makes SQLite's own unix file system the default again.
void UseNormalFileSystem();

}  // namespace prefs::test
