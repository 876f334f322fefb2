#pragma once
// The list window of the saved exam requests.
#include "documents/documentlistregister.h"

class TfSolicitarExame : public DocumentListRegister {
    Q_OBJECT
public:
    explicit TfSolicitarExame(QWidget* parent = nullptr);

protected:
    ConsultationDocumentWindow* NewIssuingWindow() override;
    void PrintSaved(const QString& key) override;
};
