/*
 * Lists the holidays of the chosen year and lets the user add, change or delete them, or add the
 * national ones. Each action goes through the holiday store with the form's own module and ends by
 * reloading the list. m_holidays holds the holidays in the same order as the grid rows, so a grid
 * row index reads its holiday directly. Adding and changing share EditAndSave, which asks through
 * the replaceable AskHoliday function and repeats the question until a save succeeds or the user
 * cancels.
 */
#include "agenda/tfferiados.h"

#include "agenda/holidaystore.h"
#include "core/messageservice.h"
#include "core/formats.h"
#include "data/tfdac.h"
#include "forms/listtable.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Opens a modal dialog over a date and a name. On OK it writes them back into holiday, with the
// name trimmed, and returns true; on cancel it returns false and leaves holiday unchanged.
bool EditHoliday(QWidget* parent, const QString& title, Holiday& holiday)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* date = new QDateEdit(holiday.date, &dialog);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* name = new QLineEdit(holiday.name, &dialog);
    name->setMaxLength(60);
    name->setMinimumWidth(300);
    form->addRow(QStringLiteral("Data:"), date);
    form->addRow(QStringLiteral("Descrição:"), name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    holiday = {date->date(), name->text().trimmed()};
    return true;
}

} // namespace

TfFeriados::HolidayQuestion& TfFeriados::AskHoliday()
{
    // The function-local static is initialised once to EditHoliday and shared by every form, so
    // assigning through the returned reference replaces the question everywhere.
    static HolidayQuestion ask = EditHoliday;
    return ask;
}

TfFeriados::TfFeriados(QWidget* parent)
    : TfzForm(QStringLiteral("fFeriados"), parent), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Feriados"));
    resize(560, 480);
    auto* body = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    edAno = new QSpinBox(this);
    // Years outside 2000 to 2100 cannot be chosen.
    edAno->setRange(2000, 2100);
    edAno->setValue(QDate::currentDate().year());
    top->addWidget(edAno);
    top->addStretch(1);
    btnNacionais = new QPushButton(QStringLiteral("Incluir Feriados Nacionais do Ano"), this);
    top->addWidget(btnNacionais);
    body->addLayout(top);

    grdFeriados = NewListTable(this, {QStringLiteral("Data"), QStringLiteral("Dia"), QStringLiteral("Descrição")});
    body->addWidget(grdFeriados, 1);

    auto* buttons = new QHBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), this);
    btnAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    buttons->addWidget(btnIncluir);
    buttons->addWidget(btnAlterar);
    buttons->addWidget(btnExcluir);
    buttons->addStretch(1);
    buttons->addWidget(close);
    body->addLayout(buttons);

    // Every change of year reloads the list, including a change made by EditAndSave.
    connect(edAno, &QSpinBox::valueChanged, this, &TfFeriados::Atualizar);
    connect(btnIncluir, &QPushButton::clicked, this, &TfFeriados::btnIncluirClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfFeriados::btnAlterarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfFeriados::btnExcluirClick);
    connect(btnNacionais, &QPushButton::clicked, this, &TfFeriados::btnNacionaisClick);
    // The signal's row and column are dropped, so a double-click edits whatever row is current.
    connect(grdFeriados, &QTableWidget::cellDoubleClicked, this, &TfFeriados::btnAlterarClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    Atualizar();
}

TfFeriados::~TfFeriados() = default;

void TfFeriados::Atualizar()
{
    m_holidays = ListHolidays(*m_module, edAno->value());
    // The row count is set to the list's size first, so rows left from a longer previous year are
    // removed.
    grdFeriados->setRowCount(int(m_holidays.size()));
    for (int r = 0; r < m_holidays.size(); ++r) {
        const Holiday& holiday = m_holidays.at(r);
        SetListRow(grdFeriados, r,
                   {holiday.date.toString(QStringLiteral("dd/MM/yyyy")),
                    BrazilianLocale().dayName(holiday.date.dayOfWeek()), holiday.name});
    }
    grdFeriados->resizeColumnsToContents();
    // Alterar and Excluir are disabled while the year has no holidays.
    btnAlterar->setEnabled(!m_holidays.isEmpty());
    btnExcluir->setEnabled(!m_holidays.isEmpty());
}

int TfFeriados::CurrentRow() const
{
    // Warns and returns -1 when nothing is selected or the row lies outside m_holidays.
    const int row = grdFeriados->currentRow();
    if (row < 0 || row >= m_holidays.size()) {
        ShowWarning(QStringLiteral("Selecione um feriado na lista."));
        return -1;
    }
    return row;
}

void TfFeriados::btnIncluirClick()
{
    const int year = edAno->value();
    // A new holiday starts on today in the current year and on 1 January in any other year, with
    // an empty name, and an invalid date is passed as previous.
    EditAndSave(QStringLiteral("Incluir Feriado"), QDate(),
                {year == QDate::currentDate().year() ? QDate::currentDate() : QDate(year, 1, 1), QString()});
}

void TfFeriados::btnAlterarClick()
{
    const int row = CurrentRow();
    if (row >= 0)
        EditAndSave(QStringLiteral("Alterar Feriado"), m_holidays.at(row).date, m_holidays.at(row));
}

void TfFeriados::EditAndSave(const QString& title, const QDate& previous, Holiday holiday)
{
    // holiday is a local copy that each answer overwrites, so after a failed save the dialog
    // reopens with what was typed; cancelling ends the loop without saving.
    while (AskHoliday()(this, title, holiday)) {
        try {
            SaveHoliday(*m_module, previous, holiday);
            // The list of the holiday's year (a new year lists itself as it is chosen).
            if (holiday.date.year() != edAno->value())
                edAno->setValue(holiday.date.year());
            else
                Atualizar();
            return;
        } catch (const std::exception& error) {
            ShowException(error);   // the dialog comes back with what was typed
        }
    }
}

void TfFeriados::btnExcluirClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const Holiday holiday = m_holidays.at(row);
    if (!AskYesNo(QStringLiteral("Excluir o feriado de %1 (%2)?")
                      .arg(holiday.date.toString(QStringLiteral("dd/MM/yyyy")), holiday.name)))
        return;
    DeleteHoliday(*m_module, holiday.date);
    Atualizar();
}

void TfFeriados::btnNacionaisClick()
{
    // added counts what the store inserted; 0 shows the "already registered" message instead of a
    // count.
    const int added = AddNationalHolidays(*m_module, edAno->value());
    Atualizar();
    ShowInformation(added == 0 ? QStringLiteral("Os feriados nacionais de %1 já estavam no cadastro.").arg(edAno->value())
                               : QStringLiteral("%1 feriado(s) nacional(is) de %2 incluído(s).")
                                     .arg(added)
                                     .arg(edAno->value()));
}
