/*
 * Declares a prescription window built on IssuingWindow. It supplies that class's hooks for this
 * document. One set of hooks moves a medication between the item boxes and a grid row (a
 * QVariantMap). Another set checks and collects the header, writes preview lines and builds what
 * is saved and printed. The public accessors hand out the header and item boxes under their form
 * names.
 */
#pragma once
// The issuing window of prescriptions: the medications of one prescription
// composed in the grid, previewed, and saved as a new prescription.
#include "documents/issuingwindow.h"

class QComboBox;
class QSpinBox;

class TfEmitirReceita2 : public IssuingWindow {
    Q_OBJECT
public:
    explicit TfEmitirReceita2(QWidget* parent = nullptr);

    QComboBox* cbTipo() const { return m_tipo; }
    QSpinBox* edValidade() const { return m_validade; }
    QLineEdit* edIdMedicamento() const { return m_idMedicamento; }
    QLineEdit* edNoMedicamento() const { return m_noMedicamento; }
    QLineEdit* edApresentacao() const { return m_apresentacao; }
    QLineEdit* edUso() const { return m_uso; }
    QLineEdit* edForma() const { return m_forma; }
    QSpinBox* edQuantidade() const { return m_quantidade; }
    QComboBox* cbPosologia() const { return m_posologia; }
    QLineEdit* edDuracao() const { return m_duracao; }
    QLineEdit* edRecomendacao() const { return m_recomendacao; }

protected:
    QWidget* HeaderFocus() const override;
    QWidget* AfterSaveFocus() const override;
    // The medication ID box is the key box of an item.
    QLineEdit* ItemKeyEdit() const override { return m_idMedicamento; }
    // Every item is accepted for inclusion without a check.
    bool CheckInclude() override { return true; }
    QVariantMap ItemFromFields() const override;
    void ClearItemFields() override;
    void ItemToFields(const QVariantMap& row) override;
    QVariantMap HeaderValues() const override;
    QStringList PreviewLines(const QVariantMap& row) const override;
    bool CheckHeader() override;
    IssuedDocumentStatements SaveStatements() const override;
    IssuedDocument DocumentToSave() const override;
    void PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName) override;

private:
    void ShowDosages();

    QComboBox* m_tipo;
    QSpinBox* m_validade;
    QLineEdit* m_idMedicamento;
    QLineEdit* m_noMedicamento;
    QLineEdit* m_apresentacao;
    QLineEdit* m_uso;
    QLineEdit* m_forma;
    QSpinBox* m_quantidade;
    QComboBox* m_posologia;
    QLineEdit* m_duracao;
    QLineEdit* m_recomendacao;
    // Unlike the other boxes, the two dosage boxes have no accessor.
    QLineEdit* m_adultDosage;
    QLineEdit* m_childDosage;
};
