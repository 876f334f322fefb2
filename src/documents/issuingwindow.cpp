#include "documents/issuingwindow.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/documentfilenames.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "registers/activecontrol.h"
#include "registers/tfpesquisaragenda.h"
#include "registers/tfpesquisarconvenio.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit* IdBox(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(110);
    return edit;
}

// Buttons leave the focus where it is, so that their click runs the exit
// steps of the field being typed in before anything else.
QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

IssuingWindow::IssuingWindow(const Texts& texts, const QStringList& itemFields,
                             const QList<ItemColumn>& visibleColumns, QWidget* parent)
    : TfzFormBar(texts.windowName, parent),
      m_texts(texts),
      m_module(std::make_unique<TfDAC>()),
      m_items(new ItemTableModel(itemFields, visibleColumns, this))
{
    setWindowTitle(texts.caption);
    HelpContext = texts.helpContext;
    closeAction()->setToolTip(QStringLiteral("Sair"));

    // The pages and the action band keep a margin from the window's edges.
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    bodyLayout()->addWidget(content, 1);
    m_pages = new QTabWidget(content);
    auto* composing = new QWidget(m_pages);
    auto* composingLayout = new QVBoxLayout(composing);

    auto* header = new QGroupBox(composing);
    m_headerLayout = new QGridLayout(header);
    m_headerLayout->setColumnStretch(2, 1);
    composingLayout->addWidget(header);
    buildHeader();

    m_itemPanel = new QGroupBox(composing);
    m_itemLayout = new QGridLayout(m_itemPanel);
    m_itemLayout->setColumnStretch(2, 1);
    composingLayout->addWidget(m_itemPanel);
    auto* itemButtons = new QHBoxLayout;
    m_include = Button(texts.includeButton, composing);
    m_clearFields = Button(QStringLiteral("Limpar Dados"), composing);
    m_clearGrid = Button(QStringLiteral("Limpar Grade"), composing);
    itemButtons->addStretch();
    itemButtons->addWidget(m_include);
    itemButtons->addWidget(m_clearFields);
    itemButtons->addWidget(m_clearGrid);
    composingLayout->addLayout(itemButtons);

    m_grid = new QTableView(composing);
    m_grid->setObjectName(QStringLiteral("grdItens"));
    m_grid->setModel(m_items);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < visibleColumns.size(); ++column)
        m_grid->setColumnWidth(column, visibleColumns.at(column).width);
    m_grid->setMinimumHeight(140);
    composingLayout->addWidget(m_grid, 1);
    m_pages->addTab(composing, texts.firstPage);

    m_preview = new QPlainTextEdit(m_pages);
    m_preview->setReadOnly(true);
    m_pages->addTab(m_preview, texts.previewPage);
    contentLayout->addWidget(m_pages, 1);
    contentLayout->addLayout(buildActions());

    connect(m_include, &QPushButton::clicked, this, &IssuingWindow::btnIncluirClick);
    connect(m_clearFields, &QPushButton::clicked, this, &IssuingWindow::btnLimparDadosClick);
    connect(m_clearGrid, &QPushButton::clicked, this, &IssuingWindow::btnLimparGradeClick);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { GridDoubleClick(index.row()); });
    connect(m_pages, &QTabWidget::currentChanged, this, &IssuingWindow::ShowPreviewPage);
    resize(720, 620);
}

IssuingWindow::~IssuingWindow() = default;

void IssuingWindow::buildHeader()
{
    QWidget* panel = m_headerLayout->parentWidget();
    m_idAgenda = IdBox(panel, QStringLiteral("edIdAgenda"));
    m_agendaStart = new QLineEdit(panel);
    m_agendaStart->hide();
    m_data = ReadOnlyBox(panel);
    m_data->setObjectName(QStringLiteral("edData"));
    m_data->setMaximumWidth(110);
    m_idProfissional = IdBox(panel, QStringLiteral("edIdProfissional"));
    m_noProfissional = ReadOnlyBox(panel);
    m_idPaciente = IdBox(panel, QStringLiteral("edIdPaciente"));
    m_noPaciente = ReadOnlyBox(panel);
    m_idConvenio = IdBox(panel, QStringLiteral("edIdConvenio"));
    m_noConvenio = ReadOnlyBox(panel);
    SetHint(m_idProfissional, QStringLiteral("ID Profissional;Obrigatório"));
    SetHint(m_idPaciente, QStringLiteral("ID Paciente;Obrigatório"));
    SetHint(m_idConvenio, QStringLiteral("ID Convênio;Obrigatório"));

    addHeaderRow(QStringLiteral("ID Agenda"), {m_idAgenda, m_data});
    addHeaderRow(QStringLiteral("ID Profissional"), {m_idProfissional, m_noProfissional});
    addHeaderRow(QStringLiteral("ID Paciente"), {m_idPaciente, m_noPaciente});
    addHeaderRow(QStringLiteral("ID Convênio"), {m_idConvenio, m_noConvenio});

    // Looking the appointment up fills the three keys, whose own lookups follow.
    auto* agenda = AttachIdLookup<TfPesquisarAgenda>(
        m_idAgenda, QStringLiteral("HH_INICIAL;ID_PROFISSIONAL;ID_PACIENTE;ID_CONVENIO"),
        {m_agendaStart, m_idProfissional, m_idPaciente, m_idConvenio}, m_module.get());
    AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"), {m_noProfissional},
                                            m_module.get());
    AttachIdLookup<TfPesquisarPaciente>(m_idPaciente, QStringLiteral("NOME;ID_CONVENIO"),
                                        {m_noPaciente, m_idConvenio}, m_module.get());
    AttachIdLookup<TfPesquisarConvenio>(m_idConvenio, QStringLiteral("NOME_CURTO"), {m_noConvenio},
                                        m_module.get());
    connect(agenda, &IdLookup::lookedUp, this, [this](bool found) {
        if (found)
            AgendaLookedUp();
    });
}

QHBoxLayout* IssuingWindow::buildActions()
{
    auto* band = new QHBoxLayout;
    m_generated = new QComboBox(this);
    m_generated->setObjectName(QStringLiteral("cbGeradas"));
    m_generated->setMinimumWidth(90);
    m_viewCurrent = Button(m_texts.currentButton, this);
    m_viewGenerated = Button(m_texts.generatedButton, this);
    m_save = Button(QStringLiteral("Salvar"), this);
    m_leave = Button(QStringLiteral("Sair"), this);
    band->addWidget(new QLabel(m_texts.generatedLabel, this));
    band->addWidget(m_generated);
    band->addStretch();
    band->addWidget(m_viewCurrent);
    band->addWidget(m_viewGenerated);
    band->addWidget(m_save);
    band->addWidget(m_leave);
    connect(m_viewCurrent, &QPushButton::clicked, this, &IssuingWindow::btnVisualizarCorrenteClick);
    connect(m_viewGenerated, &QPushButton::clicked, this, &IssuingWindow::btnVisualizarGeradaClick);
    connect(m_save, &QPushButton::clicked, this, &IssuingWindow::btnSalvarClick);
    connect(m_leave, &QPushButton::clicked, this, &IssuingWindow::btnCloseClick);
    return band;
}

void IssuingWindow::addHeaderRow(const QString& label, const QList<QWidget*>& controls)
{
    QWidget* panel = m_headerLayout->parentWidget();
    m_headerLayout->addWidget(new QLabel(label, panel), m_headerRows, 0);
    for (int i = 0; i < controls.size(); ++i) {
        controls.at(i)->setParent(panel);
        m_headerLayout->addWidget(controls.at(i), m_headerRows, i + 1);
    }
    ++m_headerRows;
}

void IssuingWindow::SetConsultation(const QString& idAgenda, const QString& data, const QString& idProfissional,
                                    const QString& noProfissional, const QString& idPaciente,
                                    const QString& noPaciente, const QString& idConvenio)
{
    m_idAgenda->setText(idAgenda);
    m_data->setText(data.left(10));
    m_idProfissional->setText(idProfissional);
    m_noProfissional->setText(noProfissional);
    m_idPaciente->setText(idPaciente);
    m_noPaciente->setText(noPaciente);
    m_idConvenio->setText(idConvenio);
}

void IssuingWindow::FormShow()
{
    TfzFormBar::FormShow();
    m_pages->setCurrentIndex(0);
    const bool fromAppointment = !m_idAgenda->text().trimmed().isEmpty();
    EnableConsultationFields(!fromAppointment);
    if (fromAppointment) {
        IdLookup::of(m_idAgenda)->Lookup();
    } else {
        RefreshGenerated();
    }
    // A document is never saved without a date: without an appointment it is issued today.
    if (m_data->text().trimmed().isEmpty())
        m_data->setText(TodayText());
    if (!m_idAgenda->isEnabled())
        HeaderFocus()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::AgendaLookedUp()
{
    if (m_idAgenda->text().trimmed().isEmpty()) {
        EnableConsultationFields(true);
        for (QLineEdit* edit : {m_idProfissional, m_noProfissional, m_idPaciente, m_noPaciente, m_idConvenio,
                                m_noConvenio})
            edit->clear();
        return;
    }
    m_data->setText(m_agendaStart->text().left(10));
    EnableConsultationFields(false);
    RefreshGenerated();
    HeaderFocus()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::EnableConsultationFields(bool enabled)
{
    for (QLineEdit* edit : {m_idAgenda, m_idProfissional, m_idPaciente, m_idConvenio})
        edit->setEnabled(enabled);
}

void IssuingWindow::RefreshGenerated()
{
    const QString professional = m_idProfissional->text().trimmed();
    const QString patient = m_idPaciente->text().trimmed();
    const QString appointment = m_idAgenda->text().trimmed();
    QStringList keys;
    if (!professional.isEmpty() && !patient.isEmpty() && !appointment.isEmpty()) {
        const QString key = QStringLiteral("A.") + m_texts.keyColumn;
        const QString sql = m_module->GetSelectText(m_texts.dataSetName) + QStringLiteral("\n where ") + key
                            + QStringLiteral(" is not null ") + QStringLiteral("   and A.ID_PROFISSIONAL = ")
                            + SqlIntegerOrNull(professional) + QStringLiteral("   and A.ID_PACIENTE     = ")
                            + SqlIntegerOrNull(patient) + QStringLiteral("   and A.ID_AGENDA       = ")
                            + SqlIntegerOrNull(appointment) + QStringLiteral(" order by ") + key + u' ';
        std::unique_ptr<FbQuery> query = m_module->GetSelectDataSet(sql, QStringLiteral("Default"));
        while (query->next())
            keys << query->value(m_texts.keyColumn).toString();
    } else {
        // Without an appointment the consultation has no saved list: what this window saved stands for it.
        for (int key : std::as_const(m_savedHere))
            keys << QString::number(key);
    }
    if (!keys.isEmpty() || (professional.isEmpty() && patient.isEmpty() && appointment.isEmpty())) {
        m_generated->clear();
        m_generated->addItems(keys);
        m_generated->setCurrentIndex(int(keys.size()) - 1);
    }
    m_viewGenerated->setEnabled(m_generated->count() > 0);
}

QDate IssuingWindow::WindowDate() const
{
    return QDate::fromString(m_data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QVariant IssuingWindow::KeyValue(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

bool IssuingWindow::ValidateEach(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        if (!ValidateControl(control))
            return false;
    return true;
}

void IssuingWindow::btnIncluirClick()
{
    if (!ClearActiveControl(this))
        return;
    if (!CheckInclude())
        return;
    const QString key = ItemKeyEdit()->text().trimmed();
    if (key.isEmpty()) {
        // An item without its key could never be saved.
        TfzForm::ShowWarning(MustHaveValueMessage(ResolveFieldRule(HintOf(ItemKeyEdit()), 0, QString()).label));
        FocusForTyping(ItemKeyEdit());
        return;
    }
    if (m_items->findRow(m_texts.itemKeyField, key) >= 0) {
        ShowMessage(m_texts.duplicateMessage.arg(key));
        return;
    }
    if (m_data->text().trimmed().isEmpty())
        m_data->setText(TodayText());
    QVariantMap row = HeaderValues();
    const QVariantMap item = ItemFromFields();
    for (auto it = item.cbegin(); it != item.cend(); ++it)
        row.insert(it.key(), it.value());
    m_items->appendRow(row);
    m_grid->selectRow(m_items->rowCount() - 1);
    btnLimparDadosClick();
    ItemKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::btnLimparDadosClick()
{
    ClearItemFields();
}

void IssuingWindow::ClearItemFields()
{
    TfzForm::ClearPanel(m_itemPanel);
}

void IssuingWindow::btnLimparGradeClick()
{
    m_items->clear();
}

void IssuingWindow::GridDoubleClick(int row)
{
    if (row < 0 || row >= m_items->rowCount())
        return;
    ItemToFields(m_items->rowValues(row));
    m_items->removeRow(row);
    ItemKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::ShowPreviewPage(int page)
{
    if (m_pages->widget(page) != m_preview)
        return;
    QStringList lines;
    for (int row = 0; row < m_items->rowCount(); ++row)
        lines << PreviewLines(m_items->rowValues(row)) << QString();
    m_preview->setPlainText(lines.join(u'\n'));
}

void IssuingWindow::SyncHeaderIntoRows()
{
    // The rows print and save the header as the window shows it now, whatever
    // it was when each item was included.
    const QVariantMap header = HeaderValues();
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        m_items->setEveryRow(it.key(), it.value());
}

void IssuingWindow::btnVisualizarCorrenteClick()
{
    if (m_items->rowCount() == 0)
        return;
    SyncHeaderIntoRows();
    // Not saved yet: its file is never named after a saved document.
    PrintDocument(&m_items->table(), QString(), DocumentBaseName(m_texts.basePrefix, QStringLiteral("Corrente")));
}

void IssuingWindow::btnVisualizarGeradaClick()
{
    const QString key = m_generated->currentText().trimmed();
    if (key.isEmpty())
        return;
    PrintDocument(nullptr, key, DocumentBaseName(m_texts.basePrefix, key));
}

void IssuingWindow::btnSalvarClick()
{
    if (!ClearActiveControl(this))
        return;
    if (!CheckSave())
        return;
    if (m_items->rowCount() == 0) {
        TfzForm::ShowWarning(m_texts.emptyGridMessage);
        FocusForTyping(ItemKeyEdit());
        return;
    }
    SyncHeaderIntoRows();
    const int key = SaveIssuedDocument(*m_module, SaveStatements(), DocumentToSave());
    m_lastSaved = key;
    m_savedHere << key;
    RefreshGenerated();
    ClearItemFields();
    m_items->clear();
    AfterSaveFocus()->setFocus(Qt::OtherFocusReason);
}
