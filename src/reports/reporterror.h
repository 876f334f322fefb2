#pragma once
// A report that cannot be produced: the text says why, in the user's words.
#include <QString>
#include <stdexcept>

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
