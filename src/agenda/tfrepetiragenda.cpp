/*
 * Builds the dialog that repeats one appointment by a rule. The combo picks the interval, and the
 * radio pair picks either a count or an end date; every change to these controls reruns Verificar.
 * Verificar validates the rule, expands it into dates, checks each date against the agenda through
 * CheckSeries and fills the grid, keeping the result in m_occurrences. btnAgendarClick passes that
 * same list to SaveSeries, so what gets booked is what the grid showed. The keys it returns stay
 * readable through bookedKeys after accept.
 */
#include "agenda/tfrepetiragenda.h"

#include "agenda/seriesstore.h"
#include "core/messageservice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Qt numbers the weekdays from Monday as 1 to Sunday as 7, so the table starts at Monday and is
// indexed with dayOfWeek() - 1; a Sunday, 7, reads names[6].
QString WeekdayName(const QDate& date)
{
    static const char* const names[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                        "sexta-feira",   "sábado",      "domingo"};
    // fromUtf8 keeps the accented bytes of "terça-feira" and "sábado" intact.
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

} // namespace

TfRepetirAgenda::TfRepetirAgenda(TfDAC& module, const AppointmentRecord& first, const QString& who, QWidget* parent)
    : TfzForm(QStringLiteral("fRepetirAgenda"), parent),
      m_module(module),
      m_first(first)
{
    setWindowTitle(QStringLiteral("Repetir Agendamento"));
    MainFormCenter = true;
    auto* body = new QVBoxLayout(this);

    // Two lines: the names passed in as who, then "Primeira: " with the full weekday name, the
    // date as dd/MM/yyyy and the time as hh:mm.
    auto* heading = new QLabel(QStringLiteral("%1\nPrimeira: %2, %3 às %4")
                                   .arg(who, WeekdayName(first.inicio.date()),
                                        first.inicio.date().toString(QStringLiteral("dd/MM/yyyy")),
                                        first.inicio.time().toString(QStringLiteral("hh:mm"))),
                               this);
    heading->setObjectName(QStringLiteral("lbPrimeira"));
    body->addWidget(heading);

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Repetir"), this), 0, 0);
    cbRepetir = new QComboBox(this);
    cbRepetir->setObjectName(QStringLiteral("cbRepetir"));
    cbRepetir->addItems({QStringLiteral("Toda semana"), QStringLiteral("A cada duas semanas"),
                         QStringLiteral("Todo mês, no mesmo dia da semana")});
    options->addWidget(cbRepetir, 0, 1, 1, 2);
    rbVezes = new QRadioButton(QStringLiteral("Número de vezes"), this);
    rbVezes->setObjectName(QStringLiteral("rbVezes"));
    rbVezes->setChecked(true);
    edVezes = new QSpinBox(this);
    edVezes->setObjectName(QStringLiteral("edVezes"));
    // The count can never go below 2, so the "Número de vezes" branch always asks for at least two
    // dates.
    edVezes->setRange(2, MaxOccurrences);
    edVezes->setValue(10);
    rbAte = new QRadioButton(QStringLiteral("Até"), this);
    rbAte->setObjectName(QStringLiteral("rbAte"));
    // The end date starts three months after the first appointment and stays disabled until rbAte
    // is chosen; the lambda on rbVezes switches which of the two editors is enabled.
    edAte = new QDateEdit(first.inicio.date().addMonths(3), this);
    edAte->setObjectName(QStringLiteral("edAte"));
    edAte->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edAte->setCalendarPopup(true);
    edAte->setEnabled(false);
    options->addWidget(rbVezes, 1, 0);
    options->addWidget(edVezes, 1, 1);
    options->addWidget(rbAte, 2, 0);
    options->addWidget(edAte, 2, 1);
    options->setColumnStretch(2, 1);
    body->addLayout(options);

    grdDatas = new QTableWidget(0, 3, this);
    grdDatas->setObjectName(QStringLiteral("grdDatas"));
    grdDatas->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Horário"), QStringLiteral("Situação")});
    grdDatas->verticalHeader()->hide();
    grdDatas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatas->horizontalHeader()->setStretchLastSection(true);
    grdDatas->setColumnWidth(0, 190);
    grdDatas->setColumnWidth(1, 110);
    grdDatas->setMinimumSize(560, 300);
    body->addWidget(grdDatas);
    lbResumo = new QLabel(this);
    lbResumo->setObjectName(QStringLiteral("lbResumo"));
    body->addWidget(lbResumo);

    btnAgendar = new QPushButton(QStringLiteral("Agendar"), this);
    btnAgendar->setObjectName(QStringLiteral("btnAgendar"));
    // Without auto-default, pressing Enter in the spinner or the date edit does not press Agendar
    // or Cancelar.
    btnAgendar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAgendar);
    buttons->addWidget(btnCancelar);
    body->addLayout(buttons);

    // Each control that shapes the rule reruns Verificar, so the grid and the enabled state of
    // Agendar follow the current rule.
    connect(cbRepetir, &QComboBox::currentIndexChanged, this, &TfRepetirAgenda::Verificar);
    connect(edVezes, &QSpinBox::valueChanged, this, &TfRepetirAgenda::Verificar);
    connect(edAte, &QDateEdit::dateChanged, this, &TfRepetirAgenda::Verificar);
    // Only rbVezes is connected. Both radios share this parent and are mutually exclusive, so
    // checking rbAte unchecks rbVezes and also reaches this lambda with times false.
    connect(rbVezes, &QRadioButton::toggled, this, [this](bool times) {
        edVezes->setEnabled(times);
        edAte->setEnabled(!times);
        Verificar();
    });
    connect(btnAgendar, &QPushButton::clicked, this, &TfRepetirAgenda::btnAgendarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfRepetirAgenda::reject);
}

// The constructor connects the signals but never calls Verificar, so the grid stays empty until
// the form's own show handling has run and this first check fills it.
void TfRepetirAgenda::FormShow()
{
    TfzForm::FormShow();
    Verificar();
}

// The combo's index is cast straight to RepeatKind, so the item order in the constructor must
// match the enum's order. Only one of times and until is filled; the other keeps RepeatRule's
// default.
RepeatRule TfRepetirAgenda::Rule() const
{
    RepeatRule rule;
    rule.kind = RepeatKind(cbRepetir->currentIndex());
    if (rbVezes->isChecked())
        rule.times = edVezes->value();
    else
        rule.until = edAte->date();
    return rule;
}

// Everything is reset first, so any early return leaves an empty grid and Agendar disabled. A rule
// problem is shown in lbResumo. A failed agenda check clears the summary and reports the exception
// instead.
void TfRepetirAgenda::Verificar()
{
    m_occurrences.clear();
    grdDatas->setRowCount(0);
    btnAgendar->setEnabled(false);
    const RepeatRule rule = Rule();
    const QString problem = RepeatRuleProblem(m_first.inicio.date(), rule);
    if (!problem.isEmpty()) {
        lbResumo->setText(problem);
        return;
    }
    try {
        m_occurrences = CheckSeries(m_module, m_first, OccurrenceDates(m_first.inicio.date(), rule));
    } catch (const std::exception& error) {
        lbResumo->setText(QString());
        ShowException(error);
        return;
    }
    grdDatas->setRowCount(int(m_occurrences.size()));
    // Each occurrence becomes one row. A Wednesday from 14:00 to 14:30 reads "qua dd/MM/yyyy",
    // "14:00 - 14:30", then ProblemText; rows that are not free are drawn in dark red.
    for (int row = 0; row < m_occurrences.size(); ++row) {
        const Occurrence& o = m_occurrences.at(row);
        const QStringList cells{WeekdayName(o.inicio.date()).left(3) + QStringLiteral(" ")
                                    + o.inicio.date().toString(QStringLiteral("dd/MM/yyyy")),
                                o.inicio.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" - ")
                                    + o.fim.time().toString(QStringLiteral("hh:mm")),
                                ProblemText(o)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            if (!o.free())
                item->setForeground(QColor(0xB0, 0x00, 0x00));
            grdDatas->setItem(row, column, item);
        }
    }
    lbResumo->setText(SeriesSummary(m_occurrences));
    // Agendar is enabled as soon as at least one occurrence is free; it stays disabled when every
    // date is taken.
    btnAgendar->setEnabled(
        std::any_of(m_occurrences.begin(), m_occurrences.end(), [](const Occurrence& o) { return o.free(); }));
}

// Only a SeriesChangedError triggers a recheck, so the user can book again against the refreshed
// list. Any other exception leaves the grid as it was. On success the message uses the singular
// for exactly one key, and accept closes the dialog.
void TfRepetirAgenda::btnAgendarClick()
{
    try {
        m_keys = SaveSeries(m_module, m_first, m_occurrences);
    } catch (const SeriesChangedError& error) {
        ShowException(error);
        Verificar(); // the list shows the agenda as it is now
        return;
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    ShowInformation(m_keys.size() == 1 ? QStringLiteral("1 consulta agendada.")
                                       : QStringLiteral("%1 consultas agendadas.").arg(m_keys.size()));
    accept();
}
