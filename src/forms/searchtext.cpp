/*
 * Turns the text a user types over a list column into one SQL condition for that column.
 * BuildSearchCondition takes a SearchField made by SearchFieldOf from a FieldDef and a tag. It
 * returns either a condition or an outcome that message() turns into Portuguese text.
 * AddColumnFilter joins conditions into a column filter without repeats, and ComposeQueryText
 * glues the query, filters and order together. SelectExpressionOf finds a field's table-qualified
 * column in a SELECT list, and the title helpers pack a field name and caption into one
 * "name:caption" entry.
 */
#include "forms/searchtext.h"
#include "forms/insensitivetext.h"

#include "core/formats.h"
#include "core/sqlliterals.h"
#include "core/win1252.h"
#include "forms/fieldrules.h"

#include <QDate>
#include <QRegularExpression>

namespace {

bool IsOperatorChar(QChar c) { return c == u'<' || c == u'=' || c == u'>'; }

// Only these comparisons make a valid statement; "==", "><" and the like are
// refused as an invalid argument instead of breaking the list query.
bool IsSqlComparison(const QString& op)
{
    static const QStringList valid{"<", "=", ">", "<=", ">=", "<>"};
    return valid.contains(op);
}

// The longest text literal the engine takes, for a column without a size of its own.
constexpr int LongestLiteral = 32765;
// Digits a money or measure column (double precision) holds exactly.
constexpr int MostNumberDigits = 15;

// Digits that count in "-0012,50": those after leading zeros, and the decimals.
int SignificantDigits(const QString& number)
{
    // For "-0012,50", the kept text is "0012,50"; the whole part "0012" loses its zeros to "12",
    // and two decimals follow, giving 4. "0,50" gives 2, because trailing decimal zeros count.
    const QString digits = QString(number).remove(QRegularExpression(QStringLiteral("[^0-9,]")));
    const qsizetype comma = digits.indexOf(u',');
    QString whole = comma < 0 ? digits : digits.left(comma);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    return int(whole.size() + (comma < 0 ? 0 : digits.size() - comma - 1));
}

// "-0012,50" as the statement writes it: "-12.50".
QString NumberLiteral(QString value)
{
    const QString sign = value.startsWith(u'-') ? QStringLiteral("-") : QString();
    if (value.startsWith(u'-') || value.startsWith(u'+'))
        value.remove(0, 1);
    // A zero directly before the comma is kept: "0,5" becomes "0.5", "+007" becomes "7" and "000"
    // becomes "0".
    while (value.size() > 1 && value.startsWith(u'0') && value.at(1).isDigit())
        value.remove(0, 1);
    return sign + value.replace(u',', u'.');
}

bool IsLetterCode(int code) { return (code >= 65 && code <= 90) || (code >= 97 && code <= 122); }

// Apostrophes are doubled as in SQL text literals: "D'Ávila" becomes "D''Ávila".
QString Doubled(QString text) { return text.replace(u'\'', QStringLiteral("''")); }

// Control characters (a NUL, a tab or a line break pasted into the box) never
// belong to a search.
bool HasControlCharacter(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return true;
    return false;
}

// "25/03/1980" and "5/3/1980": a day, a month and a four-digit year the database can hold.
QDate TypedDate(const QString& value)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = shape.match(value);
    if (!match.hasMatch())
        return QDate();
    const int year = match.captured(3).toInt();
    // Year 0000 is refused; QDate also rejects impossible days, so "31/02/1980" gives an invalid
    // date.
    if (year < 1)
        return QDate();
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}

// The select list of a statement: the text between its first SELECT and the
// FROM at the same parenthesis depth, split at top-level commas.
QStringList SelectList(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = select.match(sql);
    if (!start.hasMatch())
        return {};
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (int i = start.capturedEnd(); i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        // Apostrophes toggle quoting, so commas, parentheses and FROM inside a text literal do not
        // split; a doubled '' toggles twice and changes nothing.
        if (ch == u'\'')
            quoted = !quoted;
        if (!quoted) {
            if (ch == u'(')
                ++depth;
            else if (ch == u')')
                --depth;
            if (depth == 0 && ch == u',') {
                items << current.trimmed();
                current.clear();
                continue;
            }
            // FROM is recognised only at depth 0 with a space on each side: "select a.ID, b.NOME
            // as PAC from T" gives "a.ID" and "b.NOME as PAC".
            if (depth == 0 && sql.mid(i, 6).compare(QLatin1String(" from "), Qt::CaseInsensitive) == 0) {
                items << current.trimmed();
                return items;
            }
        }
        current += ch;
    }
    return {};
}

} // namespace

QString SelectExpressionOf(const QString& selectSql, const QString& fieldName)
{
    // Accepts only "table.column" items, with an optional alias written with or without AS;
    // expressions such as function calls never match.
    static const QRegularExpression item(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_$]*)\\.([A-Za-z_][A-Za-z0-9_$]*)(?:\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_$]*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& entry : SelectList(selectSql)) {
        const QRegularExpressionMatch match = item.match(entry);
        if (!match.hasMatch())
            continue;
        // The name the item gives its result is the alias when present, else the column, and it is
        // compared without case, so "pac" in the example above returns "b.NOME".
        const QString output = match.captured(3).isEmpty() ? match.captured(2) : match.captured(3);
        if (output.compare(fieldName, Qt::CaseInsensitive) == 0)
            return match.captured(1) + u'.' + match.captured(2);
    }
    return QString();
}

int SearchTagOf(const FieldDef& field)
{
    const QString alias = field.alias.trimmed();
    // Only a one-letter alias is a tag: "p" gives 112, while "pa" or "1" give 0.
    if (alias.size() == 1 && IsLetterCode(alias.at(0).unicode()))
        return alias.at(0).unicode();
    return 0;
}

SearchField SearchFieldOf(const FieldDef& field, int tag)
{
    SearchField search;
    search.name = field.name;
    search.origin = field.origin;
    search.type = field.type;
    search.tag = tag;
    static const QStringList digitKinds{"CPF", "CNPJ", "CEP", "FONE"};
    // With a digit-only display format, typed punctuation is stripped before comparing, so
    // "123.456.789-09" searches "12345678909".
    search.digitsOnly = digitKinds.contains(field.displayFormat.toUpper());
    search.label = field.displayLabel();
    search.size = field.size;
    return search;
}

QString SearchCondition::message() const
{
    switch (outcome) {
    case SearchOutcome::TooShort:
        return QStringLiteral("Digite no mínimo ") + QString::number(minimumLength) + QStringLiteral(" caracteres!");
    case SearchOutcome::InvalidArgument:
        return QStringLiteral("Argumento inválido!");
    case SearchOutcome::Unencodable:
        return encodingMessage;
    case SearchOutcome::OutOfRange:
        return InvalidValueMessage(fieldLabel);
    default:
        return QString();
    }
}

// Collects operator characters among the first two characters only: ">=10" gives ">=", "=<5" gives
// "=<" (refused later), and "a=" gives "=".
QString SearchOperatorOf(const QString& text)
{
    QString op;
    for (int i = 0; i < 2 && i < text.size(); ++i)
        if (IsOperatorChar(text.at(i)))
            op += text.at(i);
    return op;
}

SearchCondition BuildSearchCondition(const QString& typed, const SearchField& field, const QString& labelText)
{
    SearchCondition result;
    if (field.calculated) {
        result.outcome = SearchOutcome::Calculated;
        return result;
    }

    const QString text = typed.trimmed();
    if (HasControlCharacter(text)) {
        result.outcome = SearchOutcome::InvalidArgument;
        return result;
    }
    try {
        // Converted only to test the conversion; the result is discarded, and a failure's message
        // becomes the outcome text.
        ToWin1252(text);
    } catch (const TextEncodingError& error) {
        result.outcome = SearchOutcome::Unencodable;
        result.encodingMessage = QString::fromUtf8(error.what());
        return result;
    }
    QString op = SearchOperatorOf(text);
    QString value = text;
    if (!op.isEmpty())
        value.remove(value.indexOf(op), op.size());
    value = value.trimmed();
    // Only a value holding a digit is stripped, so a value with no digits is compared as typed.
    if (field.digitsOnly && value.contains(QRegularExpression(QStringLiteral("\\d"))))
        value.remove(QRegularExpression(QStringLiteral("[^0-9]")));

    QString prefix;
    // When labelText has a second piece, its first piece followed by a dot is the table prefix; a
    // letter tag below overrides it.
    if (!PieceOf(labelText, 2).isEmpty())
        prefix = PieceOf(labelText, 1) + u'.';
    int minimumLength = 0;
    // A tag that is an ASCII letter code gives the prefix. A tag from 6500 to 9099 with a letter
    // in its hundreds gives a prefix plus a minimum length, so 7003 means "F." and 3 characters;
    // only upper-case letters fit that range. Any other positive tag is a minimum length alone.
    if (IsLetterCode(field.tag)) {
        prefix = QString(QChar(field.tag)) + u'.';
    } else if (field.tag >= 6500 && field.tag <= 9099 && IsLetterCode(field.tag / 100)) {
        prefix = QString(QChar(field.tag / 100)) + u'.';
        minimumLength = field.tag % 100;
    } else if (field.tag > 0) {
        minimumLength = field.tag;
    }

    // The length is measured after the operator and, for digit-only fields, the punctuation have
    // been removed.
    if (minimumLength > 0 && value.size() < minimumLength) {
        result.outcome = SearchOutcome::TooShort;
        result.minimumLength = minimumLength;
        return result;
    }
    // An empty value gives no condition, even after an operator, so ">" alone is not refused.
    if (value.isEmpty())
        return result;

    QString column = field.origin.isEmpty() ? field.name : field.origin;
    // Keeps only the part after the last dot: "PACIENTE.NOME" gives "NOME".
    column = column.mid(column.lastIndexOf(u'.') + 1);
    // A column that two joined tables share must name its table.
    const QString expression =
        prefix.isEmpty() && !field.selectExpression.isEmpty() ? field.selectExpression : prefix + column;

    if (!op.isEmpty() && !IsSqlComparison(op)) {
        result.outcome = SearchOutcome::InvalidArgument;
        return result;
    }
    // What the column cannot hold is refused here, naming the field, before the
    // engine refuses the whole statement.
    const auto outOfRange = [&] {
        result.outcome = SearchOutcome::OutOfRange;
        result.fieldLabel = field.label.isEmpty() ? field.name : field.label;
        return result;
    };

    switch (field.type) {
    case FieldType::Text: {
        // Case and accents do not count: "joao" finds "João"; "jo*" the names beginning with "jo".
        const bool beginsWith = op.isEmpty() && TakeBeginsWithMark(value);
        if (value.size() > (field.size > 0 ? field.size : LongestLiteral))
            return outOfRange();
        // An operator compares the collated column with it; otherwise STARTING WITH is used for
        // the mark and CONTAINING for everything else.
        if (!op.isEmpty())
            result.condition = QStringLiteral("%1 %2 %3").arg(InsensitiveColumn(expression), op, SqlString(value));
        else if (beginsWith)
            result.condition = InsensitiveColumn(expression) + QStringLiteral(" starting with ") + SqlString(value);
        else
            result.condition = InsensitiveColumn(expression) + QStringLiteral(" containing ") + SqlString(value);
        break;
    }
    case FieldType::LongText:
        if (value.size() > (field.size > 0 ? field.size : LongestLiteral))
            return outOfRange();
        // Long text is compared without the collation: CONTAINING as typed, or, with an operator,
        // on upper-cased sides.
        if (op.isEmpty())
            result.condition = expression + QStringLiteral(" containing ") + SqlString(value);
        else
            result.condition = QStringLiteral("upper(%1) %2 '%3'").arg(expression, op, Doubled(value.toUpper()));
        break;
    case FieldType::SmallInt:
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        static const QRegularExpression digits(QStringLiteral("^[-+]?[0-9]+$"));
        // A digit-only value that still fails to convert exceeds 64 bits and is out of range;
        // other failures, such as "12a", are invalid.
        if (!ok && digits.match(value).hasMatch())
            return outOfRange();
        if (!ok) {
            result.outcome = SearchOutcome::InvalidArgument;
            return result;
        }
        // These are the 16-bit and 32-bit signed ranges: 40000 is out of range for a SmallInt,
        // while -32768 is not.
        const qlonglong limit = field.type == FieldType::SmallInt ? 32767 : 2147483647;
        if (number > limit || number < -limit - 1)
            return outOfRange();
        result.condition = QStringLiteral("%1 %2 %3").arg(expression, op.isEmpty() ? QStringLiteral("=") : op,
                                                          QString::number(number));
        break;
    }
    case FieldType::Float: {
        bool ok = false;
        BrazilianLocale().toDouble(value, &ok);
        // Only digits, signs and the decimal comma reach the statement.
        static const QRegularExpression plainNumber(QStringLiteral("^[-+]?[0-9]*(,[0-9]*)?$"));
        // The digit limit is checked before the parse result, so 16 significant digits give
        // OutOfRange even though they parse.
        if (plainNumber.match(value).hasMatch() && SignificantDigits(value) > MostNumberDigits)
            return outOfRange();
        // Both must hold: the locale may accept text such as "1.234,5" that the plain-number shape
        // refuses, and "," alone fits the shape but does not parse.
        if (!ok || !plainNumber.match(value).hasMatch()) {
            result.outcome = SearchOutcome::InvalidArgument;
            return result;
        }
        result.condition = QStringLiteral("%1 %2 %3").arg(expression, op.isEmpty() ? QStringLiteral("=") : op,
                                                          NumberLiteral(value));
        break;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        // Only day/month/four-digit-year text is accepted, and the literal is written month first:
        // "5/3/1980" gives '03/05/1980'.
        const QDate date = TypedDate(value);
        if (!date.isValid()) {
            result.outcome = SearchOutcome::InvalidArgument;
            return result;
        }
        result.condition = QStringLiteral("%1 %2 '%3'").arg(expression, op.isEmpty() ? QStringLiteral("=") : op,
                                                            date.toString(QStringLiteral("MM/dd/yyyy")));
        break;
    }
    // Such fields return with no condition and the default outcome.
    case FieldType::Boolean:
    case FieldType::Binary:
        // Nothing to compare a typed text with.
        return result;
    }
    result.outcome = SearchOutcome::Condition;
    return result;
}

QString AddColumnFilter(const QString& columnFilterText, const QString& condition)
{
    if (condition.isEmpty())
        return columnFilterText;
    static const QString separator = QStringLiteral(" and ");
    // Whole conditions only: "ID = 1" is not already present in " and ID = 10".
    if ((columnFilterText + separator).contains(separator + condition + separator))
        return columnFilterText;
    return columnFilterText + separator + condition;
}

QString ComposeQueryText(const QString& queryText, const QString& filterText, const QString& columnFilterText,
                         const QString& orderByText)
{
    // This is plain concatenation, so the pieces must bring their own spaces and keywords.
    return queryText + filterText + columnFilterText + orderByText;
}

QString ColumnTitleEntry(const QString& fieldName, const QString& caption) { return fieldName + u':' + caption; }

QString FieldNameOfTitle(const QString& entry)
{
    // The entry is split at the first colon, so a caption may hold colons but a field name may
    // not; with no colon, the whole entry is the name and the caption is null.
    const int colon = entry.indexOf(u':');
    return colon < 0 ? entry : entry.left(colon);
}

QString CaptionOfTitle(const QString& entry)
{
    const int colon = entry.indexOf(u':');
    return colon < 0 ? QString() : entry.mid(colon + 1);
}
