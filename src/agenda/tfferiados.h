#pragma once
// "Feriados": the office's holiday register of one year — "Incluir",
// "Alterar" (or a double-click), "Excluir" — and the year's national holidays
// added at once. Repeated bookings stay away from these days.
#include "forms/tfzform.h"

#include <QList>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TfDAC;
struct Holiday;

class TfFeriados : public TfzForm {
    Q_OBJECT
public:
    explicit TfFeriados(QWidget* parent = nullptr);
    ~TfFeriados() override;

    void Atualizar();
    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnNacionaisClick();

    QSpinBox* edAno = nullptr;
    QTableWidget* grdFeriados = nullptr;
    QPushButton* btnIncluir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnNacionais = nullptr;

    // The editing dialog; tests answer it (date and description, or false to cancel).
    static std::function<bool(QWidget* parent, Holiday& holiday)>& AskHoliday();

private:
    int CurrentRow() const;

    std::unique_ptr<TfDAC> m_module;
    QList<Holiday> m_holidays;
};
