/*
 * The audit window's filters feed Filter(), which both the on-screen search and the export pass to
 * the audit query code. The search fills a read-only grid model with at most ScreenRows rows, and
 * the status line reports whether the filter holds more. Export loads a separate report under a
 * row cap and writes it into the work folder. The purge deletes rows older than RetentionYears and
 * then repeats the search so the grid matches the table.
 */
#include "app/tfauditoria.h"

#include "app/auditreport.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "data/audittrail.h"
#include "data/tfdac.h"
#include "forms/waitcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit* NumberEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Up to nine digits or empty, so any accepted value still fits in an int; an empty field
    // leaves that filter out.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    edit->setMaximumWidth(90);
    return edit;
}

QDateEdit* DateEdit(const QString& name, const QDate& date, QWidget* parent)
{
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Column 0 is shown as a date with seconds; every other column is shown as its plain text.
QString CellText(const QVariant& value, int column)
{
    if (column == 0)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return value.toString();
}

} // namespace

// The setting is read on every call, so the purge always uses the current value.
int TfAuditoria::RetentionYears()
{
    const int years = IniReadString(UxPreferencesPath(), QStringLiteral("Auditoria"), QStringLiteral("RetencaoAnos"),
                                    QStringLiteral("5"))
                          .toInt();
    // A zero, negative or non-numeric setting falls back to 5: "0" and "abc" both turn into 0
    // through toInt and give 5, and "7" gives 7.
    return years > 0 ? years : 5;
}

TfAuditoria::TfAuditoria(QWidget* parent)
    : TfzForm(QStringLiteral("fAuditoria"), parent), m_dac(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Auditoria"));
    const QDate today = QDate::currentDate();
    // The default period is the last 30 days up to today.
    edDe = DateEdit(QStringLiteral("edDe"), today.addDays(-30), this);
    edAte = DateEdit(QStringLiteral("edAte"), today, this);
    edIdUsuario = NumberEdit(QStringLiteral("edIdUsuario"), this);
    edIdPaciente = NumberEdit(QStringLiteral("edIdPaciente"), this);
    cbAcao = new QComboBox(this);
    cbAcao->setObjectName(QStringLiteral("cbAcao"));
    // Item 0 stands for no action filter; Filter() turns that index into an empty string.
    cbAcao->addItem(QStringLiteral("(todas)"));
    cbAcao->addItems(Audit::Actions());
    btnPesquisar = Button(QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"), this);
    btnExportarPDF = Button(QStringLiteral("Exportar PDF"), QStringLiteral("btnExportarPDF"), this);
    btnExportarXLSX = Button(QStringLiteral("Exportar XLSX"), QStringLiteral("btnExportarXLSX"), this);
    btnExpurgar = Button(QStringLiteral("Expurgar antigos"), QStringLiteral("btnExpurgar"), this);
    // The tooltip is filled once, from the value read when the window is built.
    btnExpurgar->setToolTip(QStringLiteral("Exclui os registros com mais de %1 anos").arg(RetentionYears()));
    btnPesquisar->setDefault(true);

    auto* filters = new QHBoxLayout;
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    filters->addWidget(label(QStringLiteral("De")));
    filters->addWidget(edDe);
    filters->addWidget(label(QStringLiteral("Até")));
    filters->addWidget(edAte);
    filters->addWidget(label(QStringLiteral("ID Usuário")));
    filters->addWidget(edIdUsuario);
    filters->addWidget(label(QStringLiteral("ID Paciente")));
    filters->addWidget(edIdPaciente);
    filters->addWidget(label(QStringLiteral("Ação")));
    filters->addWidget(cbAcao, 1);
    filters->addWidget(btnPesquisar);

    // The model's column count follows the titles list, so the headers and the cells appended by
    // the search line up.
    m_model = new QStandardItemModel(0, AuditColumnTitles().size(), this);
    m_model->setHorizontalHeaderLabels(AuditColumnTitles());
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(m_model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);

    lblSituacao = new QLabel(this);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSituacao, 1);
    buttons->addWidget(btnExportarPDF);
    buttons->addWidget(btnExportarXLSX);
    buttons->addWidget(btnExpurgar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(1100, 560);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfAuditoria::btnPesquisarClick);
    connect(btnExportarPDF, &QPushButton::clicked, this, [this] { btnExportarClick(QStringLiteral("pdf")); });
    connect(btnExportarXLSX, &QPushButton::clicked, this, [this] { btnExportarClick(QStringLiteral("xls")); });
    connect(btnExpurgar, &QPushButton::clicked, this, &TfAuditoria::btnExpurgarClick);
}

TfAuditoria::~TfAuditoria() = default;

void TfAuditoria::FormShow()
{
    TfzForm::FormShow();
    btnPesquisarClick();
}

AuditFilter TfAuditoria::Filter() const
{
    // Period, user ID text, patient ID text and action, in this order; with "(todas)" selected the
    // action is empty.
    return {edDe->date(), edAte->date(), edIdUsuario->text(), edIdPaciente->text(),
            cbAcao->currentIndex() > 0 ? cbAcao->currentText() : QString()};
}

void TfAuditoria::btnPesquisarClick()
{
    // An inverted period is refused before any query runs, and focus goes back to the start date.
    if (edDe->date() > edAte->date()) {
        ShowWarning(QStringLiteral("A data inicial é posterior à data final."));
        edDe->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_model->removeRows(0, m_model->rowCount());
    // Ending the default transaction lets the next query see rows that other workstations wrote
    // meanwhile.
    m_dac->CommitDefaultTransaction();   // rows other workstations wrote meanwhile
    auto query = m_dac->InstanciaQuery(QStringLiteral("Default"), true);
    // One row more than the screen shows is requested, so its presence alone reveals that more
    // exist. With ScreenRows 500, a 501st row sets more and stops the loop with 500 rows in the
    // grid.
    query->prepare(AuditSelect(Filter(), ScreenRows + 1));
    query->open();
    int rows = 0;
    bool more = false;
    while (query->next()) {
        if (rows == ScreenRows) {
            more = true;
            break;
        }
        QList<QStandardItem*> items;
        for (int column = 0; column < AuditColumns().size(); ++column)
            items << new QStandardItem(CellText(query->value(column), column));
        m_model->appendRow(items);
        ++rows;
    }
    grid->resizeColumnsToContents();
    // The status line tells an empty result, a cut-off result, or the exact count.
    if (rows == 0)
        lblSituacao->setText(QStringLiteral("Nenhum registro no filtro."));
    else if (more)
        lblSituacao->setText(QStringLiteral("Mostrando os %1 registros mais recentes; restrinja o filtro para ver os "
                                            "anteriores.")
                                 .arg(ScreenRows));
    else
        lblSituacao->setText(QStringLiteral("%1 registro(s).").arg(rows));
}

void TfAuditoria::btnExportarClick(const QString& format)
{
    AuditReport report;
    const AuditFilter filter = Filter();
    const QString title = QStringLiteral("Auditoria - Período: %1 a %2")
                              .arg(filter.from.toString(QStringLiteral("dd/MM/yyyy")),
                                   filter.to.toString(QStringLiteral("dd/MM/yyyy")));
    // The wait cursor lives only inside this lambda, so it is gone before any message below
    // appears.
    const bool loaded = [&] {
        WaitCursor waiting;
        return report.Load(*m_dac, filter, title);
    }();
    // Load returns false when the filter spans more than AuditReport::MaximumRows; nothing is
    // exported then.
    if (!loaded) {
        ShowWarning(QStringLiteral("O filtro abrange mais de %1 registros. Restrinja o período, o usuário, o "
                                   "paciente ou a ação.")
                        .arg(AuditReport::MaximumRows));
        return;
    }
    if (report.rowCount() == 0) {
        ShowMessage(QStringLiteral("Nenhum registro para exportar."));
        return;
    }
    const QString written = report.Export(format, true, WorkFolder + QStringLiteral("Auditoria"));
    // An empty path means nothing was written, and the status line keeps its text.
    if (!written.isEmpty())
        lblSituacao->setText(QStringLiteral("Exportado: %1").arg(written));
}

void TfAuditoria::btnExpurgarClick()
{
    const int years = RetentionYears();
    // The cutoff is today's date moved back by the retention years; only rows before it are
    // deleted, and only after the user says yes.
    const QDate before = QDate::currentDate().addYears(-years);
    if (!AskYesNo(QStringLiteral("Excluir definitivamente os registros de auditoria anteriores a %1 (mais de %2 anos)?")
                      .arg(before.toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(years)))
        return;
    const int removed = Audit::Purge(*m_dac, before);
    ShowMessage(QStringLiteral("%1 registro(s) de auditoria excluído(s).").arg(removed));
    // Searching again removes the purged rows from the grid and updates the count.
    btnPesquisarClick();
}
