/*
 * Lists the appointments of TfDAC::DSAgenda that ProfessionalYearFilter selects, keyed by
 * A.ID_AGENDA, with a read-only detail page of the current row. RefreshQuery takes its condition
 * from ListFilter. When a professional is given it queries the list, remembers the filter and,
 * once, trims the visible columns. When no professional is given it closes the list.
 * CurrentRecordChanged copies the current row into detail boxes that are found by caption.
 * btnReportClick copies the same row into a ReceiptConsultation and opens TfRptEmitirRecibo with
 * it.
 */
#include "documents/tfemitirrecibo.h"

#include "core/appglobals.h"
#include "core/formats.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/tfdac.h"
#include "documents/professionalyearfilter.h"
#include "documents/tfrptemitirrecibo.h"
#include "forms/columnwidths.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Columns that stay visible on the first listing; chooseColumns gives every other column a width
// of -1.
const QStringList ListedColumns{QStringLiteral("ID_AGENDA"),  QStringLiteral("NO_PACIENTE"),
                                QStringLiteral("HH_INICIAL"), QStringLiteral("CONTEXTO"),
                                QStringLiteral("NO_PROFISSIONAL"), QStringLiteral("NO_CONVENIO")};

} // namespace

TfEmitirRecibo::TfEmitirRecibo(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fEmitirRecibo"), QStringLiteral("Emitir Recibos"), &TfDAC::DSAgenda,
                  QStringLiteral("A.ID_AGENDA"), parent)
{
    HelpContext = 270;
    setCommandTag(Report, 0);
    setCommandTag(Sheet, 0);
    // An ordinary window of the main window, not a one-choice search.
    setWindowFlags(Qt::Widget);

    // Filters: professional, year, patient.
    m_filter = new ProfessionalYearFilter(filterPanel(), DatabaseObject());
    // Filter edits go through refreshSafely, which does nothing while the window is hidden and
    // shows any exception instead of letting it leave the slot.
    connect(m_filter, &ProfessionalYearFilter::changed, this, &TfEmitirRecibo::refreshSafely);

    // Detail page: the chosen appointment, read-only.
    QWidget* detail = detailPage();
    auto* form = new QGridLayout;
    // Each pair holds a caption and whether a wide name box follows the ID box; that name box is
    // stored as caption plus " Nome", for example "ID Paciente Nome", the key CurrentRecordChanged
    // asks for.
    const QList<QPair<QString, bool>> rows{{QStringLiteral("ID Agenda"), false},
                                           {QStringLiteral("Data"), false},
                                           {QStringLiteral("ID Profissional"), true},
                                           {QStringLiteral("ID Paciente"), true},
                                           {QStringLiteral("ID Convênio"), true},
                                           {QStringLiteral("Valor da Consulta"), false}};
    for (int row = 0; row < rows.size(); ++row) {
        form->addWidget(new QLabel(rows.at(row).first, detail), row, 0);
        QLineEdit* box = ReadOnlyBox(detail);
        // The date box is wider because it shows "dd/MM/yyyy hh:mm"; every other ID or value box
        // is 110 wide.
        box->setFixedWidth(rows.at(row).first == u"Data" ? 160 : 110);
        form->addWidget(box, row, 1);
        m_detail << qMakePair(rows.at(row).first, box);
        if (rows.at(row).second) {
            QLineEdit* name = ReadOnlyBox(detail);
            name->setMinimumWidth(300);
            form->addWidget(name, row, 2);
            m_detail << qMakePair(rows.at(row).first + QStringLiteral(" Nome"), name);
        }
    }
    form->setColumnStretch(2, 1);
    // The empty row after the last one takes the spare height, so the boxes stay at the top.
    form->setRowStretch(rows.size(), 1);
    detailLayout()->addLayout(form, 1);

    // A double click shows the appointment instead of choosing it.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    // Every earlier double-click connection from the grid to this window is removed first, so a
    // double click only switches to page 1.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { pages()->setCurrentIndex(1); });
}

TfEmitirRecibo::~TfEmitirRecibo() = default;

QLineEdit* TfEmitirRecibo::edIdProfissional() const { return m_filter->idProfissional(); }
QLineEdit* TfEmitirRecibo::edNoProfissional() const { return m_filter->noProfissional(); }
QSpinBox* TfEmitirRecibo::edAno() const { return m_filter->ano(); }
QLineEdit* TfEmitirRecibo::edIdPaciente() const { return m_filter->idPaciente(); }
QLineEdit* TfEmitirRecibo::edNoPaciente() const { return m_filter->noPaciente(); }

QLineEdit* TfEmitirRecibo::detailBox(const QString& caption) const
{
    // A linear search by exact caption. An unknown caption gives nullptr, and CurrentRecordChanged
    // uses the result without a check, so its captions must match those built in the constructor.
    for (const auto& entry : m_detail)
        if (entry.first == caption)
            return entry.second;
    return nullptr;
}

void TfEmitirRecibo::FormShow()
{
    // The filter's year is set before the base FormShow runs.
    m_filter->ShowCurrentYear();
    TfzPesquisa::FormShow();
}

QString TfEmitirRecibo::ListFilter()
{
    // Remembered values are filled in before the condition is read from them.
    m_filter->FillRemembered();
    return m_filter->Condition(QStringLiteral("A.HH_INICIAL"), true);
}

void TfEmitirRecibo::RefreshQuery()
{
    FilterText = ListFilter();
    // With no condition, the list is closed and CurrentRecordChanged runs with no row, so every
    // detail box is emptied.
    if (FilterText.isEmpty()) {
        // No professional: nothing is listed until one is given.
        if (DataSet)
            DataSet->close();
        CurrentRecordChanged();
        return;
    }
    TfzPesquisa::RefreshQuery();
    // The filter is remembered only after the query returns; if the query throws, this line and
    // the column choice are skipped.
    m_filter->Remember();
    chooseColumns();
}

void TfEmitirRecibo::refreshSafely()
{
    if (!isVisible())
        return;
    try {
        RefreshQuery();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

// The first listing shows the appointment columns; a user's own choice, saved
// with the column widths, stays.
void TfEmitirRecibo::chooseColumns()
{
    // Runs once per window, but only once the model has columns. A refresh that had none leaves
    // the flag unset, so the next refresh tries again.
    if (m_columnsChosen || grid()->dataModel()->columnCount() == 0)
        return;
    m_columnsChosen = true;
    // A non-null saved widths line counts as the user's own choice. The flag is still set, so the
    // columns are never rechosen.
    if (!ReadColumnWidthsLine(ColumnWidthsPath(objectName(), grid()->objectName())).isNull())
        return;
    QList<int> widths = grid()->columnWidths();
    // Widths are kept by grid position, and each position is matched to its field name to decide
    // whether it is listed.
    for (int column = 0; column < widths.size(); ++column)
        if (!ListedColumns.contains(grid()->fieldAt(column)->name))
            widths[column] = -1;
    grid()->setColumnWidths(widths);
}

void TfEmitirRecibo::CurrentRecordChanged()
{
    // A row exists only when the data set is open, not empty and positioned at a row index of zero
    // or more; without one, every box gets an empty text.
    const bool has = DataSet && DataSet->isOpen() && !DataSet->isEmpty() && DataSet->recNo() >= 0;
    auto text = [this, has](const char* field) {
        return has ? DataSet->fieldValue(QString::fromLatin1(field)).toString() : QString();
    };
    const QDateTime start = has ? DataSet->fieldValue(QStringLiteral("HH_INICIAL")).toDateTime() : QDateTime();
    detailBox(QStringLiteral("ID Agenda"))->setText(text("ID_AGENDA"));
    // A null or invalid start time leaves the date box empty.
    detailBox(QStringLiteral("Data"))->setText(start.isValid() ? start.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                                                               : QString());
    detailBox(QStringLiteral("ID Profissional"))->setText(text("ID_PROFISSIONAL"));
    detailBox(QStringLiteral("ID Profissional Nome"))->setText(text("NO_PROFISSIONAL"));
    detailBox(QStringLiteral("ID Paciente"))->setText(text("ID_PACIENTE"));
    detailBox(QStringLiteral("ID Paciente Nome"))->setText(text("NO_PACIENTE"));
    detailBox(QStringLiteral("ID Convênio"))->setText(text("ID_CONVENIO"));
    detailBox(QStringLiteral("ID Convênio Nome"))->setText(text("NO_CONVENIO"));
    detailBox(QStringLiteral("Valor da Consulta"))
        ->setText(has ? ValueText(DataSet->fieldValue(QStringLiteral("VR_CONSULTA")).toDouble()) : QString());
}

void TfEmitirRecibo::btnReportClick()
{
    // When the Report command is disabled or hidden, a direct call to this slot has no effect
    // either.
    if (!command(Report)->isEnabled() || !command(Report)->isVisible())
        return;
    // The receipt needs a current row; without one the user is told and nothing opens.
    if (!DataSet || !DataSet->isOpen() || DataSet->isEmpty() || DataSet->recNo() < 0) {
        ShowMessage(QStringLiteral("Não há consulta na lista para emitir o recibo!"));
        return;
    }
    ReceiptConsultation consultation;
    consultation.idAgenda = DataSet->fieldValue(QStringLiteral("ID_AGENDA")).toString();
    consultation.idProfissional = DataSet->fieldValue(QStringLiteral("ID_PROFISSIONAL")).toString();
    consultation.noProfissional = DataSet->fieldValue(QStringLiteral("NO_PROFISSIONAL")).toString();
    consultation.idPaciente = DataSet->fieldValue(QStringLiteral("ID_PACIENTE")).toString();
    consultation.noPaciente = DataSet->fieldValue(QStringLiteral("NO_PACIENTE")).toString();
    consultation.valor = DataSet->fieldValue(QStringLiteral("VR_CONSULTA")).toDouble();
    TfRptEmitirRecibo::Open(consultation, this);
}
