#pragma once
// Backups that are safe to carry away: the bytes of a backup sealed with a
// passphrase. The key comes from the passphrase by scrypt with a random salt;
// the data goes in chunks, each sealed with AES-256-GCM, its number and whether
// it is the last one, so a changed byte, a cut file, chunks swapped or a wrong
// passphrase are all refused before their bytes are used.
//
// Layout: "QLVBKENC" | version 1 | kdf 1 (scrypt) | log2 N | r | p | salt (16) |
// nonce prefix (8) | chunk size (4, big-endian), then chunks of
// [length (4, big-endian, high bit = last) | ciphertext | tag (16)].
#include "backup/backuperror.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace BackupCipher {

// True when the first bytes of a file are those of a sealed backup.
bool IsSealed(const QByteArray& head);
bool IsSealedFile(const QString& path);

struct KeyCost {
    int log2N = 15;   // scrypt's work factor: about 0.1 s on an office computer
    int r = 8;
    int p = 1;
};

// Writes sealed chunks to the device.
class Writer {
public:
    Writer(QIODevice& out, const QString& passphrase, KeyCost cost = {});
    ~Writer();
    void write(const char* data, qsizetype size);
    void finish();   // seals the last chunk

private:
    struct State;
    std::unique_ptr<State> d;
};

// Reads and opens the chunks; a failure is a BackupError in words.
class Reader {
public:
    Reader(QIODevice& in, const QString& passphrase);
    ~Reader();
    // Fills the buffer with opened bytes; 0 at the end of a complete file.
    qsizetype read(char* buffer, qsizetype capacity);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace BackupCipher
