/*
 * Recognizes signed PDF files by how their names end and uses that one test twice: to set a list's
 * signed entries apart, and to build a default e-mail text that lists them with validation steps
 * at SignatureCheckAddress. Because both go through IsSignedDocumentFile, changing the pattern
 * changes the list marking and the mail text together.
 */
#include "doccenter/signeddocumentnote.h"

#include "core/certificatesettings.h"

#include <QListWidget>
#include <QRegularExpression>

bool IsSignedDocumentFile(const QString& name)
{
    // Compiled once and anchored at the end. "Receita_12_assinada.pdf" and "X_ASSINADO.PDF" match,
    // but "x_assinada.pdf.bak" and "x_assinadas.pdf" do not.
    static const QRegularExpression Signed(QStringLiteral("_assinad[ao]\\.pdf$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return Signed.match(name).hasMatch();
}

void MarkSignedDocuments(QListWidget* list)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (!IsSignedDocumentFile(item->text()))
            continue;
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        // Only the font, colour and tooltip change, and the item text stays the file name.
        item->setForeground(QColor(0x1b, 0x5e, 0x20));
        item->setToolTip(QStringLiteral("Documento assinado digitalmente (ICP-Brasil)"));
    }
}

QString SignedDocumentMailText(const QStringList& names)
{
    QStringList signedNames;
    for (const QString& name : names)
        if (IsSignedDocumentFile(name))
            signedNames << QStringLiteral("- ") + name;
    // An empty result means no name matched.
    if (signedNames.isEmpty())
        return {};
    // For {"Receita_12_assinada.pdf", "foto.jpg"} only the line "- Receita_12_assinada.pdf" fills
    // %1.
    return QStringLiteral("Prezado(a),\n\n"
                          "Segue(m) em anexo documento(s) assinado(s) digitalmente com certificado ICP-Brasil:\n%1\n\n"
                          "Para validar a assinatura, acesse %2 e envie o arquivo PDF recebido (o próprio "
                          "arquivo, não uma impressão ou cópia). O validador confirma a assinatura, o nome e o "
                          "CPF do profissional, e que o documento não foi alterado depois de assinado.\n")
        .arg(signedNames.join(u'\n'), SignatureCheckAddress);
}
