#include "documents/tfemitirrecibo.h"

#include "core/appglobals.h"
#include "core/formats.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/tfdac.h"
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

const QStringList ListedColumns{QStringLiteral("ID_AGENDA"),  QStringLiteral("NO_PACIENTE"),
                                QStringLiteral("HH_INICIAL"), QStringLiteral("CONTEXTO"),
                                QStringLiteral("NO_PROFISSIONAL"), QStringLiteral("NO_CONVENIO")};

QString RememberedProfessional()
{
    return IniReadString(UxPreferencesPath(), QStringLiteral("Profissional"), QStringLiteral("id_profissional"),
                         QString());
}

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
    QWidget* filters = filterPanel();
    auto* filterGrid = new QGridLayout(filters);
    m_idProfissional = new QLineEdit(filters);
    m_idProfissional->setObjectName(QStringLiteral("edIdProfissional"));
    SetHint(m_idProfissional, QStringLiteral("ID Profissional;Obrigatório"));
    m_noProfissional = ReadOnlyBox(filters);
    m_ano = new QSpinBox(filters);
    m_ano->setObjectName(QStringLiteral("edAno"));
    m_ano->setRange(2016, 9999);
    m_ano->setKeyboardTracking(false);
    m_idPaciente = new QLineEdit(filters);
    m_idPaciente->setObjectName(QStringLiteral("edIdPaciente"));
    SetHint(m_idPaciente, QStringLiteral("ID Paciente;Opcional"));
    m_noPaciente = ReadOnlyBox(filters);
    for (QLineEdit* id : {m_idProfissional, m_idPaciente})
        id->setFixedWidth(110);
    filterGrid->addWidget(new QLabel(QStringLiteral("ID Profissional"), filters), 0, 0);
    filterGrid->addWidget(m_idProfissional, 0, 1);
    filterGrid->addWidget(m_noProfissional, 0, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Ano"), filters), 0, 3);
    filterGrid->addWidget(m_ano, 0, 4);
    filterGrid->addWidget(new QLabel(QStringLiteral("ID Paciente"), filters), 1, 0);
    filterGrid->addWidget(m_idPaciente, 1, 1);
    filterGrid->addWidget(m_noPaciente, 1, 2);
    filterGrid->setColumnStretch(2, 1);

    IdLookup* professional = AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"),
                                                                     {m_noProfissional}, DatabaseObject());
    IdLookup* patient =
        AttachIdLookup<TfPesquisarPaciente>(m_idPaciente, QStringLiteral("NOME"), {m_noPaciente}, DatabaseObject());
    for (IdLookup* lookup : {professional, patient})
        connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
            if (found)
                refreshSafely();
        });
    connect(m_ano, &QSpinBox::valueChanged, this, &TfEmitirRecibo::refreshSafely);

    // Detail page: the chosen appointment, read-only.
    QWidget* detail = detailPage();
    auto* form = new QGridLayout;
    const QList<QPair<QString, bool>> rows{{QStringLiteral("ID Agenda"), false},
                                           {QStringLiteral("Data"), false},
                                           {QStringLiteral("ID Profissional"), true},
                                           {QStringLiteral("ID Paciente"), true},
                                           {QStringLiteral("ID Convênio"), true},
                                           {QStringLiteral("Valor da Consulta"), false}};
    for (int row = 0; row < rows.size(); ++row) {
        form->addWidget(new QLabel(rows.at(row).first, detail), row, 0);
        QLineEdit* box = ReadOnlyBox(detail);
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
    form->setRowStretch(rows.size(), 1);
    detailLayout()->addLayout(form, 1);

    // A double click shows the appointment instead of choosing it.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { pages()->setCurrentIndex(1); });
}

TfEmitirRecibo::~TfEmitirRecibo() = default;

QLineEdit* TfEmitirRecibo::detailBox(const QString& caption) const
{
    for (const auto& entry : m_detail)
        if (entry.first == caption)
            return entry.second;
    return nullptr;
}

void TfEmitirRecibo::FormShow()
{
    const QSignalBlocker quiet(m_ano);
    m_ano->setValue(QDate::currentDate().year());
    TfzPesquisa::FormShow();
}

QString TfEmitirRecibo::ListFilter()
{
    if (m_idProfissional->text().trimmed().isEmpty()) {
        const QString remembered = RememberedProfessional();
        if (!remembered.isEmpty()) {
            m_idProfissional->setText(remembered);
            if (IdLookup* lookup = IdLookup::of(m_idProfissional); lookup && !lookup->Lookup())
                m_idProfissional->clear();
        }
    }
    const QString professional = m_idProfissional->text().trimmed();
    if (professional.isEmpty() || m_noProfissional->text().isEmpty())
        return QString();
    const int year = m_ano->value();
    QString filter = QStringLiteral(" and A.ID_PROFISSIONAL = ") + SqlIntegerOrNull(professional)
                     + QStringLiteral(" and A.HH_INICIAL >= ") + SqlDate(QDate(year, 1, 1))
                     + QStringLiteral(" and A.HH_INICIAL <= ")
                     + SqlTimestamp(QDateTime(QDate(year, 12, 31), QTime(23, 59, 59)));
    const QString patient = m_idPaciente->text().trimmed();
    if (!patient.isEmpty())
        filter += QStringLiteral(" and A.ID_PACIENTE = ") + SqlIntegerOrNull(patient);
    return filter;
}

void TfEmitirRecibo::RefreshQuery()
{
    FilterText = ListFilter();
    if (FilterText.isEmpty()) {
        // No professional: nothing is listed until one is given.
        if (DataSet)
            DataSet->close();
        CurrentRecordChanged();
        return;
    }
    TfzPesquisa::RefreshQuery();
    IniWriteString(UxPreferencesPath(), QStringLiteral("Profissional"), QStringLiteral("id_profissional"),
                   m_idProfissional->text().trimmed());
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
    if (m_columnsChosen || grid()->dataModel()->columnCount() == 0)
        return;
    m_columnsChosen = true;
    if (!ReadColumnWidthsLine(ColumnWidthsPath(objectName(), grid()->objectName())).isNull())
        return;
    QList<int> widths = grid()->columnWidths();
    for (int column = 0; column < widths.size(); ++column)
        if (!ListedColumns.contains(grid()->fieldAt(column)->name))
            widths[column] = -1;
    grid()->setColumnWidths(widths);
}

void TfEmitirRecibo::CurrentRecordChanged()
{
    const bool has = DataSet && DataSet->isOpen() && !DataSet->isEmpty() && DataSet->recNo() >= 0;
    auto text = [this, has](const char* field) {
        return has ? DataSet->fieldValue(QString::fromLatin1(field)).toString() : QString();
    };
    const QDateTime start = has ? DataSet->fieldValue(QStringLiteral("HH_INICIAL")).toDateTime() : QDateTime();
    detailBox(QStringLiteral("ID Agenda"))->setText(text("ID_AGENDA"));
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
    if (!command(Report)->isEnabled() || !command(Report)->isVisible())
        return;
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
