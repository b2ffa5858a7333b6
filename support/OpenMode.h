// The flag word of MFileStream::Open and what it asks of the file system.
#pragma once

namespace zub {

enum OpenFlag {
    OpenWrite = 0x00001,         // writing; without it reading only
    OpenRead = 0x00004,          // reading as well: "w+" instead of "w"
    DenyReadWrite = 0x00010,     // others may neither read nor write
    DenyWrite = 0x00020,         // others may read but not write
    OpenCreate = 0x01000,        // with OpenWrite: create, or truncate
    OpenKeepExisting = 0x02000,  // with OpenCreate: keep an existing file as it is
    OpenText = 0x04000,          // text mode; binary without it
    ReadFully = 0x10000,         // a short Read raises
};

struct OpenMode {
    char text[4];   // "rb", "rt", "r+b", "r+t", "wb", "wt", "w+b" or "w+t"
    int shareMode;  // a platform::ShareMode
};

OpenMode DeriveOpenMode(int flags);

}  // namespace zub
