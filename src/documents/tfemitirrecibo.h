#pragma once
// "Emitir Recibos": the appointments of one professional and one year (and,
// when given, one patient), with a detail page and the report command that
// opens the receipt of the chosen appointment.
#include "forms/tfzpesquisa.h"

class ProfessionalYearFilter;
class QLineEdit;
class QSpinBox;

class TfEmitirRecibo : public TfzPesquisa {
    Q_OBJECT
public:
    explicit TfEmitirRecibo(QWidget* parent = nullptr);
    ~TfEmitirRecibo() override;

    QLineEdit* edIdProfissional() const;
    QLineEdit* edNoProfissional() const;
    QSpinBox* edAno() const;
    QLineEdit* edIdPaciente() const;
    QLineEdit* edNoPaciente() const;
    // The detail page's boxes, by caption ("ID Agenda", "Valor da Consulta", ...).
    QLineEdit* detailBox(const QString& caption) const;

    // The list's filter for the chosen professional, year and patient; empty
    // when no professional is chosen (the list is then not queried).
    QString ListFilter();

    void RefreshQuery() override;

public slots:
    void btnReportClick() override;

protected:
    void FormShow() override;
    void CurrentRecordChanged() override;

private:
    void chooseColumns();
    void refreshSafely();

    ProfessionalYearFilter* m_filter;
    QList<QPair<QString, QLineEdit*>> m_detail;
    bool m_columnsChosen = false;
};
