#pragma once
// "Histórico de Versões": historico_versoes.rtf and notas_versoes.rtf from the
// current directory, with the history and notes of this release built in.
#include "app/tfzinformacoes.h"

class TfHistoricoVersoes : public TfzInformacoes {
    Q_OBJECT
public:
    explicit TfHistoricoVersoes(QWidget* parent = nullptr);
};
