#pragma once
// A professional's working hours, consultation length and standard fee (the
// PARAMETRO row). The caller fills "ID Profissional" and "Nome" and runs the
// window modally; the row is read when the window is shown and written by "Salvar".
#include "forms/tfzformbar.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TfDAC;
class TimeEdit;

class TfParametrizarProfissional : public TfzFormBar {
    Q_OBJECT
public:
    explicit TfParametrizarProfissional(QWidget* parent = nullptr);
    ~TfParametrizarProfissional() override;

    // One weekday's row: its check box, its four boxes (entry, exit, entry, exit)
    // and its buttons ("Repetir dia anterior" is missing on Sunday's row).
    struct DayControls {
        QCheckBox* attends = nullptr;
        std::array<TimeEdit*, 4> hours{};
        QPushButton* repeat = nullptr;
        QPushButton* clear = nullptr;
    };
    // 0 = Sunday … 6 = Saturday.
    const DayControls& Day(int day) const { return m_days.at(day); }

    QLineEdit* edIdProfissional;
    QLineEdit* edNome;
    QComboBox* cbTempoConsulta;
    QLineEdit* edVrConsulta;
    QPushButton* btnSalvar;
    QPushButton* btnSair;

public slots:
    // Each named after the day it copies from: btnRepetirDomingoClick fills Monday.
    void btnRepetirDomingoClick() { RepeatPreviousDay(1); }
    void btnRepetirSegundaClick() { RepeatPreviousDay(2); }
    void btnRepetirTercaClick() { RepeatPreviousDay(3); }
    void btnRepetirQuartaClick() { RepeatPreviousDay(4); }
    void btnRepetirQuintaClick() { RepeatPreviousDay(5); }
    void btnRepetirSextaClick() { RepeatPreviousDay(6); }
    void btnLimparDomingoClick() { ClearDay(0); }
    void btnLimparSegundaClick() { ClearDay(1); }
    void btnLimparTercaClick() { ClearDay(2); }
    void btnLimparQuartaClick() { ClearDay(3); }
    void btnLimparQuintaClick() { ClearDay(4); }
    void btnLimparSextaClick() { ClearDay(5); }
    void btnLimparSabadoClick() { ClearDay(6); }
    void btnSalvarClick();

protected:
    void FormShow() override;

private:
    QGroupBox* BuildIdentification();
    QGroupBox* BuildDays();
    QGroupBox* BuildMiscellaneous();
    void LoadParameters();
    void RepeatPreviousDay(int day);
    void ClearDay(int day);
    // Rewrites every box (HHMM → HH:MM); false after reporting the first box
    // of an attended day that holds no storable time.
    bool NormalizeHourBoxes();
    void ShowFee(double value);

    std::unique_ptr<TfDAC> m_dac;
    std::array<DayControls, 7> m_days;
};
