#pragma once
// The list window of the saved medical certificates.
#include "documents/documentlistregister.h"

class TfEmitirAtestado : public DocumentListRegister {
    Q_OBJECT
public:
    explicit TfEmitirAtestado(QWidget* parent = nullptr);

protected:
    ConsultationDocumentWindow* NewIssuingWindow() override;
    void PrintSaved(const QString& key) override;
};
