#pragma once
// The list window of the saved prescriptions.
#include "documents/documentlistregister.h"

class TfEmitirReceita : public DocumentListRegister {
    Q_OBJECT
public:
    explicit TfEmitirReceita(QWidget* parent = nullptr);

protected:
    ConsultationDocumentWindow* NewIssuingWindow() override;
    void PrintSaved(const QString& key) override;
};
