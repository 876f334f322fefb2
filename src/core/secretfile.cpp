/*
 * Returns the first line of a password file, or an empty string with *problem set (when non-null)
 * to a Portuguese reason that names only the path: the file is missing, grants any permission to
 * group or others, cannot be opened, or its first line is empty.
 */
#include "core/secretfile.h"

#include <QFile>

#include <sys/stat.h>

QString ReadSecretFile(const QString& path, QString* problem)
{
    const auto fail = [&](const QString& text) {
        if (problem)
            *problem = text;
        return QString();
    };
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return fail(QStringLiteral("Arquivo de senha não encontrado: \"%1\".").arg(path));
    // 0077 covers every group and other bit, so mode 0640 is refused and 0600 passes.
    if (info.st_mode & 0077)
        return fail(QStringLiteral("O arquivo de senha \"%1\" pode ser lido por outros usuários; "
                                   "deixe-o legível só pelo dono (chmod 600).")
                        .arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".").arg(path));
    QString secret = QString::fromUtf8(file.readLine());
    while (secret.endsWith(u'\n') || secret.endsWith(u'\r'))
        secret.chop(1);
    if (secret.isEmpty())
        return fail(QStringLiteral("O arquivo de senha \"%1\" está vazio.").arg(path));
    return secret;
}
