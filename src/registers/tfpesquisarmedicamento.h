#pragma once
// The search window of the medications, opened by the ID edits of MEDICAMENTO.
#include "forms/tfzpesquisa.h"

class TfPesquisarMedicamento : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("MEDICAMENTO");
    static inline const QString KeyColumn = QStringLiteral("ID_MEDICAMENTO");

    explicit TfPesquisarMedicamento(QWidget* parent = nullptr);
};
