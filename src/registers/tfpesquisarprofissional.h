#pragma once
// The search window of the professionals, opened by the ID edits of PROFISSIONAL.
#include "forms/tfzpesquisa.h"

class TfPesquisarProfissional : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("PROFISSIONAL");
    static inline const QString KeyColumn = QStringLiteral("ID_PROFISSIONAL");

    explicit TfPesquisarProfissional(QWidget* parent = nullptr);
};
