/*
 * Runs a multi-statement SQL text on one transaction. Split cuts the text into statements with a
 * small state machine that skips comments, respects quoted text and follows SET TERM changes of
 * the terminator. execute then prepares and runs each statement in turn, counting and keeping the
 * failures. Nothing is committed here.
 */
#include "data/sqlscript.h"

#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QRegularExpression>

#include <stdexcept>

QStringList SqlScript::Split(const QString& text)
{
    QStringList statements;
    QString current;
    QString terminator = QStringLiteral(";");
    static const QRegularExpression SetTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Terminators and comment starts count only in Code; inside quotes or comments they are plain
    // text.
    enum class In { Code, Single, Double, Block, Line } state = In::Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
        case In::Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = In::Block;
                ++i;
                continue;
            }
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = In::Line;
                ++i;
                continue;
            }
            if (QStringView(text).mid(i, terminator.size()) == terminator) {
                // "SET TERM x" changes the terminator, so bodies of triggers can hold ";".
                i += terminator.size() - 1;
                // For example, with ';' active, 'SET TERM ^ ;' leaves 'SET TERM ^' in current, so
                // '^' becomes the terminator and the command itself is never emitted; a later 'SET
                // TERM ; ^' restores ';'.
                const QRegularExpressionMatch setTerm = SetTerm.match(current.trimmed());
                if (setTerm.hasMatch())
                    terminator = setTerm.captured(1);
                else if (!current.trimmed().isEmpty())
                    statements << current.trimmed();
                current.clear();
                continue;
            }
            if (c == QLatin1Char('\''))
                state = In::Single;
            else if (c == QLatin1Char('"'))
                state = In::Double;
            current += c;
            break;
        case In::Single:
        case In::Double:
            // A doubled quote inside a literal stays in it; the pair toggles twice.
            if ((state == In::Single && c == QLatin1Char('\'')) || (state == In::Double && c == QLatin1Char('"')))
                state = In::Code;
            current += c;
            break;
        case In::Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = In::Code;
                ++i;
                // The comment becomes one space, so words on either side do not run together.
                current += QLatin1Char(' ');
            }
            break;
        case In::Line:
            if (c == QLatin1Char('\n')) {
                state = In::Code;
                // The newline that ends a line comment is kept in the statement.
                current += c;
            }
            break;
        }
    }
    // A last statement without a terminator is still kept.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

int SqlScript::execute()
{
    m_failed = 0;
    m_errors.clear();
    if (!m_transaction.isActive())
        m_transaction.start();
    for (const QString& statement : Split(m_text)) {
        // Each statement is tried on its own, so one failure does not stop the rest.
        try {
            FbQuery query(m_transaction);
            query.prepare(statement);
            query.execute();
        } catch (const std::exception& error) {
            ++m_failed;
            m_errors << QString::fromUtf8(error.what());
        }
    }
    return m_failed;
}
