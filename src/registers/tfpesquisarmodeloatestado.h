#pragma once
// The search window of the certificate templates, opened by the ID edits of MODELO_ATESTADO.
#include "forms/tfzpesquisa.h"

class TfPesquisarModeloAtestado : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("MODELO_ATESTADO");
    static inline const QString KeyColumn = QStringLiteral("ID_MODELO_ATESTADO");

    explicit TfPesquisarModeloAtestado(QWidget* parent = nullptr);
};
