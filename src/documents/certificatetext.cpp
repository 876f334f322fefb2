/*
 * Fills a certificate template's placeholders from the window's values. The CPF and RG fields
 * decide which document placeholders are filled, and the days placeholder gets the count in digits
 * and in words.
 */
#include "documents/certificatetext.h"

#include "documents/numberinwords.h"

namespace {

// Only the first case-insensitive match is replaced, so a second "<paciente>" in the template
// stays as written.
void ReplaceFirst(QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

} // namespace

QString ComposeCertificate(const QString& templateText, const CertificateValues& values)
{
    QString text = templateText;
    ReplaceFirst(text, QStringLiteral("<profissional>"), values.profissional);
    ReplaceFirst(text, QStringLiteral("<finalidade>"), values.finalidade);
    ReplaceFirst(text, QStringLiteral("<paciente>"), values.paciente);

    // A CPF field holding only the pattern's punctuation starts with a blank.
    const bool hasCpf = !values.cpf.isEmpty() && values.cpf.at(0) != u' ';
    // The RG counts as present whenever it is non-empty; unlike the CPF, it has no blank-pattern
    // test.
    const bool hasRg = !values.rg.isEmpty();
    const QString cpf = QStringLiteral("CPF ") + values.cpf;
    const QString rg = QStringLiteral("RG ") + values.rg;
    // The CPF is preferred for "<cpf-ou-rg>" and the RG for "<rg-ou-cpf>", each falling back to
    // the other. For example, a blank-pattern CPF with RG "12.345" turns both into "RG 12.345" and
    // leaves "<cpf>" untouched. With neither document, all four placeholders stay as written.
    if (hasCpf) {
        ReplaceFirst(text, QStringLiteral("<cpf>"), cpf);
        ReplaceFirst(text, QStringLiteral("<cpf-ou-rg>"), cpf);
    } else if (hasRg) {
        ReplaceFirst(text, QStringLiteral("<cpf-ou-rg>"), rg);
    }
    if (hasRg) {
        ReplaceFirst(text, QStringLiteral("<rg>"), rg);
        ReplaceFirst(text, QStringLiteral("<rg-ou-cpf>"), rg);
    } else if (hasCpf) {
        ReplaceFirst(text, QStringLiteral("<rg-ou-cpf>"), cpf);
    }
    // The shown text is kept and the value supplies the words and the plural. With dias "3" and
    // diasValue 3 this gives "3 (" + IntegerInWords(3) + ") dias", and with value 1 it ends in
    // "dia". A zero or negative value leaves the placeholder in place.
    if (values.diasValue > 0)
        ReplaceFirst(text, QStringLiteral("<quantidade-dias>"),
                     values.dias + QStringLiteral(" (") + IntegerInWords(values.diasValue) + QStringLiteral(") ")
                         + (values.diasValue == 1 ? QStringLiteral("dia") : QStringLiteral("dias")));
    ReplaceFirst(text, QStringLiteral("<data-inicial>"), values.dataInicial);
    return text;
}
