/*
 * Keeps each professional's certificate path under a key of the "Certificado Digital" section of
 * the workstation preferences file, read and written through the ini helpers.
 */
#include "core/certificatesettings.h"

#include "core/appglobals.h"
#include "core/inifile.h"

namespace {

const QString Section = QStringLiteral("Certificado Digital");

QString Key(const QString& idProfissional)
{
    return QStringLiteral("Profissional_") + idProfissional.trimmed();
}

} // namespace

QString ProfessionalCertificateFile(const QString& idProfissional)
{
    // A blank id never touches the file: reading gives empty and writing gives false.
    if (idProfissional.trimmed().isEmpty())
        return {};
    return IniReadString(UxPreferencesPath(), Section, Key(idProfissional), QString()).trimmed();
}

bool SetProfessionalCertificateFile(const QString& idProfissional, const QString& path)
{
    if (idProfissional.trimmed().isEmpty())
        return false;
    return IniWriteString(UxPreferencesPath(), Section, Key(idProfissional), path.trimmed());
}
