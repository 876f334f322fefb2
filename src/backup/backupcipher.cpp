/*
 * Encrypts and decrypts backup streams with AES-256-GCM under a key that scrypt derives from a
 * passphrase. A stream is a fixed header (magic, format and KDF bytes, scrypt cost, random salt,
 * random nonce prefix, chunk size) followed by chunks. Each chunk is a 4-byte big-endian length
 * whose top bit marks the last chunk, then the ciphertext and a 16-byte tag. A chunk's nonce is
 * the header's prefix plus its number, and its tag also covers the header, number and length
 * field. A chunk out of place, altered or cut off therefore fails to open. Writer buffers
 * plaintext into 1 MiB chunks and finish seals the last one; Reader checks the header, opens
 * chunks one at a time and serves their plaintext through read.
 */
#include "backup/backupcipher.h"

#include <QFile>
#include <QIODevice>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <vector>

namespace BackupCipher {

namespace {

const QByteArray Magic = QByteArrayLiteral("QLVBKENC");
constexpr unsigned char FormatVersion = 1;
constexpr unsigned char KdfScrypt = 1;
constexpr int SaltSize = 16;
constexpr int NoncePrefixSize = 8;
// 8 magic bytes, version, KDF id, three cost bytes, 16 salt bytes, 8 nonce prefix bytes and 4
// chunk size bytes: 41 bytes.
constexpr int HeaderSize = 8 + 1 + 1 + 3 + SaltSize + NoncePrefixSize + 4;
constexpr int TagSize = 16;
constexpr quint32 ChunkSize = 1 << 20;
// Top bit of a chunk's length field; chunk lengths stay below it because the reader caps the chunk
// size at 2^26.
constexpr quint32 LastFlag = 0x80000000u;

const QString WrongOrChanged = QStringLiteral(
    "A senha do backup está errada, ou o arquivo foi alterado depois de gravado. Nada foi restaurado.");
const QString Cut = QStringLiteral("O arquivo de backup está incompleto (foi cortado). Nada foi restaurado.");

void PutBigEndian(unsigned char* p, quint32 value)
{
    p[0] = value >> 24;
    p[1] = value >> 16;
    p[2] = value >> 8;
    p[3] = value;
}

quint32 BigEndian(const unsigned char* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// Returns a 32-byte key for AES-256; any scrypt failure throws BackupError.
QByteArray DeriveKey(const QString& passphrase, const unsigned char* salt, const KeyCost& cost)
{
    const QByteArray secret = passphrase.toUtf8();
    QByteArray key(32, '\0');
    const uint64_t n = uint64_t(1) << cost.log2N;
    // Room for scrypt's 128·N·r bytes and some more.
    const uint64_t memory = 128 * n * uint64_t(cost.r) * uint64_t(cost.p) + (uint64_t(1) << 24);
    // Costs outside log2N 10..22, r 1..32 and p 1..16 are refused before scrypt runs. With log2N
    // 15, r 8 and p 1, the memory limit is 128 · 32768 · 8 bytes = 32 MiB plus 16 MiB.
    if (cost.log2N < 10 || cost.log2N > 22 || cost.r < 1 || cost.r > 32 || cost.p < 1 || cost.p > 16
        || EVP_PBE_scrypt(secret.constData(), size_t(secret.size()), salt, SaltSize, n, uint64_t(cost.r),
                          uint64_t(cost.p), memory, reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()))
               != 1)
        throw BackupError(QStringLiteral("Não foi possível preparar a chave do backup a partir da senha."));
    return key;
}

// Owns one OpenSSL cipher context and frees it on scope exit, including when a failure throws; ctx
// is null if allocation failed, which callers test.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// The additional data of a chunk: the header, its number and its length field.
QByteArray ChunkData(const QByteArray& header, quint32 number, const unsigned char* lengthField)
{
    QByteArray data = header;
    unsigned char n[4];
    PutBigEndian(n, number);
    data.append(reinterpret_cast<const char*>(n), 4);
    data.append(reinterpret_cast<const char*>(lengthField), 4);
    return data;
}

// 12-byte GCM nonce: the header's 8-byte prefix followed by the chunk number in big-endian order,
// so chunks 0 and 1 differ only in the last byte.
void Nonce(unsigned char* nonce, const QByteArray& header, quint32 number)
{
    std::memcpy(nonce, header.constData() + HeaderSize - 4 - NoncePrefixSize, NoncePrefixSize);
    PutBigEndian(nonce + NoncePrefixSize, number);
}

} // namespace

bool IsSealed(const QByteArray& head) { return head.startsWith(Magic); }

// False when the file cannot be opened or does not begin with the magic; a file shorter than the
// magic also gives false.
bool IsSealedFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && IsSealed(file.read(Magic.size()));
}

// Writer's private state: the destination, the key, the header bytes reused as additional data for
// every chunk, the plaintext not yet sealed and the next chunk number.
struct Writer::State {
    QIODevice* out;
    QByteArray key;
    QByteArray header;
    std::vector<char> pending;
    quint32 number = 0;
    bool finished = false;

    void seal(bool last)
    {
        unsigned char lengthField[4];
        // The length field holds the plaintext size with the last flag or'd in; it is written in
        // clear and authenticated as additional data.
        PutBigEndian(lengthField, quint32(pending.size()) | (last ? LastFlag : 0));
        const QByteArray aad = ChunkData(header, number, lengthField);
        unsigned char nonce[12];
        Nonce(nonce, header, number);
        std::vector<unsigned char> sealed(pending.size() + TagSize);
        CipherContext c;
        int produced = 0;
        int tail = 0;
        if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
            || EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nonce) != 1
            || EVP_EncryptUpdate(c.ctx, nullptr, &produced, reinterpret_cast<const unsigned char*>(aad.constData()), int(aad.size())) != 1
            || EVP_EncryptUpdate(c.ctx, sealed.data(), &produced, reinterpret_cast<const unsigned char*>(pending.data()), int(pending.size())) != 1
            || EVP_EncryptFinal_ex(c.ctx, sealed.data() + produced, &tail) != 1
            || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TagSize, sealed.data() + pending.size()) != 1)
            throw BackupError(QStringLiteral("Não foi possível criptografar o backup."));
        // A chunk on the device is its 4-byte length field followed by ciphertext and tag, 16
        // bytes more than the plaintext.
        if (out->write(reinterpret_cast<const char*>(lengthField), 4) != 4
            || out->write(reinterpret_cast<const char*>(sealed.data()), qint64(sealed.size())) != qint64(sealed.size()))
            throw BackupError(QStringLiteral("Não foi possível gravar o backup: %1").arg(out->errorString()));
        pending.clear();
        ++number;
    }
};

// Empty passphrases are refused before any random bytes or key work. The header is written at
// once, so a Writer leaves 41 bytes on the device even if nothing else is written.
Writer::Writer(QIODevice& out, const QString& passphrase, KeyCost cost) : d(std::make_unique<State>())
{
    if (passphrase.isEmpty())
        throw BackupError(QStringLiteral("A senha do backup está vazia."));
    d->out = &out;
    unsigned char salt[SaltSize];
    unsigned char prefix[NoncePrefixSize];
    // A fresh salt and nonce prefix for each backup give it its own key and nonces, even under the
    // same passphrase.
    if (RAND_bytes(salt, SaltSize) != 1 || RAND_bytes(prefix, NoncePrefixSize) != 1)
        throw BackupError(QStringLiteral("Não foi possível gerar os números aleatórios do backup."));
    d->key = DeriveKey(passphrase, salt, cost);
    QByteArray header = Magic;
    header.append(char(FormatVersion));
    header.append(char(KdfScrypt));
    header.append(char(cost.log2N));
    header.append(char(cost.r));
    header.append(char(cost.p));
    header.append(reinterpret_cast<const char*>(salt), SaltSize);
    header.append(reinterpret_cast<const char*>(prefix), NoncePrefixSize);
    unsigned char size[4];
    PutBigEndian(size, ChunkSize);
    header.append(reinterpret_cast<const char*>(size), 4);
    d->header = header;
    if (out.write(header) != header.size())
        throw BackupError(QStringLiteral("Não foi possível gravar o backup: %1").arg(out.errorString()));
    d->pending.reserve(ChunkSize);
}

Writer::~Writer() = default;

// Fills the pending chunk up to ChunkSize and seals it as soon as it is full, never as the last
// chunk: writing 2.5 MiB seals two chunks and keeps 0.5 MiB pending for finish.
void Writer::write(const char* data, qsizetype size)
{
    while (size > 0) {
        const qsizetype room = qsizetype(ChunkSize) - qsizetype(d->pending.size());
        const qsizetype take = qMin(room, size);
        d->pending.insert(d->pending.end(), data, data + take);
        data += take;
        size -= take;
        if (d->pending.size() == ChunkSize)
            d->seal(false);
    }
}

// Seals whatever is pending as the last chunk, even when it is empty: after exactly 1 MiB the
// stream ends with a zero-length last chunk. Without finish no last chunk exists and Reader
// reports the file as cut. A second call does nothing.
void Writer::finish()
{
    if (d->finished)
        return;
    d->seal(true);
    d->finished = true;
}

// Reader's private state: the source, key and header, the chunk size from the header, the next
// chunk number, whether the last chunk was opened, and the current chunk's plaintext with the read
// offset into it.
struct Reader::State {
    QIODevice* in;
    QByteArray key;
    QByteArray header;
    quint32 chunkSize = 0;
    quint32 number = 0;
    bool ended = false;
    std::vector<unsigned char> plain;
    qsizetype offset = 0;

    // Loops because a device may return fewer bytes than asked; end of data or an error before
    // size bytes gives false.
    bool readExactly(char* target, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            const qint64 got = in->read(target + done, size - done);
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }

    // Reads, authenticates and decrypts the next chunk into plain, replacing the previous one. A
    // short read means the file was cut. An oversized length, a failed tag or data after the last
    // chunk mean a wrong passphrase or an altered file.
    void openNext()
    {
        unsigned char lengthField[4];
        if (!readExactly(reinterpret_cast<char*>(lengthField), 4))
            throw BackupError(Cut);
        const quint32 length = BigEndian(lengthField) & ~LastFlag;
        const bool last = BigEndian(lengthField) & LastFlag;
        // Checked before allocating, so a damaged length can never ask for more than the header's
        // chunk size plus the tag.
        if (length > chunkSize)
            throw BackupError(WrongOrChanged);
        std::vector<unsigned char> sealed(length + TagSize);
        if (!readExactly(reinterpret_cast<char*>(sealed.data()), qint64(sealed.size())))
            throw BackupError(Cut);
        const QByteArray aad = ChunkData(header, number, lengthField);
        unsigned char nonce[12];
        Nonce(nonce, header, number);
        plain.assign(length, 0);
        CipherContext c;
        int produced = 0;
        int tail = 0;
        const bool opened =
            c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
            && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nonce) == 1
            && EVP_DecryptUpdate(c.ctx, nullptr, &produced, reinterpret_cast<const unsigned char*>(aad.constData()), int(aad.size())) == 1
            && EVP_DecryptUpdate(c.ctx, plain.data(), &produced, sealed.data(), int(length)) == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TagSize, sealed.data() + length) == 1
            && EVP_DecryptFinal_ex(c.ctx, plain.data() + produced, &tail) == 1;
        if (!opened)
            throw BackupError(WrongOrChanged);
        offset = 0;
        ++number;
        // After the last chunk, even one more byte on the device is rejected.
        if (last) {
            ended = true;
            char extra;
            if (in->read(&extra, 1) > 0)
                throw BackupError(WrongOrChanged);
        }
    }
};

// Checks the header before deriving the key, so a cut or foreign file fails before any scrypt
// work. The scrypt cost comes from header bytes 10, 11 and 12, and the salt starts at byte 13.
Reader::Reader(QIODevice& in, const QString& passphrase) : d(std::make_unique<State>())
{
    d->in = &in;
    QByteArray header(HeaderSize, '\0');
    if (!d->readExactly(header.data(), HeaderSize) || !IsSealed(header))
        throw BackupError(Cut);
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    // Only format 1 with scrypt is accepted; any other byte is reported as a backup from a newer
    // program.
    if (h[8] != FormatVersion || h[9] != KdfScrypt)
        throw BackupError(QStringLiteral("Este backup foi criptografado por uma versão mais nova do programa."));
    const KeyCost cost{h[10], h[11], h[12]};
    d->chunkSize = BigEndian(h + HeaderSize - 4);
    // The chunk size must be between 1 and 2^26 bytes; the writer always records 1 MiB.
    if (d->chunkSize == 0 || d->chunkSize > (1u << 26))
        throw BackupError(WrongOrChanged);
    if (passphrase.isEmpty())
        throw BackupError(QStringLiteral("Este backup é protegido por senha: informe a senha para restaurá-lo."));
    d->key = DeriveKey(passphrase, h + 13, cost);
    d->header = header;
    // A wrong passphrase is known here, before a byte goes anywhere.
    d->openNext();
}

Reader::~Reader() = default;

// Copies up to capacity bytes from the current chunk and opens further chunks only when it is used
// up, skipping empty chunks. Returns 0 only after the last chunk is drained, and throws
// BackupError on a cut or altered chunk.
qsizetype Reader::read(char* buffer, qsizetype capacity)
{
    while (d->offset >= qsizetype(d->plain.size())) {
        if (d->ended)
            return 0;
        d->openNext();
    }
    const qsizetype take = qMin(capacity, qsizetype(d->plain.size()) - d->offset);
    std::memcpy(buffer, d->plain.data() + d->offset, size_t(take));
    d->offset += take;
    return take;
}

} // namespace BackupCipher
