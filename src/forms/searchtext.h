#pragma once
// The search-text grammar of the register and search windows: a typed text
// with an optional comparison operator becomes one SQL condition on the
// search column; conditions accumulate until the list is refreshed.
#include "data/datasetdefinitions.h"

#include <QString>
#include <QStringList>

// What the search needs to know about the search column's field.
struct SearchField {
    QString name;            // field name in the query
    QString origin;          // base-table column, possibly qualified ("A.NOME")
    FieldType type = FieldType::Text;
    int tag = 0;             // letter code (alias), 6500..9099 (alias + minimum length), other > 0: minimum length
    bool calculated = false; // calculated fields are never searched
    // The expression that yields the field in the list's select ("A.ID_PROFISSIONAL"),
    // used when neither the tag nor the label names the field's table.
    QString selectExpression;
    // Stored as digits and shown in a mask's shape (CPF, CNPJ, CEP, phones):
    // the punctuation a user types from the screen is not part of the value.
    bool digitsOnly = false;
    QString label;           // names the field in a refusal; empty: the field's name
    int size = 0;            // most characters the column holds (text); 0: no size of its own
};

// The qualified column behind an output field of a select ("B.NOME" for
// "B.NOME AS NO_PROFISSIONAL"); empty when the field is not a plain qualified column.
QString SelectExpressionOf(const QString& selectSql, const QString& fieldName);

// The search tag of a data-set field: the letter code of its alias, else 0.
int SearchTagOf(const FieldDef& field);
SearchField SearchFieldOf(const FieldDef& field, int tag);

enum class SearchOutcome {
    Condition,        // `condition` holds the condition
    NoCondition,      // nothing to add, the list is re-queried as it is
    TooShort,         // "Digite no mínimo N caracteres!"
    InvalidArgument,  // "Argumento inválido!"
    Unencodable,      // a character the database cannot hold: the encoding message
    OutOfRange,       // longer or larger than the column holds: the field's invalid-value message
    Calculated,       // silently refused
};

struct SearchCondition {
    SearchOutcome outcome = SearchOutcome::NoCondition;
    QString condition;
    int minimumLength = 0;
    QString encodingMessage;
    QString fieldLabel;

    // The message to show, empty when there is none.
    QString message() const;
};

// The comparison operator at the start of a text: those of its first two
// characters that are "<", "=" or ">".
QString SearchOperatorOf(const QString& text);

// Turns the (trimmed) search text into a condition on the field. labelText
// is the search-column label; a "prefix;..." label supplies the table alias.
SearchCondition BuildSearchCondition(const QString& text, const SearchField& field,
                                     const QString& labelText = QString());

// The column filter with " and " + condition appended, unless that very
// condition is already one of its conditions.
QString AddColumnFilter(const QString& columnFilterText, const QString& condition);

// The list query: the pieces joined as they are (each carries its own blanks).
QString ComposeQueryText(const QString& queryText, const QString& filterText,
                         const QString& columnFilterText, const QString& orderByText);

// "name:caption" entries of the grid columns, and their two halves.
QString ColumnTitleEntry(const QString& fieldName, const QString& caption);
QString FieldNameOfTitle(const QString& entry);
QString CaptionOfTitle(const QString& entry);
