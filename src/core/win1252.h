#pragma once
// Text crosses the database boundary in WIN1252, and the shipped .rtf texts are
// written in it. A character that WIN1252 cannot hold is refused
// (TextEncodingError), never replaced by "?".
#include <QByteArray>
#include <QString>
#include <stdexcept>

class TextEncodingError : public std::runtime_error {
public:
    explicit TextEncodingError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

QByteArray ToWin1252(const QString& text);   // throws TextEncodingError
QString FromWin1252(const QByteArray& bytes);
QString FromWin1252(const char* data, int size);
bool FitsWin1252(const QString& text);
