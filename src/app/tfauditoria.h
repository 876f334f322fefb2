#pragma once
// "Auditoria" (Sistema menu, manager only): the trail filtered by period, user,
// patient and action, newest first; exported as PDF or XLSX through the report
// engine; and the purge of rows older than the retention period.
#include "data/auditquery.h"
#include "forms/tfzform.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TfDAC;

class TfAuditoria : public TfzForm {
    Q_OBJECT
public:
    explicit TfAuditoria(QWidget* parent = nullptr);
    ~TfAuditoria() override;

    // Rows the first screen shows; the status line says when there are more.
    static constexpr int ScreenRows = 500;
    // Years the trail is kept ("Auditoria"/"RetencaoAnos" in uxPreferences.ini, default 5).
    static int RetentionYears();

    QDateEdit* edDe;
    QDateEdit* edAte;
    QLineEdit* edIdUsuario;
    QLineEdit* edIdPaciente;
    QComboBox* cbAcao;
    QPushButton* btnPesquisar;
    QPushButton* btnExportarPDF;
    QPushButton* btnExportarXLSX;
    QPushButton* btnExpurgar;
    QTableView* grid;
    QLabel* lblSituacao;

    AuditFilter Filter() const;

public slots:
    void btnPesquisarClick();
    void btnExportarClick(const QString& format);
    void btnExpurgarClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<TfDAC> m_dac;
    QStandardItemModel* m_model;
};
