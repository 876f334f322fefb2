/*
 * Widget-free helpers for the update window: they build server URLs, read and validate the version
 * file, and compare releases. They also choose the question and its default answer and build the
 * window's texts. The window calls them at each step of a check, and the version file limits here
 * apply before the user is asked anything.
 */
#include "update/updaterules.h"

#include "core/inifile.h"

#include <QFileInfo>
#include <QRegularExpression>

QString UpdateFileUrl(const QString& serverAddress, const QString& fileName)
{
    QString address = serverAddress.trimmed();
    if (address.endsWith(QLatin1Char('/')) || address.endsWith(QLatin1Char('\\')))
        address.chop(1);
    QString scheme = QStringLiteral("https://");
    // The scheme is matched in any case but always written out in lower case; the rest of the
    // address keeps its case.
    if (address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        address.remove(0, 8);
    } else if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("http://");
        address.remove(0, 7);
    }
    return scheme + address + QStringLiteral("/download/") + fileName;
}

bool IsVersionNumber(const QString& text)
{
    // Each part has one to nine digits, so it fits a 32-bit int; empty parts, as in '4..0' or a
    // trailing dot, do not match.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    // The length test caps the whole text at MaxVersionTextLength characters, even when every part
    // is short.
    return !text.isEmpty() && text.size() <= MaxVersionTextLength && number.match(text).hasMatch();
}

ServerVersion ReadVersionFile(const QString& path, const QString& product)
{
    ServerVersion result;
    IniFile file(path);
    const QFileInfo info(path);
    // A missing, oversized or unloadable file gives a result with every flag false.
    if (!info.isFile() || info.size() > MaxVersionFileSize || file.load() != IniFile::LoadResult::Loaded)
        return result;
    result.read = true;
    // Release counts only when the key exists and is not blank, so 'Release=' gives false even
    // though the default '0' would be a version number.
    result.hasRelease = file.contains(product, QStringLiteral("Release"))
                        && !file.value(product, QStringLiteral("Release")).trimmed().isEmpty();
    result.version = file.value(product, QStringLiteral("Version"), QStringLiteral("0")).trimmed();
    result.release = file.value(product, QStringLiteral("Release"), QStringLiteral("0")).trimmed();
    // Version defaults to '0', which is a valid number, so a section with only a Release is valid.
    result.valid = result.hasRelease && IsVersionNumber(result.release) && IsVersionNumber(result.version);
    return result;
}

int CompareReleases(const QString& left, const QString& right)
{
    // Example: '4.0.1' against '4.0': parts 4 and 0 are equal, then 1 meets the missing part
    // counted as 0, giving 1.
    const QStringList a = left.trimmed().split(QLatin1Char('.'));
    const QStringList b = right.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i].trimmed() : QStringLiteral("0");
        const QString y = i < b.size() ? b[i].trimmed() : QStringLiteral("0");
        bool xNumber = false, yNumber = false;
        // An empty part counts as 0, so '4..1' compares like '4.0.1'. When either part is not a
        // number, such as 'beta' or a value out of range, the two are compared as strings.
        const qulonglong xValue = x.isEmpty() ? (xNumber = true, 0) : x.toULongLong(&xNumber);
        const qulonglong yValue = y.isEmpty() ? (yNumber = true, 0) : y.toULongLong(&yNumber);
        if (xNumber && yNumber) {
            if (xValue != yValue)
                return xValue < yValue ? -1 : 1;
        } else if (const int order = QString::compare(x, y); order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return 0;
}

UpdateQuestion UpdateQuestionFor(const QString& serverRelease, const QString& serverVersion,
                                 const QString& localRelease, const QString& localFileVersion)
{
    // Equal or older releases default to No and newer ones to Yes; the local file version, not the
    // release, is shown as the user's version.
    const int order = CompareReleases(serverRelease, localRelease);
    if (order == 0)
        return {QStringLiteral("Sua versão (%1) está atualizada.\r\nDeseja baixar assim mesmo ?")
                    .arg(localFileVersion),
                false};
    const QString current = QStringLiteral("Sua versão atual é a %1.\r\n").arg(localFileVersion);
    if (order < 0)
        return {current + QStringLiteral("Deseja baixar a versão menos recente %1?").arg(serverVersion), false};
    return {current + QStringLiteral("Deseja baixar a versão mais recente %1?").arg(serverVersion), true};
}

QString AccessDisabledMessage()
{
    return QStringLiteral("Acesso à Internet desabilitado!\r\nEntre na opção \"Ferramentas | Preferências\".\r\n"
                          "Na aba \"Operacional\", procure pelo grupo de opções \"Internet\".\r\n"
                          "Desmarque a opção \"Desabilitar Acesso\"");
}

QStringList InstructionLines(const QString& folder, bool installAfterDownload)
{
    // Both lists have ten lines; the install list is padded with empty lines to that count.
    if (installAfterDownload)
        return {QStringLiteral("O pacote de instalação %1 será baixado e descompactado na pasta: ").arg(PackageFileName),
                QString(), folder, QString(),
                QStringLiteral("Após o download do pacote, o processo de instalação será iniciado automaticamente."),
                QString(), QString(), QString(), QString(), QString()};
    return {QStringLiteral("O pacote de instalação %1 será baixado na pasta: ").arg(PackageFileName),
            QString(), folder, QString(),
            QStringLiteral("Para instalar a nova versão execute o seguinte procedimento:"), QString(),
            QStringLiteral("1) Feche o aplicativo."),
            QStringLiteral("2) Entre na pasta %1.").arg(folder),
            QStringLiteral("3) Descompacte o arquivo %1 de preferência nessa mesma pasta.").arg(PackageFileName),
            QStringLiteral("4) Execute o programa instalador %1.").arg(InstallerFileName)};
}

QString ProgressText(qint64 received, qint64 total)
{
    // Integer division rounds down: 999 of 1000 gives 99%; a zero or negative total gives 0%.
    const qint64 percent = total > 0 ? received * 100 / total : 0;
    return QStringLiteral("Download em ... %1%").arg(percent);
}

QString DownloadFolderOf(const QString& savedFolder, const QString& tempFolder)
{
    // A saved folder of only spaces counts as empty; '/' is added only when missing, so a path
    // ending in '\' still gets one.
    QString folder = savedFolder.trimmed().isEmpty() ? tempFolder : savedFolder.trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
