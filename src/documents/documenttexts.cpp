/*
 * Builds the receipt sentence and the dispensing line of a prescription item from stored values.
 */
#include "documents/documenttexts.h"

#include "documents/numberinwords.h"

QString ReceiptTexto(const QString& patientName, const QString& cpf, const QString& rg, double fee)
{
    QString text = QStringLiteral("Recebi de ") + patientName;
    // The formatted CPF is used when present, and the RG only when there is no CPF; with neither,
    // the name is followed directly by the amount.
    if (!cpf.isEmpty())
        text += QStringLiteral(", CPF ") + FormatCpf(cpf);
    else if (!rg.isEmpty())
        text += QStringLiteral(", RG ") + rg;
    text += QStringLiteral(", a importância de ") + CurrencyInWords(fee)
            + QStringLiteral(" referente à consulta realizada nesta data.");
    return text;
}

QString DispensingText(const QString& apresentacao, const QString& forma, const QVariant& quantidade)
{
    QStringList parts;
    if (!apresentacao.trimmed().isEmpty())
        parts << QStringLiteral("Apresentação: ") + apresentacao.trimmed();
    if (!forma.trimmed().isEmpty())
        parts << QStringLiteral("Forma: ") + forma.trimmed();
    bool numeric = false;
    // The quantity is read as a whole number from its text. "30" is shown with its words, while a
    // blank, "0", a negative value or "2,5" leaves the part out. With no part at all the result is
    // empty.
    const qint64 amount = quantidade.toString().trimmed().toLongLong(&numeric);
    if (numeric && amount > 0)
        parts << QStringLiteral("Quantidade: %1 (%2)").arg(amount).arg(IntegerInWords(amount));
    return parts.join(QStringLiteral("   "));
}
