/*
 * Maps work-folder file names to the saved documents they came from and describes those documents
 * from the database. Names are parsed into a prefix and a number and grouped by kind. Each kind's
 * numbers are then fetched in chunks from its table joined to PACIENTE, and every file of a
 * returned number gets the same description.
 */
#include "documents/saveddocumentfiles.h"

#include "data/fbquery.h"
#include "data/tfdac.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct SavedDocumentKind {
    QString prefix;      // as the file name starts
    QString kind;        // as the user reads it; a prescription adds its type
    QString table;
    QString keyColumn;
    QString dateColumn;
    bool typed;          // RECEITA.TIPO ("Normal", "Especial") completes the kind
};

const QList<SavedDocumentKind>& Kinds()
{
    static const QList<SavedDocumentKind> kinds{
        {QStringLiteral("Receita_"), QStringLiteral("Receita"), QStringLiteral("RECEITA"), QStringLiteral("ID_RECEITA"),
         QStringLiteral("DATA"), true},
        {QStringLiteral("Atestado_"), QStringLiteral("Atestado"), QStringLiteral("ATESTADO"),
         QStringLiteral("ID_ATESTADO"), QStringLiteral("DATA"), false},
        {QStringLiteral("Pedido_Exame_"), QStringLiteral("Pedido de Exame"), QStringLiteral("PEDIDO_EXAME"),
         QStringLiteral("ID_PEDIDO_EXAME"), QStringLiteral("DATA"), false},
        {QStringLiteral("Recibo_"), QStringLiteral("Recibo"), QStringLiteral("AGENDA"), QStringLiteral("ID_AGENDA"),
         QStringLiteral("HH_INICIAL"), false},
    };
    return kinds;
}

// Firebird takes at most 1500 values in one "in" list.
constexpr int KeysPerQuery = 1000;

QString KeyList(const QList<int>& keys)
{
    QStringList texts;
    for (int key : keys)
        texts << QString::number(key);
    return texts.join(u',');
}

} // namespace

std::optional<SavedDocumentName> SavedDocumentNameOf(const QString& fileName)
{
    // Digits must follow the prefix directly, so drafts such as "Receita_Corrente_…" fail. At most
    // nine digits keep the number within int, and an optional "_assinado" or "_assinada" before
    // any alphanumeric extension marks a signed copy.
    static const QRegularExpression pattern(
        QStringLiteral("^(Receita_|Atestado_|Pedido_Exame_|Recibo_)([0-9]{1,9})(_assinad[ao])?\\.[A-Za-z0-9]+$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const int number = match.captured(2).toInt();
    // Zero, as in "Receita_000.pdf", names no document.
    if (number <= 0)
        return std::nullopt;
    return SavedDocumentName{match.captured(1), number};
}

QString SavedDocumentDescription::text() const
{
    // A blank patient and an invalid date are left out, so a document without them reads just
    // "Atestado nº 3".
    QStringList parts{QStringLiteral("%1 nº %2").arg(kind).arg(number)};
    if (!patient.trimmed().isEmpty())
        parts << patient.trimmed();
    if (date.isValid())
        parts << date.toString(QStringLiteral("dd/MM/yyyy"));
    return parts.join(QStringLiteral(" · "));
}

QHash<QString, SavedDocumentDescription> DescribeSavedDocuments(TfDAC& dac, const QStringList& fileNames)
{
    // The files of each document, by kind and number (a document may have a PDF and its signed copy).
    QHash<QString, QMultiHash<int, QString>> filesOf;
    // Names that parse to no document are skipped. "Atestado_3.pdf" and "Atestado_3_assinado.pdf"
    // both land under prefix "Atestado_" and number 3.
    for (const QString& name : fileNames)
        if (const std::optional<SavedDocumentName> document = SavedDocumentNameOf(name))
            filesOf[document->prefix].insert(document->number, name);

    QHash<QString, SavedDocumentDescription> descriptions;
    for (const SavedDocumentKind& kind : Kinds()) {
        const QMultiHash<int, QString>& files = filesOf.value(kind.prefix);
        if (files.isEmpty())
            continue;
        QList<int> keys = files.uniqueKeys();
        for (qsizetype first = 0; first < keys.size(); first += KeysPerQuery) {
            const QString sql =
                QStringLiteral("select D.%1 as NUMERO, %2 as TIPO, D.%3 as DATA_DOCUMENTO, P.NOME as PACIENTE "
                               "from %4 D left join PACIENTE P on P.ID_PACIENTE = D.ID_PACIENTE where D.%1 in (%5)")
                    .arg(kind.keyColumn, kind.typed ? QStringLiteral("D.TIPO") : QStringLiteral("cast(null as varchar(40))"),
                         kind.dateColumn, kind.table, KeyList(keys.mid(first, KeysPerQuery)));
            std::unique_ptr<FbQuery> query = dac.GetSelectDataSet(sql, QStringLiteral("Default"));
            while (query->next()) {
                SavedDocumentDescription description;
                description.number = query->value(QStringLiteral("NUMERO")).toInt();
                const QString type = query->value(QStringLiteral("TIPO")).toString().trimmed();
                // A prescription of type "Especial" reads "Receita Especial"; an empty type leaves
                // the kind alone.
                description.kind = type.isEmpty() ? kind.kind : kind.kind + u' ' + type;
                // The left join keeps documents without a patient row; their patient name then
                // reads empty.
                description.patient = query->value(QStringLiteral("PACIENTE")).toString();
                const QVariant date = query->value(QStringLiteral("DATA_DOCUMENTO"));
                // The date may come back as a timestamp or as a date; either is reduced to a day.
                description.date = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
                // Numbers the query does not return get no entry, so their files stay undescribed.
                for (const QString& name : files.values(description.number))
                    descriptions.insert(name, description);
            }
        }
    }
    return descriptions;
}

QHash<QString, QString> DescribeWorkFolderDocuments(const QStringList& fileNames, std::unique_ptr<TfDAC>& dac)
{
    QHash<QString, QString> texts;
    // When no name parses to a document, the database is never opened.
    if (std::none_of(fileNames.cbegin(), fileNames.cend(),
                     [](const QString& name) { return SavedDocumentNameOf(name).has_value(); }))
        return texts;
    if (!dac)
        dac = std::make_unique<TfDAC>();
    const QHash<QString, SavedDocumentDescription> descriptions = DescribeSavedDocuments(*dac, fileNames);
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it)
        texts.insert(it.key(), it.value().text());
    return texts;
}
