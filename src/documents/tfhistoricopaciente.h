/*
 * Declares the patient history window. It owns its data module, the document reader built on that
 * module, and the last loaded PatientHistory. It keeps raw pointers to its Qt widgets and models,
 * which are parented to the window. The public accessors expose the boxes, grids and document
 * lists under their form names.
 */
#pragma once
// The patient history: for one professional and a period, the patients
// attended, each one's appointments with notes and fees, and the documents
// issued at each appointment, all of which open in the report preview.
#include "forms/tfzform.h"

#include <memory>

struct PatientHistory;
class AppointmentDocumentReader;
class ItemTableModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TfDAC;

class TfHistoricoPaciente : public TfzForm {
    Q_OBJECT
public:
    explicit TfHistoricoPaciente(QWidget* parent = nullptr);
    ~TfHistoricoPaciente() override;

    QLineEdit* edIdProfissional() const { return m_idProfissional; }
    QLineEdit* edNoProfissional() const { return m_noProfissional; }
    QLineEdit* edIdPaciente() const { return m_idPaciente; }
    QDateEdit* edDataInicial() const { return m_start; }
    QDateEdit* edDataFinal() const { return m_end; }
    QTableView* patientGrid() const { return m_patientGrid; }
    QTableView* appointmentGrid() const { return m_appointmentGrid; }
    QComboBox* cbReceitas() const { return m_receitas; }
    QComboBox* cbAtestados() const { return m_atestados; }
    QComboBox* cbPedidosExame() const { return m_pedidos; }

public slots:
    void btnPesquisarClick();
    void btnVisualizarReceitaClick();
    void btnVisualizarAtestadoClick();
    void btnVisualizarPedidoExameClick();
    void btnVisualizarAnotacoesClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void PatientLeft();
    void ShowPatient();
    void ShowDocuments();
    QString CurrentPatient() const;

    // Owned here and used by every lookup and query the window makes; declared before m_documents,
    // which is built on it.
    std::unique_ptr<TfDAC> m_module;
    std::unique_ptr<AppointmentDocumentReader> m_documents;
    // Replaced by each search; ShowPatient reads its appointments for the current patient.
    std::unique_ptr<PatientHistory> m_history;
    QLineEdit* m_idProfissional;
    QLineEdit* m_noProfissional;
    QLineEdit* m_idPaciente;
    // Hidden; only the patient lookup writes to it.
    QLineEdit* m_noPaciente;
    QDateEdit* m_start;
    QDateEdit* m_end;
    ItemTableModel* m_patients;
    ItemTableModel* m_appointments;
    QTableView* m_patientGrid;
    QTableView* m_appointmentGrid;
    QComboBox* m_receitas;
    QComboBox* m_atestados;
    QComboBox* m_pedidos;
};
