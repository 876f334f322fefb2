#pragma once
// Texts that documents print, built from stored values: the receipt's sentence.
// The shapes of CPF, CNPJ and money come with it.
#include "core/printedformats.h"

#include <QString>
#include <QVariant>

// The receipt's `Texto`: "Recebi de <nome>[, CPF <cpf>|, RG <rg>], a importância de
// <fee in words> referente à consulta realizada nesta data."
// The CPF is given as stored (digits); it wins over the RG.
// What the pharmacy hands over for a prescription item: "Apresentação: Caixa com 30
// comprimidos   Forma: Comprimido   Quantidade: 30 (trinta)"; the parts not given are left out.
QString DispensingText(const QString& apresentacao, const QString& forma, const QVariant& quantidade);

QString ReceiptTexto(const QString& patientName, const QString& cpf, const QString& rg, double fee);
