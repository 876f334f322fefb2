/*
 * The dialog reads the current backup hand-off values when it is built, shows fixed explanatory
 * text, and on Executar writes the hand-off file for the chosen operation, then starts the
 * external tool through StartTool. The tool is started detached, so the dialog neither waits for
 * it nor learns its result. StartTool returns a replaceable static function so the launch can be
 * swapped without touching the dialog.
 */
#include "app/tfbackuprestore.h"

#include "app/automaticbackup.h"
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/productinfo.h"
#include "core/tooluser.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A reference to a function-local static: assigning through it changes how every later Executar
// starts the tool, for the rest of the run.
std::function<bool(const QString&, const QString&)>& TfBackupRestore::StartTool()
{
    static std::function<bool(const QString&, const QString&)> start = [](const QString& program,
                                                                           const QString& folder) {
        // Nothing the tool could be asked on its input has an answer here.
        QProcess process;
        process.setProgram(program);
        // The tool runs with the environment WithToolUser builds from the system one, not the bare
        // system environment.
        process.setProcessEnvironment(WithToolUser(QProcessEnvironment::systemEnvironment()));
        process.setWorkingDirectory(folder);
        // Its input comes from the null device, so anything the tool asks on standard input reads
        // end of file instead of waiting.
        process.setStandardInputFile(QProcess::nullDevice());
        // True only when the process started; the tool's own outcome is never seen here.
        return process.startDetached();
    };
    return start;
}

QStringList TfBackupRestore::Lines()
{
    // Empty strings become blank lines when the constructor joins the list with newlines; the
    // product name is inserted into the desktop icon's name.
    return {QStringLiteral("O botão [Executar] irá carregar a ferramenta \"Firebird BackupRestore\"."),
            QString(),
            QStringLiteral("A ferramenta também poderá ser executada de forma independente pelo ícone"),
            QStringLiteral("\"") + ProductInfo.ProductName + QStringLiteral(" BackupRestore\"")
                + QStringLiteral(" disponibilizado na área de trabalho"),
            QString(),
            QStringLiteral("Importante!"),
            QStringLiteral("Tecle F1 para receber mais informações.")};
}

TfBackupRestore::TfBackupRestore(QWidget* parent) : TfzForm(QStringLiteral("fBackupRestore"), parent)
{
    setWindowTitle(QStringLiteral("Backup/Restore"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    HelpContext = 310;

    auto* layout = new QVBoxLayout(this);
    mmTexto = new QPlainTextEdit(this);
    mmTexto->setObjectName(QStringLiteral("mmTexto"));
    mmTexto->setReadOnly(true);
    mmTexto->setMinimumHeight(140);
    layout->addWidget(mmTexto);

    auto* operation = new QGroupBox(QStringLiteral(" Operação a ser executada "), this);
    auto* operationLayout = new QHBoxLayout(operation);
    rbBackup = new QRadioButton(QStringLiteral("Backup"), operation);
    rbBackup->setObjectName(QStringLiteral("rbBackup"));
    rbRestore = new QRadioButton(QStringLiteral("Restore"), operation);
    rbRestore->setObjectName(QStringLiteral("rbRestore"));
    // Backup is preselected, so Executar without a choice writes a Backup request.
    rbBackup->setChecked(true);
    operationLayout->addWidget(rbBackup);
    operationLayout->addWidget(rbRestore);
    operationLayout->addStretch(1);
    layout->addWidget(operation);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnExecutar = new QPushButton(QStringLiteral("Executar"), this);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    btnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    btnRetornar->setObjectName(QStringLiteral("btnRetornar"));
    // With autoDefault off on both buttons, Enter does not run the tool or close the dialog.
    btnExecutar->setAutoDefault(false);
    btnRetornar->setAutoDefault(false);
    buttons->addWidget(btnExecutar);
    buttons->addWidget(btnRetornar);
    layout->addLayout(buttons);
    connect(btnExecutar, &QPushButton::clicked, this, &TfBackupRestore::btnExecutarClick);
    connect(btnRetornar, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 330);

    // The hand-off values are read once, from the hand-off file and anydac.ini, and Values()
    // returns this copy.
    m_values = ReadBackupHandOff(BackupHandOffPath(), AnyDacIniPath());
    mmTexto->setPlainText(Lines().join(u'\n'));
}

void TfBackupRestore::btnExecutarClick()
{
    // The hand-off file must be written first; when that fails the tool is not started, since it
    // would find no request.
    if (!WriteBackupHandOffFor(rbRestore->isChecked() ? QStringLiteral("Restore") : QStringLiteral("Backup"))) {
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(BackupHandOffPath()));
        return;
    }
    const QString tool = BackupToolPath();
    // An empty tool path and a failed start report the same error, naming "BackupRestore" when
    // there is no path to show.
    if (tool.isEmpty() || !StartTool()(tool, AppFolder))
        ShowError(QStringLiteral("Não foi possível iniciar a ferramenta \"%1\"!")
                      .arg(tool.isEmpty() ? QStringLiteral("BackupRestore") : tool));
}
