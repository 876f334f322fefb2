#include "agenda/tfagendar.h"

#include "agenda/dayrowsmodel.h"
#include "core/messageservice.h"
#include "data/tfdac.h"

#include <QLineEdit>

std::function<void(const AgendaEditorRequest&)>& TfAgendar::OpenEditor()
{
    static std::function<void(const AgendaEditorRequest&)> opener;
    return opener;
}

TfAgendar::TfAgendar(QWidget* parent) : TfDayForm(QStringLiteral("fAgendar"), QStringLiteral("Agendar Consultas"), parent)
{
    HelpContext = 210;
}

TfAgendar::~TfAgendar() = default;

void TfAgendar::grdAgendaDblClick(int row)
{
    const DayRow* dayRow = model()->rowAt(row);
    if (!dayRow)
        return;
    if (!AttendsAt(dayRow->inicio, FieldsOfDayBox(dayRow->inicio.date()))
        && !AskYesNo(QStringLiteral("O profissional não atende nesse dia/horário. Continuar a agenda?"),
                     QStringLiteral("Yes")))
        return;
    AgendaEditorRequest request;
    request.idAgenda = module().RecuperarIdAgenda(idProfissionalEdit()->text(),
                                                   dayRow->inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    request.idProfissional = idProfissionalEdit()->text();
    request.noProfissional = nomeProfissionalEdit()->text();
    request.inicio = dayRow->inicio;
    request.fim = dayRow->fim;
    request.fitIn = dayRow->motivo.contains(QLatin1String("Encaixe"));
    try {
        if (OpenEditor())
            OpenEditor()(request);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    BuildDay();
}
