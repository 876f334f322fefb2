#pragma once
// A multi-statement SQL script: statements end with ";" outside quotes and
// comments. Every statement is tried; the failures are counted.
#include <QString>
#include <QStringList>

class FbTransaction;

class SqlScript {
public:
    explicit SqlScript(FbTransaction& transaction) : m_transaction(transaction) {}

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }

    // Runs every statement in the transaction; returns the number that failed.
    int execute();
    int failedCount() const { return m_failed; }
    const QStringList& errors() const { return m_errors; }

    static QStringList Split(const QString& text);

private:
    FbTransaction& m_transaction;
    QString m_text;
    int m_failed = 0;
    QStringList m_errors;
};
