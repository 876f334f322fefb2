/*
 * Builds the general information window as a TfzInformacoes with two pages, leiame.rtf and
 * licenca.rtf, passing true where the version history window passes false.
 */
#include "app/tfinformacoes.h"

namespace {

// The same text goes to both pages in the place where the version history window passes its
// built-in texts.
const QString NoText = QStringLiteral("Sem texto disponível...");

} // namespace

TfInformacoes::TfInformacoes(QWidget* parent)
    : TfzInformacoes(QStringLiteral("fInformacoes"), QStringLiteral("Informações Gerais"),
                     {{QStringLiteral("Informações Gerais"), QStringLiteral("leiame.rtf"), NoText,
                       QStringLiteral("Informações Gerais - ")},
                      {QStringLiteral("Termo de Licenciamento"), QStringLiteral("licenca.rtf"), NoText,
                       QStringLiteral("Termos de Licenciamento - ")}},
                     true, parent)
{
}
