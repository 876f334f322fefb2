/*
 * Unpacks a downloaded zip in two passes. First EntryProblem checks every entry and collects it,
 * so one bad entry refuses the package before any byte reaches the disk. Then WriteEntry writes
 * each file into a fresh hidden folder beside the target. Only when every entry is out whole does
 * that folder get its final modes and take the target's name; any failure on the way removes it.
 * The archive is opened read-only and closed with zip_discard, so it is never written back.
 */
#include "update/packagefiles.h"

#include "update/releasesignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Works on the name as stored, before any cleaning: "a/../../x" is refused for its ".." parts, and
// "C:x" by its second character alone. An empty name is refused too, which also covers an entry
// whose name libzip could not return.
bool SafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    QString normalized = name;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : normalized.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// One checked entry, filled by EntryProblem and used by both passes. The defaults 0644 for files
// and 0755 for folders stand unless the zip stores Unix permission bits.
struct Entry {
    zip_uint64_t index = 0;
    QString name;        // relative path, "/" separated, without a trailing "/"
    bool folder = false;
    qint64 size = 0;
    mode_t mode = 0644;
};

QString Quoted(const QString& name) { return QStringLiteral("\"%1\"").arg(name); }

// Checks one entry; empty when it may be extracted.
QString EntryProblem(zip_t* archive, zip_uint64_t index, Entry* entry)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    if (!SafeEntryName(name))
        return QStringLiteral("O pacote contém um arquivo fora da pasta de instalação: %1.").arg(Quoted(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Both sizes must be known: the declared size feeds the total limit and the exact-length check
    // in WriteEntry, the compressed size the ratio check.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || !(stat.valid & ZIP_STAT_COMP_SIZE))
        return QStringLiteral("O arquivo %1 do pacote está danificado.").arg(Quoted(name));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return QStringLiteral("O arquivo %1 do pacote está cifrado.").arg(Quoted(name));

    entry->index = index;
    entry->folder = name.endsWith(QLatin1Char('/'));
    // Cleaning makes "lib/./a.so" and "lib/a.so" one name, which the duplicate check then catches;
    // the trailing "/" is dropped here after marking a folder.
    entry->name = QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    entry->size = qint64(stat.size);
    entry->mode = entry->folder ? 0755 : 0644;

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        // For Unix-made entries the high 16 bits of the external attributes hold st_mode; a type
        // of zero means none was stored, and the name decides between file and folder.
        const mode_t mode = mode_t(attributes >> 16);
        const mode_t type = mode & S_IFMT;
        if (type == S_IFLNK)
            return QStringLiteral("O pacote contém um atalho (link): %1.").arg(Quoted(name));
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return QStringLiteral("O pacote contém um arquivo especial: %1.").arg(Quoted(name));
        if (type == S_IFDIR)
            entry->folder = true;
        if (mode & (S_ISUID | S_ISGID))
            return QStringLiteral("O arquivo %1 do pacote pede privilégios de outro usuário (setuid).").arg(Quoted(name));
        if (mode & S_IWOTH)
            return QStringLiteral("O arquivo %1 do pacote pode ser alterado por qualquer usuário.").arg(Quoted(name));
        // The stored mode is kept only when it has some permission bit, and then masked with 0755,
        // which drops group write and the sticky bit: 0775 becomes 0755.
        if (mode & 0777)
            entry->mode = mode & 0755;
    }
    if (entry->folder)
        return {};
    const qint64 compressed = qint64(stat.comp_size);
    // Worked case: 2,000,000 bytes stored in 1,000 compressed is a ratio of 2,000, above 1000, and
    // refused; an empty file passes whatever its compressed size.
    if (entry->size > 0 && (compressed <= 0 || entry->size > compressed * MaxCompressionRatio))
        return QStringLiteral("O arquivo %1 do pacote tem uma compressão suspeita (mais de %2 vezes).")
            .arg(Quoted(name))
            .arg(MaxCompressionRatio);
    return {};
}

// Writes one entry into an open descriptor, exactly the bytes it declared.
bool WriteEntry(zip_t* archive, const Entry& entry, int fd)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        return false;
    static thread_local char buffer[256 * 1024];
    qint64 written = 0;
    zip_int64_t read = 0;
    while ((read = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
        written += read;
        // Counting before writing stops an entry that brings more than its declared size at the
        // first extra chunk.
        if (written > entry.size)
            return false;
        for (zip_int64_t done = 0; done < read;) {
            // A short write only advances done; EINTR retries the same piece, while zero or any
            // other error fails.
            const ssize_t n = ::write(fd, buffer + done, size_t(read - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
    }
    // A negative read from libzip ends the loop and fails here, as does an entry that stopped
    // short of its declared size.
    return read == 0 && written == entry.size;
}

} // namespace

bool ExtractPackage(const QString& zipPath, const QString& targetFolder, qint64 maxTotalSize, QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return fail(QStringLiteral("Não foi possível abrir o pacote %1: ele está danificado.")
                        .arg(Quoted(QDir::toNativeSeparators(zipPath))));

    const qint64 limit = qMin(maxTotalSize, MaxPackageSize);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QList<Entry> entries;
    QSet<QString> names;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        const QString problem = EntryProblem(archive.get(), zip_uint64_t(i), &entry);
        if (!problem.isEmpty())
            return fail(problem);
        // Names are compared case-folded, so "Lib/A.so" and "lib/a.so" count as one and refuse the
        // package.
        const QString key = entry.name.toCaseFolded();
        if (names.contains(key))
            return fail(QStringLiteral("O pacote contém o arquivo %1 mais de uma vez.").arg(Quoted(entry.name)));
        names.insert(key);
        total += entry.size;
        if (total > limit)
            return fail(QStringLiteral("O conteúdo do pacote passa do tamanho permitido (%1 bytes).").arg(limit));
        entries.append(entry);
    }

    // A new folder of our own beside the target: nothing in it but what we write.
    const QFileInfo target(targetFolder);
    const QString parent = target.absolutePath();
    // For the target "/opt/app/current" the pattern is "/opt/app/.current.XXXXXX": hidden, made
    // unique by mkdtemp, and in the same folder, so the final rename stays on one filesystem.
    QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!QDir().mkpath(parent) || !::mkdtemp(pattern.data()))
        return fail(QStringLiteral("Não foi possível criar uma pasta em %1.").arg(Quoted(QDir::toNativeSeparators(parent))));
    const QString work = QFile::decodeName(pattern);
    const auto abandon = [&](const QString& text) {
        QDir(work).removeRecursively();
        return fail(text);
    };
    for (const Entry& entry : entries) {
        const QString path = work + QLatin1Char('/') + entry.name;
        const QString folder = entry.folder ? path : QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return abandon(QStringLiteral("Não foi possível extrair o arquivo %1 do pacote.").arg(Quoted(entry.name)));
        if (entry.folder)
            continue;
        // O_EXCL and O_NOFOLLOW make the open fail on anything already at the path, a link
        // included, instead of writing through it. The file starts owner-only and gets its mode
        // only after its bytes are in.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return abandon(QStringLiteral("Não foi possível extrair o arquivo %1 do pacote.").arg(Quoted(entry.name)));
        const bool written = WriteEntry(archive.get(), entry, fd) && ::fchmod(fd, entry.mode) == 0;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed)
            return abandon(QStringLiteral("O arquivo %1 do pacote está danificado e não foi extraído.").arg(Quoted(entry.name)));
    }
    // Folder modes come last, after every file inside exists, and always keep owner rwx. The work
    // folder leaves mkdtemp's 0700 for 0755.
    for (const Entry& entry : entries)
        if (entry.folder)
            ::chmod(QFile::encodeName(work + QLatin1Char('/') + entry.name).constData(), entry.mode | 0700);
    ::chmod(pattern.constData(), 0755);

    const QString destination = target.absoluteFilePath();
    // QFileInfo::exists follows links, so a dangling link is caught by isSymLink; a link, even to
    // a folder, is removed as a link and its target is left alone.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        const QFileInfo old(destination);
        const bool removed = old.isDir() && !old.isSymLink() ? QDir(destination).removeRecursively()
                                                             : QFile::remove(destination);
        if (!removed)
            return abandon(QStringLiteral("Não foi possível substituir a pasta %1.")
                               .arg(Quoted(QDir::toNativeSeparators(destination))));
    }
    // A failed rename takes the same path as any other failure: the work folder is removed.
    if (::rename(pattern.constData(), QFile::encodeName(destination).constData()) != 0)
        return abandon(QStringLiteral("Não foi possível criar a pasta %1.").arg(Quoted(QDir::toNativeSeparators(destination))));
    return true;
}
