#pragma once
// Thrown after a fatal start-up message ("... A aplicação será finalizada!"):
// the entry point catches it and ends the program cleanly.
#include <stdexcept>
#include <QString>

class ProgramEnd : public std::runtime_error {
public:
    explicit ProgramEnd(const QString& reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }
private:
    QString m_reason;
};
