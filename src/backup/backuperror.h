#pragma once
// A failure of a backup or restore, already in the user's words.
#include <QString>

#include <stdexcept>

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
