#pragma once
// "Informações Gerais": leiame.rtf and licenca.rtf, from the current directory
// or beside the executable.
#include "app/tfzinformacoes.h"

class TfInformacoes : public TfzInformacoes {
    Q_OBJECT
public:
    explicit TfInformacoes(QWidget* parent = nullptr);
};
