#pragma once
// "Backup/Restore": explains the tool, lets the user choose the operation,
// writes BackupRestore.ini and starts the tool, which runs on its own.
#include "data/backuphandoff.h"
#include "forms/tfzform.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfBackupRestore : public TfzForm {
    Q_OBJECT
public:
    explicit TfBackupRestore(QWidget* parent = nullptr);

    // Starts the tool detached in the folder; true when it started. Tests replace it.
    static std::function<bool(const QString& program, const QString& folder)>& StartTool();
    // The fixed lines of the text area.
    static QStringList Lines();

    const BackupHandOff& Values() const { return m_values; }
    void btnExecutarClick();

    QPlainTextEdit* mmTexto;
    QRadioButton* rbBackup;
    QRadioButton* rbRestore;
    QPushButton* btnExecutar;
    QPushButton* btnRetornar;

private:
    BackupHandOff m_values;
};
