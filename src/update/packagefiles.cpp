#include "update/packagefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>
#include <sys/stat.h>

bool Sha256Matches(const QString& path, const QString& expectedHex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()).compare(expectedHex.trimmed(), Qt::CaseInsensitive) == 0;
}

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

} // namespace

bool ExtractPackage(const QString& zipPath, const QString& folder, QString* error)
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
        return fail(QStringLiteral("Não foi possível abrir o pacote \"%1\"!").arg(zipPath));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!SafeEntryName(name))
            return fail(QStringLiteral("O pacote contém um arquivo fora da pasta de instalação: \"%1\"!").arg(name));
    }

    const QDir target(folder);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        const QString path = target.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return fail(QStringLiteral("Não foi possível criar a pasta \"%1\"!").arg(path));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("Não foi possível criar a pasta \"%1\"!").arg(QFileInfo(path).absolutePath()));
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        QFile out(path);
        if (!entry || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("Não foi possível extrair o arquivo \"%1\"!").arg(path));
        char buffer[64 * 1024];
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), buffer, sizeof buffer)) > 0)
            if (out.write(buffer, read) != read)
                return fail(QStringLiteral("Não foi possível extrair o arquivo \"%1\"!").arg(path));
        if (read < 0 || !out.flush())
            return fail(QStringLiteral("Não foi possível extrair o arquivo \"%1\"!").arg(path));
        out.close();
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            const mode_t mode = (attributes >> 16) & 0777;
            if (mode != 0)
                ::chmod(QFile::encodeName(path).constData(), mode);
        }
    }
    return true;
}
