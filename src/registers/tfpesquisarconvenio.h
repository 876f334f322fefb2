#pragma once
// The search window of the insurance plans, opened by the ID edits of CONVENIO.
#include "forms/tfzpesquisa.h"

class TfPesquisarConvenio : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("CONVENIO");
    static inline const QString KeyColumn = QStringLiteral("ID_CONVENIO");

    explicit TfPesquisarConvenio(QWidget* parent = nullptr);
};
