#pragma once
// The program's preference window: the interface preferences and the tab
// "Operacional" with the Internet settings of the version update and the
// security settings (the lock after a time without use, the trail's retention).
#include "forms/tfzpreferences.h"

class QSpinBox;
struct AutomaticBackupSettings;
class QComboBox;
class QSpinBox;
class QTimeEdit;

class TfPreferences : public TfzPreferences {
    Q_OBJECT
public:
    explicit TfPreferences(QWidget* parent = nullptr);

    QString u_SiteDesenvolvedor;
    QString u_DesabilitarAcesso;
    // Both read the "Internet" section and write both keys back, so they exist
    // afterwards; "Desabilitar Acesso" is kept in upper case.
    QString u_GetSiteDesenvolvedor();
    QString u_GetDesabilitarAcesso();

    void LoadPreferences() override;
    bool btnAplicarClick() override;

    QWidget* tsOperacional;
    QLineEdit* edSiteDesenvolvedor;
    QCheckBox* cbDesabilitarAcesso;
    QSpinBox* spBloqueioMinutos;
    QSpinBox* spRetencaoAnos;
    // "Backup automático"
    QComboBox* cbBackupAutomatico;
    QTimeEdit* edHorarioBackup;
    QSpinBox* edBackupsMantidos;
    QSpinBox* edAvisoBackupDias;

protected:
    void DefaultsOfTab(QWidget* tab) override;

private:
    void readInternet();
    void showAutomaticBackup(const AutomaticBackupSettings& settings);
    void updateBackupControls();
};
