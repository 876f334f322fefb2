/*
 * Lets the user produce an appointment listing filtered by an optional key and a date period. The
 * form shows a key field, a read-only name box filled by an attached lookup, and two masked date
 * fields. Showing the form resets the period to 1 January of the current year through the last day
 * of the current month. Preview and print both go through Produce, which checks the key and the
 * dates, fills a blank date with its default and passes the values to Listing.
 */
#include "documents/tfrptagendalisting.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "data/tfdac.h"
#include "documents/tfreports.h"
#include "forms/fieldbinder.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "forms/tfzregistro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// For any day in March, this gives 1 January of that year.
QDate DefaultPeriodStart(const QDate& today) { return QDate(today.year(), 1, 1); }

// daysInMonth follows leap years, so February of a leap year ends on the 29th.
QDate DefaultPeriodEnd(const QDate& today) { return QDate(today.year(), today.month(), today.daysInMonth()); }

namespace {

QLineEdit* DateField(QWidget* parent, const QString& name, const QString& hint)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    ApplyEditMask(field, QStringLiteral("DATA"));
    SetHint(field, hint);
    field->setFixedWidth(100);
    return field;
}

} // namespace

TfRptAgendaListing::TfRptAgendaListing(const QString& windowName, const QString& caption, const QString& keyLabel,
                                       QWidget* parent)
    : TfzRptForm(windowName, parent), m_module(std::make_unique<TfDAC>()), m_keyLabel(keyLabel)
{
    setWindowTitle(caption);
    // A tab of the main window: placed by the "Window Position" preference like the others.
    MainFormCenter = false;

    QWidget* panel = centralPanel();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 8, 0, 8);
    m_id = new QLineEdit(panel);
    m_id->setObjectName(QStringLiteral("edId"));
    m_id->setFixedWidth(110);
    SetHint(m_id, keyLabel + QStringLiteral(";Opcional"));
    m_nome = ReadOnlyBox(panel);
    m_nome->setObjectName(QStringLiteral("edNome"));
    m_nome->setMinimumWidth(320);
    grid->addWidget(new QLabel(keyLabel, panel), 0, 0, 1, 2);
    grid->addWidget(m_id, 1, 0, 1, 2);
    grid->addWidget(m_nome, 2, 0, 1, 3);

    m_dtInicial = DateField(panel, QStringLiteral("edDtInicial"), QStringLiteral("Data Inicial;Opcional"));
    m_dtFinal = DateField(panel, QStringLiteral("edDtFinal"), QStringLiteral("Data Final;Opcional"));
    grid->addWidget(new QLabel(QStringLiteral("Período"), panel), 3, 0, 1, 2);
    grid->addWidget(m_dtInicial, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("a"), panel), 4, 1, Qt::AlignCenter);
    grid->addWidget(m_dtFinal, 4, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    FitToContents();
}

TfRptAgendaListing::~TfRptAgendaListing() = default;

void TfRptAgendaListing::setLookup(IdLookup* lookup)
{
    m_lookup = lookup;
    // Remembers a key the lookup rejected, so Produce does not run the lookup, and its message,
    // again for the same key. A found key clears it.
    connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
        m_refusedKey = found ? QString() : m_id->text().trimmed();
    });
}

void TfRptAgendaListing::FormShow()
{
    TfzRptForm::FormShow();
    // The period is reset on every show, so earlier edits do not carry over.
    m_dtInicial->setText(DateText(DefaultPeriodStart(QDate::currentDate())));
    m_dtFinal->setText(DateText(DefaultPeriodEnd(QDate::currentDate())));
    m_id->setFocus(Qt::OtherFocusReason);
}

void TfRptAgendaListing::btnVisualizarClick()
{
    TfzRptForm::btnVisualizarClick();
    // Zero copies for preview; printing passes the copy count chosen on the form.
    Produce(0);
}

void TfRptAgendaListing::btnImprimirClick()
{
    TfzRptForm::btnImprimirClick();
    Produce(copias());
}

void TfRptAgendaListing::Produce(int copies)
{
    try {
        // An unknown key is no listing of everyone: the lookup says so once.
        const QString key = m_id->text().trimmed();
        // A key with an empty name means the lookup has not run yet or did not find the key.
        if (!key.isEmpty() && m_nome->text().isEmpty()) {
            if (key != m_refusedKey && m_lookup)
                m_lookup->Lookup();
            // Still no name after the lookup: stop, so an unknown key never yields a listing of
            // everyone.
            if (m_nome->text().isEmpty())
                return;
        }
        if (!ValidateDateField(m_dtInicial, QStringLiteral("Data Inicial"))
            || !ValidateDateField(m_dtFinal, QStringLiteral("Data Final")))
            return;
        // A blank date is valid, but it is filled with its default so the listing and the message
        // always show both dates.
        if (EditText(m_dtInicial).trimmed().isEmpty())
            m_dtInicial->setText(DateText(DefaultPeriodStart(QDate::currentDate())));
        if (EditText(m_dtFinal).trimmed().isEmpty())
            m_dtFinal->setText(DateText(DefaultPeriodEnd(QDate::currentDate())));
        const QString result = Listing(key, m_dtInicial->text(), m_dtFinal->text(), copies);
        if (result == TfReports::Vazio)
            ShowInformation(QStringLiteral("Não há agendamentos no período de %1 a %2!")
                                .arg(m_dtInicial->text(), m_dtFinal->text()));
    } catch (const std::exception& error) {
        // Database and report errors are shown here and the form stays open.
        ShowException(error);
    }
}
