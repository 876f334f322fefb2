/*
 * Implements the shared day form, which owns its own database module and lays out the
 * professional, the weekly hours, the date, the calendar and the grid. It rebuilds the grid
 * through BuildAgendaDay whenever the professional, the date or the calendar changes. After each
 * successful build it listens for the database event named for that professional and date. Each
 * event heard restarts a 40 ms single-shot timer whose timeout runs the quiet RefreshDay, so a
 * burst of events rebuilds once. RefreshDay wraps BuildDay and restores the selected appointment,
 * or else the same start time, and the scroll position.
 */
#include "agenda/tfdayform.h"
#include "data/connectionwatch.h"

#include "data/agendaevents.h"

#include "agenda/dayrowsmodel.h"
#include "forms/readonlybox.h"
#include "forms/windowscolor.h"
#include "core/appglobals.h"
#include "core/formats.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "data/tfdac.h"
#include "forms/idlookup.h"
#include "forms/rememberedprofessional.h"
#include "registers/tfpesquisarprofissional.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This is the INI section under which tempo_consulta is read and written here.
const QString SettingsSection = QStringLiteral("Profissional");

} // namespace

TfDayForm::TfDayForm(const QString& windowName, const QString& caption, QWidget* parent)
    : TfzForm(windowName, parent), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(caption);
    // The listener uses the connection of this form's own module, the same one BuildDay reads
    // through.
    m_changes = new AgendaEventListener(m_module->ADConnection, this);
    m_refreshSoon = new QTimer(this);
    m_refreshSoon->setSingleShot(true);
    m_refreshSoon->setInterval(40);
    connect(m_refreshSoon, &QTimer::timeout, this, [this] { RefreshDay(true); });
    // Each posted event restarts the timer, and qOverload picks the argument-less start(), so the
    // 40 ms count begins again and only the last event of a burst fires.
    connect(m_changes, &AgendaEventListener::posted, m_refreshSoon, qOverload<>(&QTimer::start));
    // The office server came back: listen on the new connection and show what changed meanwhile.
    connect(&ConnectionWatch::Instance(), &ConnectionWatch::reconnected, this, [this](TfxDAC* module) {
        // The watch is global and reports every module that reconnects; only this form's own
        // module matters here.
        if (module != m_module.get())
            return;
        // Listening stops here. A successful quiet rebuild below listens again, and when the
        // rebuild is skipped, FormActivate catches up later because isListening is then false.
        m_changes->stop();
        if (isVisible() && !m_idProfissional->text().trimmed().isEmpty() && m_model->rowCount() > 0)
            RefreshDay(true);
    });
    resize(1040, 660);

    auto* parameters = new QGroupBox(QStringLiteral("Parâmetros"), this);
    auto* parametersLayout = new QGridLayout(parameters);
    m_idProfissional = new QLineEdit(parameters);
    m_idProfissional->setMaximumWidth(110);
    m_nomeProfissional = ReadOnlyBox(parameters);
    SetFieldColors(m_nomeProfissional, QColor(0xFF, 0xFF, 0xE1));
    m_tempoConsulta = ReadOnlyBox(parameters);
    m_tempoConsulta->setMaximumWidth(60);
    parametersLayout->addWidget(new QLabel(QStringLiteral("ID Profissional"), parameters), 0, 0);
    parametersLayout->addWidget(m_idProfissional, 0, 1);
    parametersLayout->addWidget(m_nomeProfissional, 0, 2, 1, 4);
    parametersLayout->addWidget(new QLabel(QStringLiteral("Tempo da Consulta"), parameters), 0, 6);
    parametersLayout->addWidget(m_tempoConsulta, 0, 7);
    // The week, three days to a row, each box wide enough for a whole day
    // ("08:00 12:00 14:00 18:00").
    auto* week = new QGridLayout;
    parametersLayout->addLayout(week, 1, 0, 1, 8);
    for (int day = 0; day < 7; ++day) {
        auto* label = new QLabel(WeekdayName(day + 1), parameters);
        auto* box = ReadOnlyBox(parameters);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00:00 00:00 00:00 00:00")) + 16);
        m_dayBoxes << box;
        // The days go three to a row: days 0 to 2 in row 0, days 3 to 5 in row 1, and day 6 alone
        // in row 2. Each day takes a label column and a box column, so day 4 lands in row 1,
        // columns 2 and 3.
        week->addWidget(label, day / 3, day % 3 * 2);
        week->addWidget(box, day / 3, day % 3 * 2 + 1);
    }
    // Columns 1, 3 and 5 are the box columns, so only the boxes take extra width.
    for (int column = 1; column < 6; column += 2)
        week->setColumnStretch(column, 1);

    auto* actions = new QGroupBox(QStringLiteral("Ações"), this);
    auto* actionsLayout = new QHBoxLayout(actions);
    m_date = new QDateEdit(QDate::currentDate(), actions);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(false);
    auto* refresh = new QPushButton(QStringLiteral("Atualizar"), actions);
    actionsLayout->addWidget(new QLabel(QStringLiteral("Ir para o dia"), actions));
    actionsLayout->addWidget(m_date);
    actionsLayout->addWidget(refresh);
    actionsLayout->addStretch();
    // The layout is kept so that addAction can insert a subclass's buttons before the trailing
    // stretch.
    m_actions = actionsLayout;

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(BrazilianLocale());   // month and weekday names in Portuguese
    m_calendar->setSelectedDate(m_date->date());
    m_calendar->setMaximumWidth(300);
    auto* today = new QPushButton(QStringLiteral("Hoje"), this);
    auto* clear = new QPushButton(QStringLiteral("Limpar"), this);

    m_grid = new QTableView(this);
    m_model = new DayRowsModel(this);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(DayRowsModel::Inicio, 120);
    m_grid->setColumnWidth(DayRowsModel::Paciente, 200);
    m_grid->setColumnWidth(DayRowsModel::Convenio, 100);
    m_grid->setColumnWidth(DayRowsModel::Contexto, 150);
    m_grid->horizontalHeader()->setStretchLastSection(true);   // "Contexto" takes the free width
    m_problem = new QLabel(this);
    m_problem->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    m_problem->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(parameters);
    left->addWidget(actions);
    left->addWidget(m_problem);
    left->addWidget(m_grid, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_calendar);
    auto* calendarButtons = new QHBoxLayout;
    calendarButtons->addWidget(today);
    calendarButtons->addWidget(clear);
    right->addLayout(calendarButtons);
    right->addStretch();
    auto* body = new QHBoxLayout(this);
    body->addLayout(left, 1);
    body->addLayout(right);

    auto* lookup = AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"),
                                                          {m_nomeProfissional}, m_module.get());
    // There are three outcomes. Found with a name loads the hours and builds; not found clears the
    // name and saves the settings; found with an empty name only clears the name.
    connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
        if (found && !m_nomeProfissional->text().isEmpty()) {
            LoadWorkingHours();
            BuildDay();   // the professional chosen, the day shows at once
        } else if (!found) {
            m_nomeProfissional->clear();
            SaveSettings();
        } else {
            m_nomeProfissional->clear();
        }
    });
    // This lambda is shared by the refresh button and the date edit: nothing is built while no
    // professional name is shown.
    auto buildWhenNamed = [this] {
        if (!m_nomeProfissional->text().isEmpty())
            BuildDay();
    };
    connect(refresh, &QPushButton::clicked, this, buildWhenNamed);
    connect(m_date, &QDateEdit::editingFinished, this, buildWhenNamed);
    // The calendar drives the date edit and then builds; without a professional it leaves the
    // edit's date as it was.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this, buildWhenNamed] {
        if (m_nomeProfissional->text().isEmpty())
            return;
        m_date->setDate(m_calendar->selectedDate());
        buildWhenNamed();
    });
    // "Hoje" goes through the calendar, so the selection handler updates the date edit and builds
    // today.
    connect(today, &QPushButton::clicked, this, [this] { m_calendar->setSelectedDate(QDate::currentDate()); });
    // "Limpar" puts the calendar back on the date edit's date, undoing a selection that was not
    // applied.
    connect(clear, &QPushButton::clicked, this, [this] { m_calendar->setSelectedDate(m_date->date()); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { grdAgendaDblClick(index.row()); });
}

TfDayForm::~TfDayForm() = default;

// Returns an empty string while no problem is shown, whatever text the hidden label still holds.
QString TfDayForm::problemText() const { return m_problem->isVisible() ? m_problem->text() : QString(); }

void TfDayForm::FormShow()
{
    TfzForm::FormShow();
    // Settings are restored before the first build, so that build can use the remembered
    // professional and consultation length.
    RestoreSettings();
    BuildDay();
    m_idProfissional->setFocus();
}

void TfDayForm::addAction(QWidget* button)
{
    // count() - 1 is the index of the trailing stretch, so each new button lands just before it
    // and after the earlier ones; the row starts as label, date, Atualizar, stretch.
    m_actions->insertWidget(m_actions->count() - 1, button);
}

void TfDayForm::ShowInstant(const QDateTime& instant)
{
    m_date->setDate(instant.date());
    // Signals are blocked so the calendar's selection handler does not build the day a second time
    // before the explicit BuildDay.
    m_calendar->blockSignals(true);
    m_calendar->setSelectedDate(instant.date());
    m_calendar->blockSignals(false);
    BuildDay();
    // The loop finds the first row whose start equals the instant exactly, seconds included; when
    // none matches, the first row that BuildDay selected stays selected.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->rows().at(row).inicio == instant) {
            m_grid->selectRow(row);
            m_grid->scrollTo(m_model->index(row, 0));
            break;
        }
    }
}

bool TfDayForm::followsChanges() const
{
    return m_changes->isListening();
}

void TfDayForm::RefreshDay()
{
    RefreshDay(false);
}

void TfDayForm::RefreshDay(bool quiet)
{
    // The current column, appointment id and start time are captured before the rebuild replaces
    // every row.
    const QModelIndex current = m_grid->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    QDateTime start;
    int idAgenda = 0;
    if (current.isValid() && current.row() < m_model->rowCount()) {
        start = m_model->rows().at(current.row()).inicio;
        idAgenda = m_model->rows().at(current.row()).idAgenda;
    }
    const int scroll = m_grid->verticalScrollBar()->value();
    // When the build fails, nothing is restored and the grid keeps its old rows.
    if (!BuildDay(quiet))
        return;
    // The same appointment, or else the same time, stays selected.
    int keep = -1;
    // The appointment id is tried across all rows first, and the start time only when no row has
    // that id, so an appointment moved to another time stays selected.
    for (int row = 0; row < m_model->rowCount() && keep < 0; ++row)
        if (idAgenda != 0 && m_model->rows().at(row).idAgenda == idAgenda)
            keep = row;
    for (int row = 0; row < m_model->rowCount() && keep < 0; ++row)
        if (start.isValid() && m_model->rows().at(row).inicio == start)
            keep = row;
    if (keep >= 0)
        m_grid->setCurrentIndex(m_model->index(keep, column));
    // The scroll position is set after the selection, so the earlier position is what stays in
    // view.
    m_grid->verticalScrollBar()->setValue(scroll);
}

void TfDayForm::FormActivate()
{
    TfzForm::FormActivate();
    // A connection that lost its events catches up when the user comes back.
    if (!m_changes->isListening() && !m_idProfissional->text().trimmed().isEmpty() && m_model->rowCount() > 0)
        RefreshDay();
}

void TfDayForm::FormClose()
{
    // Listening stops first, so no new event restarts the rebuild timer while the form closes.
    m_changes->stop();
    SaveSettings();
    m_model->setRows({});
    TfzForm::FormClose();
}

void TfDayForm::RestoreSettings()
{
    // An empty stored length leaves the box as it is.
    const QString length = IniReadString(UxPreferencesPath(), SettingsSection, QStringLiteral("tempo_consulta"), QString());
    RecallProfessional(m_idProfissional);
    if (!length.isEmpty())
        m_tempoConsulta->setText(length);
}

void TfDayForm::SaveSettings()
{
    RememberProfessional(m_idProfissional, m_nomeProfissional);
    IniWriteString(UxPreferencesPath(), SettingsSection, QStringLiteral("tempo_consulta"), m_tempoConsulta->text());
}

void TfDayForm::LoadWorkingHours()
{
    // The leading :: calls the free function of the same name, not this member.
    const WorkingHours hours = ::LoadWorkingHours(*m_module, m_idProfissional->text().toInt());
    for (int day = 0; day < 7; ++day)
        m_dayBoxes[day]->setText(DayFields(hours.days.value(day)).join(QLatin1Char(' ')));
    m_tempoConsulta->setText(QString::number(hours.tempoConsulta));
}

QStringList TfDayForm::FieldsOfDayBox(const QDate& date) const
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 maps Sunday to 0 and leaves the
    // others as they are, matching the Sunday-first order of the boxes.
    const QString text = m_dayBoxes.value(date.dayOfWeek() % 7)->text();
    QStringList fields = text.split(QLatin1Char(' '));
    // The list is padded to four fields and cut to exactly four, so "08:00 12:00" gives 08:00,
    // 12:00, empty, empty, and an empty box gives four empty fields.
    while (fields.size() < 4)
        fields << QString();
    return fields.mid(0, 4);
}

void TfDayForm::BuildDay()
{
    BuildDay(false);
}

bool TfDayForm::BuildDay(bool quiet)
{
    // Without a professional id this returns false without building, without touching the listener
    // and without any message, even when not quiet.
    if (m_idProfissional->text().trimmed().isEmpty())
        return false;
    bool numeric = false;
    // A non-numeric or empty length passes 0 to BuildAgendaDay.
    const int length = m_tempoConsulta->text().trimmed().toInt(&numeric);
    try {
        const QDate date = m_date->date();
        AgendaDay day = BuildAgendaDay(*m_module, m_idProfissional->text().toInt(), date, FieldsOfDayBox(date),
                                       numeric ? length : 0);
        m_model->setRows(day.rows);
        m_problem->setText(day.problem);
        m_problem->setVisible(!day.problem.isEmpty());
        if (!day.rows.isEmpty())
            m_grid->selectRow(0);
        // From now on, what another workstation writes to this day shows here.
        const QString changes = AgendaEventName(m_idProfissional->text().toInt(), date);
        // listen is called only when not listening or when the name changed, as after a new date
        // or professional; rebuilding the same day keeps its subscription.
        if (!m_changes->isListening() || m_changes->eventName() != changes)
            m_changes->listen(changes);
        return true;
    } catch (const std::exception& error) {
        if (quiet) {
            // Heard from another workstation but not readable now (the server went
            // away): nothing to tell the user yet; the window tries again when it is
            // next activated, and says then what the database says.
            m_changes->stop();
        } else {
            ShowException(error);
        }
        return false;
    }
}
