#pragma once
// The search window of the exam types, opened by the ID edits of EXAME.
#include "forms/tfzpesquisa.h"

class TfPesquisarExame : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("EXAME");
    static inline const QString KeyColumn = QStringLiteral("ID_EXAME");

    explicit TfPesquisarExame(QWidget* parent = nullptr);
};
