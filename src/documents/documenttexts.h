#pragma once
// Texts that documents print, built from stored values: the receipt's sentence.
// The shapes of CPF, CNPJ and money come with it.
#include "core/printedformats.h"

#include <QString>

// The receipt's `Texto`: "Recebi de <nome>[, CPF <cpf>|, RG <rg>], a importância de
// <fee in words> referente a consulta realizada nesta data."
// The CPF is given as stored (digits); it wins over the RG.
QString ReceiptTexto(const QString& patientName, const QString& cpf, const QString& rg, double fee);
