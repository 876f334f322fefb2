#pragma once
// The document center as a tab of the main window; it frees itself when closed.
#include "doccenter/tfzcentraldocumentos.h"

class TfCentralDocumentos : public TfzCentralDocumentos {
    Q_OBJECT
public:
    explicit TfCentralDocumentos(QWidget* parent = nullptr);
};
