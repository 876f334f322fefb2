/*
 * Encodes the text as WIN1252 bytes, hashes them with MD5 and returns the hexadecimal digest as
 * text.
 */
#include "data/tmd5.h"

#include "core/win1252.h"

#include <QCryptographicHash>

QString TMD5::Digest(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(ToWin1252(text), QCryptographicHash::Md5).toHex());
}
