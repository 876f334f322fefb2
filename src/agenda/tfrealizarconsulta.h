#pragma once
// The consultation record: one appointment as the professional sees it during
// the consultation. Notes and fee are editable, the documents of the
// consultation are issued from here, and "Salvar" with "Marcar como Realizada"
// ticked closes the appointment; a done appointment opens read-only.
#include "forms/tfzform.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TfDAC;

enum class ConsultationDocument { Receita, Exame, Atestado, Recibo };

// What a document window receives, copied as text from the record's boxes.
// The receipt uses the fee instead of the date and the plan.
struct ConsultationDocumentValues {
    QString idAgenda;
    QString data;            // the start box: dd/MM/yyyy hh:mm:ss
    QString idProfissional;
    QString noProfissional;
    QString idPaciente;
    QString noPaciente;
    QString idConvenio;
    double valor = 0;        // the fee box as shown, saved or not
};

class TfRealizarConsulta : public TfzForm {
    Q_OBJECT
public:
    explicit TfRealizarConsulta(QWidget* parent = nullptr);
    ~TfRealizarConsulta() override;

    // Creates, fills and shows the document window modally; set by the program
    // (the document windows live in their own library).
    static std::function<void(ConsultationDocument, const ConsultationDocumentValues&)>& OpenDocument();

    // What the desk hands over before showing the record.
    void Prepare(const QString& idAgenda, const QString& idProfissional, const QString& noProfissional,
                 const QDateTime& inicio, const QDateTime& fim);

    // Reads the appointment into the boxes and enables the controls by its state.
    void LoadRecord();
    void btnSalvarClick();
    void btnExcluirClick();
    void IssueDocument(ConsultationDocument document);
    ConsultationDocumentValues DocumentValues() const;

    QLineEdit* edIdAgenda() const { return m_idAgenda; }
    QLineEdit* edIdProfissional() const { return m_idProfissional; }
    QLineEdit* edNoProfissional() const { return m_noProfissional; }
    QLineEdit* edIdPaciente() const { return m_idPaciente; }
    QLineEdit* edNoPaciente() const { return m_noPaciente; }
    QLineEdit* edIdConvenio() const { return m_idConvenio; }
    QLineEdit* edMotivo() const { return m_motivo; }
    QLineEdit* edInicio() const { return m_inicio; }
    QLineEdit* edFim() const { return m_fim; }
    QLineEdit* edVrConsulta() const { return m_vrConsulta; }
    QPlainTextEdit* edAnotacao() const { return m_anotacao; }
    QLabel* lbSituacao() const { return m_situacao; }
    QCheckBox* ckRealizada() const { return m_realizada; }
    QWidget* dataPanel() const { return m_dataPanel; }
    QPushButton* button(const QString& caption) const;

protected:
    void FormShow() override;

private:
    void ShowState(const QString& situacao);
    void EnableByState();

    std::unique_ptr<TfDAC> m_module;
    QWidget* m_dataPanel;
    QLineEdit* m_idAgenda;
    QLineEdit* m_idProfissional;
    QLineEdit* m_noProfissional;
    QLineEdit* m_idPaciente;
    QLineEdit* m_noPaciente;
    QLineEdit* m_idConvenio;
    QLineEdit* m_motivo;
    QLineEdit* m_inicio;
    QLineEdit* m_fim;
    QLineEdit* m_vrConsulta;
    QPlainTextEdit* m_anotacao;
    QLabel* m_situacao;
    QCheckBox* m_realizada;
    QPushButton* m_salvar;
    QPushButton* m_excluir;
    QPushButton* m_sair;
};
