#include "documents/documentlistregister.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/sqlliterals.h"
#include "documents/consultationdocumentwindow.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

namespace {

const QString ProfessionalSection = QStringLiteral("Profissional");
const QString ProfessionalKey = QStringLiteral("id_profissional");

} // namespace

DocumentListRegister::DocumentListRegister(const QString& windowName, const QString& caption, int helpContext,
                                           ::DataSet TfDAC::*query, const QString& table, const QString& keyColumn,
                                           QWidget* parent)
    : CatalogueRegister(windowName, caption, helpContext, query, table, keyColumn, parent), m_keyColumn(keyColumn)
{
    // A saved document is never edited: it is deleted and issued again.
    for (Command command : {Alterar, Salvar, Cancelar, RepeatInsert})
        setCommandTag(command, -9);
    buildFilter();
    resize(900, 540);
}

void DocumentListRegister::buildFilter()
{
    QWidget* panel = filterPanel();
    auto* layout = new QGridLayout(panel);
    m_professional = new QLineEdit(panel);
    m_professional->setObjectName(QStringLiteral("edFiltroProfissional"));
    m_professional->setMaximumWidth(110);
    m_professionalName = ReadOnlyBox(panel);
    m_year = new QSpinBox(panel);
    m_year->setObjectName(QStringLiteral("edAno"));
    m_year->setRange(2016, 9999);
    m_year->setValue(QDate::currentDate().year());
    m_patient = new QLineEdit(panel);
    m_patient->setObjectName(QStringLiteral("edFiltroPaciente"));
    m_patient->setMaximumWidth(110);
    m_patientName = ReadOnlyBox(panel);
    layout->addWidget(new QLabel(QStringLiteral("ID Profissional"), panel), 0, 0);
    layout->addWidget(m_professional, 0, 1);
    layout->addWidget(m_professionalName, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Ano"), panel), 0, 3);
    layout->addWidget(m_year, 0, 4);
    layout->addWidget(new QLabel(QStringLiteral("ID Paciente"), panel), 1, 0);
    layout->addWidget(m_patient, 1, 1);
    layout->addWidget(m_patientName, 1, 2);
    layout->setColumnStretch(2, 1);

    auto* professional = AttachIdLookup<TfPesquisarProfissional>(m_professional, QStringLiteral("NOME"),
                                                                  {m_professionalName}, &module());
    auto* patient =
        AttachIdLookup<TfPesquisarPaciente>(m_patient, QStringLiteral("NOME"), {m_patientName}, &module());
    for (IdLookup* lookup : {professional, patient})
        connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
            if (found)
                RefreshList();
        });
    connect(m_year, &QSpinBox::valueChanged, this, [this] { RefreshList(); });
}

QLineEdit* DocumentListRegister::addShownField(const QString& label, const QString& fieldName)
{
    QLineEdit* edit = addLineEdit(label, fieldName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void DocumentListRegister::addShownKey(const QString& label, const QString& keyField, const QString& nameField)
{
    auto* key = new QLineEdit;
    auto* name = new QLineEdit;
    bindOnPage(keyField, key);
    bindOnPage(nameField, name);
    for (QLineEdit* edit : {key, name}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    key->setMaximumWidth(110);
    auto* row = new QHBoxLayout;
    row->addWidget(key);
    row->addWidget(name, 1);
    addRow(label, row);
}

void DocumentListRegister::FormShow()
{
    CatalogueRegister::FormShow();
    m_year->blockSignals(true);
    m_year->setValue(QDate::currentDate().year());
    m_year->blockSignals(false);
}

void DocumentListRegister::FormActivate()
{
    const bool refresh = !NoActivate;
    TfzRegistro::FormActivate();
    NoActivate = false;
    if (refresh && !editing())
        RefreshList();
}

void DocumentListRegister::RefreshList()
{
    if (m_refreshing || !DataSet)
        return;
    m_refreshing = true;
    if (m_professional->text().trimmed().isEmpty()) {
        m_professional->setText(IniReadString(UxPreferencesPath(), ProfessionalSection, ProfessionalKey, QString()));
        if (!m_professional->text().trimmed().isEmpty() && !IdLookup::of(m_professional)->Lookup())
            m_professional->clear();
    }
    const QString professional = m_professional->text().trimmed();
    if (!professional.isEmpty()) {
        const int year = m_year->value();
        QueryText = DatabaseObject->GetSelectText(DataSet->name()) + QStringLiteral("\r\n where A.") + m_keyColumn
                    + QStringLiteral(" is not null ");
        OrderText = QStringLiteral(" order by A.") + m_keyColumn + u' ';
        FilterText = QStringLiteral(" and A.ID_PROFISSIONAL = ") + SqlIntegerOrNull(professional)
                     + QStringLiteral(" and A.DATA >= ") + SqlDate(QDate(year, 1, 1))
                     + QStringLiteral(" and A.DATA <= ") + SqlDate(QDate(year, 12, 31));
        if (!m_patient->text().trimmed().isEmpty())
            FilterText += QStringLiteral(" and A.ID_PACIENTE = ") + SqlIntegerOrNull(m_patient->text().trimmed());
        ClearSearch();
        IniWriteString(UxPreferencesPath(), ProfessionalSection, ProfessionalKey, professional);
    }
    m_refreshing = false;
}

void DocumentListRegister::btnIncluirClick()
{
    if (!runnable(Incluir))
        return;
    int saved = 0;
    {
        std::unique_ptr<ConsultationDocumentWindow> window(NewIssuingWindow());
        window->exec();
        saved = window->LastSavedKey();
    }
    RefreshList();
    if (saved > 0 && DataSet && DataSet->isOpen()) {
        DataSet->locate({m_keyColumn}, {QString::number(saved)});
        grid()->showCurrentRecord();
        CurrentRecordChanged();
    }
}

void DocumentListRegister::btnReportClick()
{
    if (!runnable(Report) || !DataSet || DataSet->isEmpty())
        return;
    const QString key = DataSet->fieldValue(m_keyColumn).toString();
    if (!key.isEmpty())
        PrintSaved(key);
}
