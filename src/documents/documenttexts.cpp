#include "documents/documenttexts.h"

#include "documents/numberinwords.h"

QString ReceiptTexto(const QString& patientName, const QString& cpf, const QString& rg, double fee)
{
    QString text = QStringLiteral("Recebi de ") + patientName;
    if (!cpf.isEmpty())
        text += QStringLiteral(", CPF ") + FormatCpf(cpf);
    else if (!rg.isEmpty())
        text += QStringLiteral(", RG ") + rg;
    text += QStringLiteral(", a importância de ") + CurrencyInWords(fee)
            + QStringLiteral(" referente a consulta realizada nesta data.");
    return text;
}
