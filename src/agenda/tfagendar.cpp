/*
 * Provides the booking window built on TfDayForm. It adds a button that jumps to the next free
 * slot found by FindNextFreeSlot. A double-click on a row packs the row's instants, professional
 * and fit-in flag into an AgendaEditorRequest and passes it to the program-set OpenEditor hook,
 * then refreshes the day.
 */
#include "agenda/tfagendar.h"

#include "agenda/dayrowsmodel.h"
#include "agenda/nextfreeslot.h"
#include "core/messageservice.h"
#include "data/tfdac.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

std::function<void(const AgendaEditorRequest&)>& TfAgendar::OpenEditor()
{
    // The hook is empty until the program assigns it; while it is empty, a double-click only
    // refreshes the day.
    static std::function<void(const AgendaEditorRequest&)> opener;
    return opener;
}

TfAgendar::TfAgendar(QWidget* parent) : TfDayForm(QStringLiteral("fAgendar"), QStringLiteral("Agendar Consultas"), parent)
{
    HelpContext = 210;
    auto* next = new QPushButton(QStringLiteral("Próximo horário livre"), this);
    next->setObjectName(QStringLiteral("btnProximoLivre"));
    next->setAutoDefault(false);
    addAction(next);
    connect(next, &QPushButton::clicked, this, &TfAgendar::btnProximoLivreClick);
}

void TfAgendar::btnProximoLivreClick()
{
    if (idProfissionalEdit()->text().trimmed().isEmpty() || nomeProfissionalEdit()->text().isEmpty()) {
        ShowWarning(QStringLiteral("Informe o profissional antes de procurar um horário livre."));
        idProfissionalEdit()->setFocus();
        return;
    }
    bool numeric = false;
    // A length that is not a number is passed to the search as 0.
    const int length = tempoConsultaEdit()->text().trimmed().toInt(&numeric);
    const FreeSlotSearch search = FindNextFreeSlot(module(), idProfissionalEdit()->text().toInt(), dateEdit()->date(),
                                                   QDateTime::currentDateTime(), numeric ? length : 0);
    // A problem reported by the search is shown first, before the result is checked.
    if (!search.problem.isEmpty()) {
        ShowWarning(search.problem);
        return;
    }
    if (!search.found) {
        ShowMessage(QStringLiteral("Nenhum horário livre nos próximos 12 meses."));
        return;
    }
    ShowInstant(search.inicio);
}

TfAgendar::~TfAgendar() = default;

void TfAgendar::grdAgendaDblClick(int row)
{
    const DayRow* dayRow = model()->rowAt(row);
    if (!dayRow)
        return;
    // A slot outside the professional's hours can still be booked, but only after the user
    // confirms.
    if (!AttendsAt(dayRow->inicio, FieldsOfDayBox(dayRow->inicio.date()))
        && !AskYesNo(QStringLiteral("O profissional não atende nesse dia/horário. Continuar a agenda?"),
                     QStringLiteral("Yes")))
        return;
    AgendaEditorRequest request;
    // The appointment is found by the professional and the row's start written to the second; an
    // empty result becomes the free-slot request.
    request.idAgenda = module().RecuperarIdAgenda(idProfissionalEdit()->text(),
                                                   dayRow->inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    request.idProfissional = idProfissionalEdit()->text();
    request.noProfissional = nomeProfissionalEdit()->text();
    request.inicio = dayRow->inicio;
    request.fim = dayRow->fim;
    // The fit-in flag comes from the row's reason text containing "Encaixe".
    request.fitIn = dayRow->motivo.contains(QLatin1String("Encaixe"));
    try {
        if (OpenEditor())
            OpenEditor()(request);
    } catch (const std::exception& error) {
        // An editor error is shown as a message, and the refresh below still runs.
        ShowException(error);
    }
    // The row just booked (or changed) stays selected where it was.
    RefreshDay();
}
