#pragma once
// The certificate templates. The seed template 1 (author "Sistema") keeps its
// author and cannot be deleted.
#include "registers/catalogueregister.h"

class QListWidget;
class QPlainTextEdit;

class TfCadastrarModeloAtestado : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarModeloAtestado(QWidget* parent = nullptr);

    QLineEdit* authorEdit() const { return m_author; }
    QLineEdit* purposeEdit() const { return m_purpose; }
    QListWidget* keywordList() const { return m_keywords; }

public slots:
    void btnIncluirClick() override;
    void btnAlterarClick() override;

protected:
    QString DeleteRefusal() const override;

private:
    QLineEdit* m_author;
    QLineEdit* m_purpose;
    QListWidget* m_keywords;
};
