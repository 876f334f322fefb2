#pragma once
// The tool's window: the operation chosen in the program (which the user may
// change), the database and folder, "Iniciar" and "Fechar", a progress bar
// and the engine's lines. Backup writes a checked copy into the backup
// folder; restore asks for a backup of the restore folder, restores it into a
// new file and, after a confirmation, puts it in the database's place.
#include "backup/toolsettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfBackupRestoreTool : public QDialog {
    Q_OBJECT
public:
    explicit TfBackupRestoreTool(const ToolSettings& settings, QWidget* parent = nullptr);

    // The backup file the user picks in the folder; empty when cancelled. Tests replace it.
    static std::function<QString(QWidget* parent, const QString& folder)>& ChooseBackup();
    // The passphrase typed for a prompt; empty when cancelled. Tests replace it.
    static std::function<QString(QWidget* parent, const QString& prompt)>& AskPassphrase();

    void btnIniciarClick();
    bool Busy() const { return m_busy; }

    QRadioButton* rbBackup;
    QRadioButton* rbRestore;
    QLabel* lblBanco;
    QLabel* lblPasta;
    QCheckBox* cbSenha;
    QProgressBar* pbProgresso;
    QLabel* lblEtapa;
    QPlainTextEdit* mmLog;
    QPushButton* btnIniciar;
    QPushButton* btnFechar;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void runBackup();
    void runRestore();
    void showTargets();
    void progress(const QString& line, double share);
    ProgressHandler progressFromWork();
    void log(const QString& line);
    void setBusy(bool busy);

    ToolSettings m_settings;
    bool m_busy = false;
};
