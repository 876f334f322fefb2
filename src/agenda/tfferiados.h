#pragma once
// "Feriados": the office's holiday register of one year — "Incluir",
// "Alterar" (or a double-click), "Excluir" — and the year's national holidays
// added at once. Repeated bookings stay away from these days.
#include "forms/tfzform.h"

#include <QDate>
#include <QList>
#include <functional>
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
    using HolidayQuestion = std::function<bool(QWidget* parent, const QString& title, Holiday& holiday)>;
    static HolidayQuestion& AskHoliday();

private:
    int CurrentRow() const;
    // Asks for the holiday until it is saved (then lists its year) or the user gives up.
    void EditAndSave(const QString& title, const QDate& previous, Holiday holiday);

    std::unique_ptr<TfDAC> m_module;
    QList<Holiday> m_holidays;
};
