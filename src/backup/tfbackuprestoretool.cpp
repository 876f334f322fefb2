/*
 * The tool window builds its widgets in code and keeps the shown database and folder in step with
 * the chosen operation. On "Iniciar" it runs the backup or restore through RunOffThread, so its
 * event loop keeps painting while the work runs. Progress lines from the worker thread are queued
 * back through progressFromWork, so widgets are touched only on the window's thread. setBusy marks
 * the whole job: while it is set, the controls are disabled and closing or rejecting the window is
 * ignored. Failures from either path end in btnIniciarClick, which reports them and returns the
 * window to idle.
 */
#include "backup/tfbackuprestoretool.h"

#include "backup/backupcipher.h"
#include "backup/offthread.h"
#include "core/messageservice.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Bytes are divided by 1048576 and shown with one decimal in Brazilian format, so 1572864 bytes
// gives "1,5 MB".
QString Megabytes(qint64 bytes) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB"); }

// Milliseconds become seconds with one decimal in Brazilian format, so 2500 gives "2,5 s".
QString Seconds(qint64 ms) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s"); }

// Adds up every row count in counts; an empty set gives 0.
qint64 TotalRows(const TableCounts& counts)
{
    qint64 total = 0;
    for (qint64 rows : counts)
        total += rows;
    return total;
}

} // namespace

// Returns a reference to a function-local static, so assigning to it replaces the chooser for
// every later call; the default opens a file dialog on the restore folder, filtered to .fbk files.
std::function<QString(QWidget*, const QString&)>& TfBackupRestoreTool::ChooseBackup()
{
    static std::function<QString(QWidget*, const QString&)> choose = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Selecione o backup a restaurar"), folder,
                                            QStringLiteral("Backups do Firebird (*.fbk);;Todos (*)"));
    };
    return choose;
}

// Both a cancelled dialog and an accepted empty text yield an empty string, and callers treat both
// as cancellation.
std::function<QString(QWidget*, const QString&)>& TfBackupRestoreTool::AskPassphrase()
{
    static std::function<QString(QWidget*, const QString&)> ask = [](QWidget* parent, const QString& prompt) {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, QStringLiteral("Senha do backup"), prompt,
                                                   QLineEdit::Password, QString(), &ok);
        return ok ? text : QString();
    };
    return ask;
}

TfBackupRestoreTool::TfBackupRestoreTool(const ToolSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("fBackupRestoreTool"));
    setWindowTitle(settings.productName + QStringLiteral(" BackupRestore"));
    auto* layout = new QVBoxLayout(this);

    auto* operation = new QGroupBox(QStringLiteral(" Operação "), this);
    auto* operationLayout = new QHBoxLayout(operation);
    rbBackup = new QRadioButton(QStringLiteral("Backup"), operation);
    rbBackup->setObjectName(QStringLiteral("rbBackup"));
    rbRestore = new QRadioButton(QStringLiteral("Restore"), operation);
    rbRestore->setObjectName(QStringLiteral("rbRestore"));
    (settings.action == u"Restore" ? rbRestore : rbBackup)->setChecked(true);
    operationLayout->addWidget(rbBackup);
    operationLayout->addWidget(rbRestore);
    operationLayout->addStretch(1);
    layout->addWidget(operation);

    lblBanco = new QLabel(this);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    lblBanco->setWordWrap(true);
    lblBanco->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPasta = new QLabel(this);
    lblPasta->setObjectName(QStringLiteral("lblPasta"));
    lblPasta->setWordWrap(true);
    lblPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblBanco);
    layout->addWidget(lblPasta);
    cbSenha = new QCheckBox(QStringLiteral("Proteger o backup com senha (criptografado)"), this);
    cbSenha->setObjectName(QStringLiteral("cbSenha"));
    layout->addWidget(cbSenha);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    // The range 0 to 1000 gives steps of a tenth of a percent; progress maps a share from 0 to 1
    // onto it.
    pbProgresso->setRange(0, 1000);
    pbProgresso->setValue(0);
    pbProgresso->setTextVisible(false);
    lblEtapa = new QLabel(QStringLiteral("Pronto."), this);
    lblEtapa->setObjectName(QStringLiteral("lblEtapa"));
    layout->addWidget(pbProgresso);
    layout->addWidget(lblEtapa);

    mmLog = new QPlainTextEdit(this);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    // The log keeps at most 2000 lines; older ones are dropped as new ones arrive.
    mmLog->setMaximumBlockCount(2000);
    layout->addWidget(mmLog, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnIniciar = new QPushButton(QStringLiteral("Iniciar"), this);
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // With auto-default off, neither button becomes the dialog's default, so Enter does not start
    // a job or close the window.
    btnIniciar->setAutoDefault(false);
    btnFechar->setAutoDefault(false);
    buttons->addWidget(btnIniciar);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    // The radio buttons are exclusive, so rbBackup's toggled signal also fires when restore is
    // chosen; this one connection covers both directions.
    connect(rbBackup, &QRadioButton::toggled, this, &TfBackupRestoreTool::showTargets);
    connect(btnIniciar, &QPushButton::clicked, this, &TfBackupRestoreTool::btnIniciarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 420);
    // Fills the labels once for the operation checked above.
    showTargets();
}

void TfBackupRestoreTool::showTargets()
{
    const bool backup = rbBackup->isChecked();
    lblBanco->setText(QStringLiteral("Banco de dados: ")
                      + (backup ? m_settings.backup.database : m_settings.restore.database));
    lblPasta->setText((backup ? QStringLiteral("Pasta de backup: ") : QStringLiteral("Pasta dos backups a restaurar: "))
                      + (backup ? m_settings.folderBackup : m_settings.folderRestore));
    // The passphrase option applies to backups only; a restore detects a protected file by itself.
    cbSenha->setVisible(backup);
}

void TfBackupRestoreTool::setBusy(bool busy)
{
    m_busy = busy;
    btnIniciar->setEnabled(!busy);
    btnFechar->setEnabled(!busy);
    rbBackup->setEnabled(!busy);
    rbRestore->setEnabled(!busy);
    cbSenha->setEnabled(!busy);
}

void TfBackupRestoreTool::log(const QString& line)
{
    // Empty engine lines are not added to the log.
    if (!line.isEmpty())
        mmLog->appendPlainText(line);
}

void TfBackupRestoreTool::progress(const QString& line, double share)
{
    // Only lines beginning with "Verificando" replace the stage label; every line still goes to
    // the log.
    if (line.startsWith(QStringLiteral("Verificando")))
        lblEtapa->setText(line);
    log(line);
    // A negative share switches the bar to Qt's busy indicator (range 0 to 0); a share of 0.42
    // shows 420 of 1000.
    if (share < 0)
        pbProgresso->setRange(0, 0);
    else {
        pbProgresso->setRange(0, 1000);
        pbProgresso->setValue(int(share * 1000));
    }
}

ProgressHandler TfBackupRestoreTool::progressFromWork()
{
    // The work runs on its own thread; the window hears of it through its event loop.
    return [this](const QString& line, double share) {
        // The call is queued to the window's thread, and line and share are captured by value, so
        // they outlive the worker's call.
        QMetaObject::invokeMethod(this, [this, line, share] { progress(line, share); }, Qt::QueuedConnection);
    };
}

void TfBackupRestoreTool::btnIniciarClick()
{
    // RunOffThread runs a nested event loop, so this method can be entered again during a job; the
    // flag turns such a call away.
    if (m_busy)
        return;
    setBusy(true);
    mmLog->clear();
    // A BackupError's text goes to both the log and the message box; any other exception is only
    // shown, through EngineFailureText.
    try {
        if (rbBackup->isChecked())
            runBackup();
        else
            runRestore();
    } catch (const BackupError& error) {
        lblEtapa->setText(QStringLiteral("Operação não concluída."));
        log(error.text());
        ShowError(error.text());
    } catch (const std::exception& error) {
        lblEtapa->setText(QStringLiteral("Operação não concluída."));
        ShowError(EngineFailureText(error));
    }
    // Resets a busy-indicator range left behind by a failed job, so the bar stops moving.
    pbProgresso->setRange(0, 1000);
    setBusy(false);
}

void TfBackupRestoreTool::runBackup()
{
    BackupOptions options;
    // The passphrase is asked twice; an empty first answer or a second answer that differs cancels
    // the backup before any work starts.
    if (cbSenha->isChecked()) {
        options.passphrase = AskPassphrase()(this, QStringLiteral("Senha para proteger o backup:"));
        if (options.passphrase.isEmpty()) {
            lblEtapa->setText(QStringLiteral("Backup cancelado: nenhuma senha informada."));
            return;
        }
        if (AskPassphrase()(this, QStringLiteral("Repita a senha:")) != options.passphrase) {
            lblEtapa->setText(QStringLiteral("Backup cancelado."));
            ShowWarning(QStringLiteral("As senhas digitadas não conferem. O backup não foi feito."));
            return;
        }
    }
    lblEtapa->setText(QStringLiteral("Fazendo o backup..."));
    pbProgresso->setValue(0);
    const ProgressHandler handler = progressFromWork();
    const BackupReport report =
        RunOffThread([&] { return RunBackup(m_settings.backup, m_settings.folderBackup, handler, options); });
    pbProgresso->setValue(1000);
    // An unverified backup still exists on disk; the user gets a warning with the reason instead
    // of the summary.
    if (!report.verified) {
        const QString text = QStringLiteral("O backup foi gravado em \"%1\", mas NÃO pôde ser verificado.\n\n%2\n\n"
                                            "Libere espaço e faça um novo backup assim que possível.")
                                 .arg(report.file, report.notVerifiedReason);
        lblEtapa->setText(QStringLiteral("Backup gravado, não verificado."));
        log(text);
        ShowWarning(text);
        return;
    }
    // The first arg call fills %1 to %4, and each later arg call fills the lowest placeholder
    // still left, so %5 gets the table count and %6 the total of rows.
    QString text = QStringLiteral("Backup concluído e verificado.\n\nArquivo: %1\nTamanho: %2\nTempo: %3 "
                                  "(verificação: %4)\nTabelas: %5, linhas: %6")
                       .arg(report.file, Megabytes(report.size), Seconds(report.milliseconds),
                            Seconds(report.verifyMilliseconds))
                       .arg(report.counts.size())
                       .arg(TotalRows(report.counts));
    // Tables whose counts changed during the backup are named, and the text explains that the copy
    // holds the data from when the backup began.
    if (!report.differences.isEmpty())
        text += QStringLiteral("\n\nO banco de dados foi alterado durante o backup (tabelas %1); a cópia "
                               "contém os dados do momento em que o backup começou.")
                    .arg(report.differences.join(QStringLiteral(", ")));
    lblEtapa->setText(QStringLiteral("Backup concluído."));
    log(text);
    ShowInformation(text);
}

void TfBackupRestoreTool::runRestore()
{
    const QString backupFile = ChooseBackup()(this, m_settings.folderRestore);
    if (backupFile.isEmpty()) {
        lblEtapa->setText(QStringLiteral("Nenhum backup selecionado."));
        return;
    }
    const QString database = m_settings.restore.database;
    QString passphrase;
    // A passphrase is asked only for a protected file; an empty answer cancels before the database
    // is checked.
    if (BackupCipher::IsSealedFile(backupFile)) {
        passphrase = AskPassphrase()(this, QStringLiteral("Este backup é protegido por senha. Senha:"));
        if (passphrase.isEmpty()) {
            lblEtapa->setText(QStringLiteral("Restauração cancelada: nenhuma senha informada."));
            return;
        }
    }
    lblEtapa->setText(QStringLiteral("Conferindo se o banco de dados está em uso..."));
    // Checked before the long restore, so a database in use stops the job early with a
    // BackupError.
    EnsureNotInUse(m_settings.restore);
    lblEtapa->setText(QStringLiteral("Restaurando em um arquivo novo..."));
    const ProgressHandler handler = progressFromWork();
    // The backup is restored into a new file; the current database stays untouched until the user
    // confirms the replacement.
    const RestoreReport report =
        RunOffThread([&] { return RestoreToNewFile(m_settings.restore, backupFile, handler, passphrase); });
    pbProgresso->setValue(1000);
    const QString question =
        QStringLiteral("O backup \"%1\" foi restaurado com sucesso em \"%2\" (%3 tabelas, %4 linhas, %5).\n\n"
                       "Substituir o banco de dados \"%6\" pelo banco restaurado?\n"
                       "O banco atual será mantido ao lado, com outro nome.")
            .arg(QFileInfo(backupFile).fileName(), report.restoredFile)
            .arg(report.counts.size())
            .arg(TotalRows(report.counts))
            .arg(Seconds(report.milliseconds), database);
    // When the user declines, the restore is recorded together with the restored file's path; a
    // failure to record is only logged.
    if (!AskYesNo(question, QStringLiteral("No"))) {
        if (!RecordRestoreInTrail(m_settings.restore, backupFile, report.restoredFile))
            log(RestoreNotInTrailText());
        lblEtapa->setText(QStringLiteral("Banco de dados mantido."));
        const QString text = QStringLiteral("O banco de dados não foi substituído. O banco restaurado ficou em \"%1\".")
                                 .arg(report.restoredFile);
        log(text);
        ShowInformation(text);
        return;
    }
    // Someone may have opened it while the restore ran.
    try {
        // A new failure here gets the restored file's path appended, so the user still learns
        // where the restored copy is.
        EnsureNotInUse(m_settings.restore);
    } catch (const BackupError& error) {
        throw BackupError(error.text() + QStringLiteral("\n\nO banco restaurado ficou em \"%1\".").arg(report.restoredFile));
    }
    // With an embedded engine the files are swapped here, on the window's thread; through a server
    // the replacement runs on a worker thread and also receives the backup file and passphrase. An
    // empty result means no previous database was kept, and the message below leaves out its
    // location.
    const QString previous =
        m_settings.restore.embedded
            ? ReplaceDatabase(database, report.restoredFile)
            : RunOffThread([&] { return ReplaceServerDatabase(m_settings.restore, backupFile, report.restoredFile, passphrase); });
    // After a replacement the restore is recorded without the restored file's path.
    if (!RecordRestoreInTrail(m_settings.restore, backupFile))
        log(RestoreNotInTrailText());
    const QString text = previous.isEmpty()
                             ? QStringLiteral("Restauração concluída: \"%1\".").arg(database)
                             : QStringLiteral("Restauração concluída: \"%1\".\nO banco anterior foi mantido em \"%2\".")
                                   .arg(database, previous);
    lblEtapa->setText(QStringLiteral("Restauração concluída."));
    log(text);
    ShowInformation(text);
}

void TfBackupRestoreTool::closeEvent(QCloseEvent* event)
{
    // The engine's job cannot be left half done.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape and other rejections are ignored while a job runs, just as closing is.
void TfBackupRestoreTool::reject()
{
    if (!m_busy)
        QDialog::reject();
}
