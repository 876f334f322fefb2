#pragma once
// MD5 digest of a password: 32 lower-case hexadecimal digits over the text's
// WIN1252 bytes, with no trimming (an empty password is the digest of zero bytes).
#include <QString>

class TMD5 {
public:
    static QString Digest(const QString& text);   // throws TextEncodingError
};
