#pragma once
// One row of a professional's day: a free slot (ID_AGENDA 0), a slot with its
// appointment merged in, or a fit-in.
#include <QDateTime>
#include <QString>

struct DayRow {
    int idAgenda = 0;
    QDateTime inicio;      // HH_INICIAL
    QDateTime fim;         // HH_FINAL
    QString noPaciente;
    QString motivo;
    QString noConvenio;
    QString contexto;
    QString situacao;
    QString anotacao;
    double vrConsulta = 0;
    int idProfissional = 0;
    int idPaciente = 0;
    int idConvenio = 0;
    QString noProfissional;

    bool isFitIn() const { return motivo.startsWith(QLatin1String("Encaixe")); }
    bool isFree() const { return idAgenda == 0; }
};
