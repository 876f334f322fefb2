/*
 * Declares the medication-group window, whose whole setup is in the constructor.
 */
#pragma once
// The medication groups.
#include "registers/catalogueregister.h"

class TfCadastrarGrupoMedicamento : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarGrupoMedicamento(QWidget* parent = nullptr);
};
