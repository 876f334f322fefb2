/*
 * Declares the exam-request issuing window. IssuingWindow drives including, previewing and saving,
 * and calls these overrides for the focus targets, the item fields, the checks, the SQL and the
 * rows to store.
 */
#pragma once
// The issuing window of exam requests: the exams of one request composed in
// the grid, previewed, and saved as a new request.
#include "documents/issuingwindow.h"

class QSpinBox;

class TfSolicitarExame2 : public IssuingWindow {
    Q_OBJECT
public:
    explicit TfSolicitarExame2(QWidget* parent = nullptr);

    // Give outside code direct access to the four widgets.
    QSpinBox* edValidade() const { return m_validade; }
    QLineEdit* edIdExame() const { return m_idExame; }
    QLineEdit* edDescricao() const { return m_descricao; }
    QLineEdit* edRecomendacao() const { return m_recomendacao; }

protected:
    QWidget* HeaderFocus() const override;
    QWidget* AfterSaveFocus() const override;
    // Returns the same exam ID box that AfterSaveFocus gives focus to.
    QLineEdit* ItemKeyEdit() const override { return m_idExame; }
    bool CheckInclude() override;
    QVariantMap ItemFromFields() const override;
    void ItemToFields(const QVariantMap& row) override;
    QVariantMap HeaderValues() const override;
    QStringList PreviewLines(const QVariantMap& row) const override;
    bool CheckHeader() override;
    IssuedDocumentStatements SaveStatements() const override;
    IssuedDocument DocumentToSave() const override;
    void PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName) override;

private:
    QSpinBox* m_validade;
    QLineEdit* m_idExame;
    QLineEdit* m_descricao;
    QLineEdit* m_recomendacao;
};
