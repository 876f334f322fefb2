#pragma once
// The search window of the appointments, opened by the "ID Agenda" edits of
// the document windows.
#include "forms/tfzpesquisa.h"

class TfPesquisarAgenda : public TfzPesquisa {
    Q_OBJECT
public:
    static inline const QString Table = QStringLiteral("AGENDA");
    static inline const QString KeyColumn = QStringLiteral("ID_AGENDA");

    explicit TfPesquisarAgenda(QWidget* parent = nullptr);
};
