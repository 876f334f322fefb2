#pragma once
// The search window of the specialties, opened by the ID edits of ESPECIALIDADE.
#include "forms/tfzpesquisa.h"

class TfPesquisarEspecialidade : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("ESPECIALIDADE");
    static inline const QString KeyColumn = QStringLiteral("ID_ESPECIALIDADE");

    explicit TfPesquisarEspecialidade(QWidget* parent = nullptr);
};
