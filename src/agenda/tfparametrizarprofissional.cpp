/*
 * Builds and runs the editor of one professional's schedule parameters: seven weekday rows, each
 * with a check box, four time boxes and its buttons, plus the consultation length and the fee. The
 * constructor assembles the three group boxes and the command buttons. FormShow then loads the
 * stored row keyed by the text of the ID box, so that box has to be filled before the window is
 * shown or nothing loads. btnSalvarClick rewrites and checks the hour boxes, reads the fee, turns
 * each row into a day string and writes everything in one unit of work. m_days holds every row's
 * widgets and is shared by the builder, the loader, the row buttons and the save.
 */
#include "agenda/tfparametrizarprofissional.h"

#include "agenda/dayslots.h"
#include "agenda/feebox.h"
#include "agenda/workinghoursrules.h"
#include "core/formats.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "forms/timeedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Handler = void (TfParametrizarProfissional::*)();

// The "Repetir dia anterior" handler of each row (none on Sunday's) and its "Limpar" handler.
const std::array<Handler, 7> RepeatHandlers{nullptr,
                                            &TfParametrizarProfissional::btnRepetirDomingoClick,
                                            &TfParametrizarProfissional::btnRepetirSegundaClick,
                                            &TfParametrizarProfissional::btnRepetirTercaClick,
                                            &TfParametrizarProfissional::btnRepetirQuartaClick,
                                            &TfParametrizarProfissional::btnRepetirQuintaClick,
                                            &TfParametrizarProfissional::btnRepetirSextaClick};
// Both tables are indexed by the row's day, 0 = Sunday. A RepeatHandlers entry copies from the day
// before, so index 1 (btnRepetirDomingoClick) fills Monday. The null at index 0 is what leaves
// Sunday's row without the button.
const std::array<Handler, 7> ClearHandlers{&TfParametrizarProfissional::btnLimparDomingoClick,
                                           &TfParametrizarProfissional::btnLimparSegundaClick,
                                           &TfParametrizarProfissional::btnLimparTercaClick,
                                           &TfParametrizarProfissional::btnLimparQuartaClick,
                                           &TfParametrizarProfissional::btnLimparQuintaClick,
                                           &TfParametrizarProfissional::btnLimparSextaClick,
                                           &TfParametrizarProfissional::btnLimparSabadoClick};

// Object names without accents: "Terca", "Sabado".
QString PlainDayName(int day)
{
    // Day 0 is passed to WeekdayName as 1, matching the "0 = Sunday" numbering. Only ç and á are
    // replaced, and any other accented letter is kept. The result is used only in object names
    // such as "chk…" and "btnLimpar…".
    return WeekdayName(day + 1).replace(QChar(u'ç'), QLatin1Char('c')).replace(QChar(u'á'), QLatin1Char('a'));
}

// Every button starts without auto-default. The constructor turns it back on only for Salvar and
// Sair.
QPushButton* CommandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);   // Enter belongs to the boxes, never to a row's button
    return button;
}

// The ID and name are filled by the caller, not typed. LoadParameters reads the ID back from this
// box.
QLineEdit* ReadOnlyBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
    return box;
}

} // namespace

TfParametrizarProfissional::TfParametrizarProfissional(QWidget* parent)
    : TfzFormBar(QStringLiteral("fParametrizarProfissional"), parent), m_dac(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Parametrizar Profissional"));
    HelpContext = 161;
    MainFormCenter = true;
    // With SetFixedSize the window takes its layout's size hint and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    bodyLayout()->addWidget(BuildIdentification());
    bodyLayout()->addWidget(BuildDays());
    bodyLayout()->addWidget(BuildMiscellaneous());

    btnSalvar = CommandButton(QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), this);
    btnSair = CommandButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    btnSalvar->setAutoDefault(true);   // Enter on a focused command runs it
    btnSair->setAutoDefault(true);
    // Saving leaves the focus where it is: the box being typed in is rewritten and checked by the save itself.
    btnSalvar->setFocusPolicy(Qt::TabFocus);
    connect(btnSalvar, &QPushButton::clicked, this, &TfParametrizarProfissional::btnSalvarClick);
    // Sair only closes the window, so anything not yet saved is dropped.
    connect(btnSair, &QPushButton::clicked, this, &TfParametrizarProfissional::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnSair);
    bodyLayout()->addLayout(buttons);
    bodyLayout()->setContentsMargins(8, 8, 8, 8);
    bodyLayout()->setSpacing(6);
}

TfParametrizarProfissional::~TfParametrizarProfissional() = default;

QGroupBox* TfParametrizarProfissional::BuildIdentification()
{
    auto* group = new QGroupBox(QStringLiteral(" Identificação "), this);
    edIdProfissional = ReadOnlyBox(QStringLiteral("edIdProfissional"), group);
    edIdProfissional->setFixedWidth(80);
    edNome = ReadOnlyBox(QStringLiteral("edNome"), group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("ID Profissional"), group), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Nome"), group), 0, 1);
    grid->addWidget(edIdProfissional, 1, 0);
    grid->addWidget(edNome, 1, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

// Row 0 holds the headings, so day d sits in grid row d + 1. Column 0 holds the check box, columns
// 1–4 the time boxes, 5 the repeat button and 6 "Limpar".
QGroupBox* TfParametrizarProfissional::BuildDays()
{
    auto* group = new QGroupBox(QStringLiteral(" Dias de atendimento "), this);
    auto* grid = new QGridLayout(group);
    const QStringList headings{QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Entrada"),
                               QStringLiteral("Saída")};
    for (int field = 0; field < 4; ++field)
        grid->addWidget(new QLabel(headings.at(field), group), 0, field + 1, Qt::AlignCenter);

    for (int day = 0; day < 7; ++day) {
        DayControls& row = m_days[day];
        const QString name = WeekdayName(day + 1);
        const QString plain = PlainDayName(day);
        row.attends = new QCheckBox(name, group);
        row.attends->setObjectName(QStringLiteral("chk") + plain);
        grid->addWidget(row.attends, day + 1, 0);
        for (int field = 0; field < 4; ++field) {
            auto* box = new TimeEdit(group);
            // Each box is named after the plain day name followed by its field number, 1 to 4.
            box->setObjectName(QStringLiteral("ed%1%2").arg(plain).arg(field + 1));
            box->setFixedWidth(60);
            box->setAlignment(Qt::AlignCenter);
            SetHint(box, name);
            box->setToolTip(name);
            row.hours[field] = box;
            grid->addWidget(box, day + 1, field + 1);
        }
        // Sunday's null entry skips the button. The button is named after the day it copies from
        // (PlainDayName(day - 1)), as its handler is, so Monday's row gets the "btnRepetir" name
        // of day 0.
        if (const Handler repeat = RepeatHandlers[day]) {
            row.repeat = CommandButton(QStringLiteral("Repetir dia anterior"),
                                       QStringLiteral("btnRepetir") + PlainDayName(day - 1), group);
            connect(row.repeat, &QPushButton::clicked, this, repeat);
            grid->addWidget(row.repeat, day + 1, 5);
        }
        row.clear = CommandButton(QStringLiteral("Limpar"), QStringLiteral("btnLimpar") + plain, group);
        connect(row.clear, &QPushButton::clicked, this, ClearHandlers[day]);
        grid->addWidget(row.clear, day + 1, 6);
    }
    return group;
}

QGroupBox* TfParametrizarProfissional::BuildMiscellaneous()
{
    auto* group = new QGroupBox(QStringLiteral(" Diversos "), this);
    cbTempoConsulta = new QComboBox(group);
    cbTempoConsulta->setObjectName(QStringLiteral("cbTempoConsulta"));
    cbTempoConsulta->addItems(ConsultationLengthItems());
    // On a non-editable combo box this only selects an item whose text matches exactly. Otherwise
    // the first item stays current.
    cbTempoConsulta->setCurrentText(QStringLiteral("15 minutos"));

    edVrConsulta = new QLineEdit(group);
    edVrConsulta->setObjectName(QStringLiteral("edVrConsulta"));
    // The callback writes a fee value back into the box in the ValueText format.
    PrepareFeeBox(edVrConsulta, [this](double fee) { ShowFee(fee); });
    // The box starts with the formatted zero rather than empty, the same text a missing row
    // produces.
    ShowFee(0);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Tempo da Consulta"), group), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Valor da Consulta"), group), 0, 1);
    grid->addWidget(cbTempoConsulta, 1, 0);
    grid->addWidget(edVrConsulta, 1, 1);
    grid->setColumnStretch(2, 1);
    return group;
}

void TfParametrizarProfissional::ShowFee(double value) { edVrConsulta->setText(ValueText(value)); }

void TfParametrizarProfissional::FormShow()
{
    TfzFormBar::FormShow();
    try {
        LoadParameters();
    } catch (const std::exception& error) {
        // Whatever LoadParameters had already set before the failure stays on screen.
        ShowException(error);   // the window stays open with what it could show
    }
}

void TfParametrizarProfissional::LoadParameters()
{
    // With an empty ID nothing is read, and every box keeps its defaults.
    const QString id = edIdProfissional->text().trimmed();
    if (id.isEmpty())
        return;

    // Seven empty strings, so when no row is found every day ends unchecked and DayFields receives
    // empty text.
    QStringList dayStrings(7);
    int minutes = 0;
    double fee = 0;
    auto query = m_dac->GetSelectDataSet(ParametroSelectSql(id), QStringLiteral("Default"));
    if (query->next()) {
        // The ID box is overwritten with the stored value of the found row.
        edIdProfissional->setText(query->value(QStringLiteral("ID_PROFISSIONAL")).toString());
        for (int day = 0; day < 7; ++day)
            dayStrings[day] = query->value(ParametroDayColumns().at(day)).toString();
        minutes = query->value(QStringLiteral("TEMPO_CONSULTA")).toInt();
        fee = query->value(QStringLiteral("VR_CONSULTA")).toDouble();
    }
    query->close();

    for (int day = 0; day < 7; ++day) {
        // A day counts as attended exactly when its stored string is non-empty.
        m_days[day].attends->setChecked(!dayStrings.at(day).isEmpty());
        const QStringList fields = DayFields(dayStrings.at(day));
        // Four entries are read from DayFields for every day, including days with empty strings.
        for (int field = 0; field < 4; ++field)
            m_days[day].hours[field]->setText(fields.at(field));
    }
    // minutes stays 0 when no row was found. An empty item leaves the combo box at its current
    // choice.
    const QString item = ConsultationLengthItem(minutes);
    if (!item.isEmpty())
        cbTempoConsulta->setCurrentText(item);
    ShowFee(fee);
}

void TfParametrizarProfissional::RepeatPreviousDay(int day)
{
    // Only days 1–6 have a previous row. The check box is not copied, only the four texts.
    if (day < 1 || day > 6)
        return;
    for (int field = 0; field < 4; ++field)
        m_days[day].hours[field]->setText(m_days[day - 1].hours[field]->text());
}

void TfParametrizarProfissional::ClearDay(int day)
{
    // Only the time boxes are emptied. The row's check box keeps its state.
    for (TimeEdit* box : m_days.at(day).hours)
        box->clear();
}

bool TfParametrizarProfissional::NormalizeHourBoxes()
{
    // Every box is rewritten, unattended days included, before any check runs.
    for (DayControls& row : m_days)
        for (TimeEdit* box : row.hours)
            box->setText(NormalizedHourField(box->text()));

    for (int day = 0; day < 7; ++day) {
        if (!m_days[day].attends->isChecked())
            continue;   // an unattended day stores nothing of its boxes
        for (TimeEdit* box : m_days[day].hours) {
            if (IsStorableHourField(box->text()))
                continue;
            // The boxes are checked from Sunday to Saturday and left to right, so the focus lands
            // on the first offending box in that order.
            FocusForTyping(box);
            ShowWarning(InvalidHourFieldMessage(WeekdayName(day + 1), box->text()));
            return false;
        }
    }
    return true;
}

void TfParametrizarProfissional::btnSalvarClick()
{
    // After a failed check nothing is read or written, and the rewritten texts stay in the boxes.
    if (!NormalizeHourBoxes())
        return;

    double amount = 0;
    if (!ReadFeeBox(edVrConsulta, &amount))
        return;
    // The amount is turned into the literal for the SQL, with two decimals.
    const QString fee = SqlNumber(amount, 2);

    QStringList dayStrings;
    for (const DayControls& row : m_days) {
        QStringList fields;
        for (const TimeEdit* box : row.hours)
            fields << box->text();
        // Unattended rows also pass their fields. DayString receives the check box state alongside
        // them.
        dayStrings << DayString(row.attends->isChecked(), fields);
    }
    const QString sql = ParametroSaveSql(edIdProfissional->text().trimmed(), dayStrings,
                                         ConsultationLengthOf(cbTempoConsulta->currentText()), fee);
    try {
        // The commit is reached only when the command did not throw. The error path below never
        // commits.
        UnitOfWork work(*m_dac);
        m_dac->ComandoExecute(sql, QStringLiteral("Update"));
        work.commit();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Erro ao salvar parâmetros!"));
        ShowException(error);
        return;
    }
    // The box is refilled from the same text that went into the SQL, not from amount, so it shows
    // the value as written.
    ShowFee(fee.toDouble());
    ShowMessage(QStringLiteral("Operação concluída!"));
}
