#pragma once
// A certificate's text composed from its template: each placeholder, matched
// without regard to letter case, is replaced at its first occurrence only.
// "<profissional>", "<finalidade>", "<paciente>" and "<data-inicial>" are
// always replaced (by an empty text when the value is empty); the document and
// days placeholders only under their condition, otherwise they stay as written.
#include <QString>

struct CertificateValues {
    QString profissional;
    QString finalidade;
    QString paciente;
    QString cpf;          // as the window shows it: "123.456.789-09", or blanks and punctuation
    QString rg;
    QString dias;         // the days field as shown ("3", "1.500")
    int diasValue = 0;    // its value
    QString dataInicial;  // dd/MM/yyyy
};

QString ComposeCertificate(const QString& templateText, const CertificateValues& values);
