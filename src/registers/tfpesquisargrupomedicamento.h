#pragma once
// The search window of the medication groups, opened by the ID edits of GRUPO_MEDICAMENTO.
#include "forms/tfzpesquisa.h"

class TfPesquisarGrupoMedicamento : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("GRUPO_MEDICAMENTO");
    static inline const QString KeyColumn = QStringLiteral("ID_GRUPO_MEDICAMENTO");

    explicit TfPesquisarGrupoMedicamento(QWidget* parent = nullptr);
};
