#pragma once
// The search window of the patients, opened by the ID edits of PACIENTE.
#include "forms/tfzpesquisa.h"

class TfPesquisarPaciente : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("PACIENTE");
    static inline const QString KeyColumn = QStringLiteral("ID_PACIENTE");

    explicit TfPesquisarPaciente(QWidget* parent = nullptr);
};
