#pragma once
// The issuing window of medical certificates: the text composed from a
// certificate template with the consultation's data, edited if need be,
// previewed and saved as a new certificate.
#include "documents/consultationdocumentwindow.h"
#include "reports/memorytable.h"

class QPlainTextEdit;
class QSpinBox;

class TfEmitirAtestado2 : public ConsultationDocumentWindow {
    Q_OBJECT
public:
    explicit TfEmitirAtestado2(QWidget* parent = nullptr);

    QLineEdit* edCpf() const { return m_cpf; }
    QLineEdit* edRg() const { return m_rg; }
    QLineEdit* edIdModelo() const { return m_idModelo; }
    QSpinBox* edDiasRepouso() const { return m_dias; }
    QLineEdit* edCid() const { return m_cid; }
    QLineEdit* edFinalidade() const { return m_finalidade; }
    QPlainTextEdit* edTexto() const { return m_texto; }
    QPushButton* btnMontarTexto() const { return m_compose; }
    QPushButton* btnLimparTexto() const { return m_clear; }

public slots:
    void btnMontarTextoClick();
    void btnLimparTextoClick();

protected:
    QWidget* HeaderFocus() const override;
    QWidget* AfterSaveFocus() const override;
    bool CheckSave() override;
    int SaveDocument() override;
    void AfterSave() override;
    void PrintCurrent(const QString& baseName) override;
    void PrintSaved(const QString& key, const QString& baseName) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PatientLookedUp();
    void TemplateLookedUp();
    QString TemplateText();
    // The one row the report reads: the certificate as the window shows it, with this text.
    void RewriteRow(const QString& text);

    QLineEdit* m_cpf;
    QLineEdit* m_rg;
    QLineEdit* m_idModelo;
    QLineEdit* m_modeloFound;   // hidden: the template's key as looked up
    QSpinBox* m_dias;
    QLineEdit* m_cid;
    QLineEdit* m_finalidade;
    QPlainTextEdit* m_texto;
    QPushButton* m_compose;
    QPushButton* m_clear;
    MemoryTable m_row;
};
