#include "app/tfhistoricoversoes.h"

#include "core/rtftext.h"

#include <QFile>

// The texts shipped with this release, kept inside the program as well.
static QString BuiltInText(const char* resource)
{
    // The texts live in a static library: register them explicitly.
    Q_INIT_RESOURCE(texts);
    QFile file{QString::fromLatin1(resource)};
    return file.open(QIODevice::ReadOnly) ? RtfToHtml(file.readAll()) : QString();
}

TfHistoricoVersoes::TfHistoricoVersoes(QWidget* parent)
    : TfzInformacoes(QStringLiteral("fHistoricoVersoes"), QStringLiteral("Histórico de Versões"),
                     {{QStringLiteral("Histórico de Versões"), QStringLiteral("historico_versoes.rtf"),
                       BuiltInText(":/texts/historico_versoes.rtf"), QStringLiteral("Histórico - ")},
                      {QStringLiteral("Notas de Versão"), QStringLiteral("notas_versoes.rtf"),
                       BuiltInText(":/texts/notas_versoes.rtf"), QStringLiteral("Notas - ")}},
                     false, parent)
{
}
