#pragma once
// Where each professional's A1 certificate file (.pfx/.p12) lies on this
// workstation. Kept in the workstation's own settings, never in the database:
// the file, and so its path, belongs to the computer the professional uses.
#include <QString>

// Where anyone (a pharmacy, a school, an employer) checks an ICP-Brasil signature.
inline const QString SignatureCheckAddress = QStringLiteral("https://validar.iti.gov.br");

// Empty when none was given on this workstation.
QString ProfessionalCertificateFile(const QString& idProfissional);
// An empty path forgets it. False when the settings could not be written.
bool SetProfessionalCertificateFile(const QString& idProfissional, const QString& path);
