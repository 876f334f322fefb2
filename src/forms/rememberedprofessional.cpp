/*
 * Reads and writes the remembered professional ID in the preferences file, running the edit's ID
 * lookup after reading.
 */
#include "forms/rememberedprofessional.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "forms/idlookup.h"

#include <QLineEdit>

namespace {

const QString Section = QStringLiteral("Profissional");
const QString Key = QStringLiteral("id_profissional");

} // namespace

bool RecallProfessional(QLineEdit* idEdit)
{
    const QString remembered = IniReadString(UxPreferencesPath(), Section, Key, QString());
    if (remembered.isEmpty())
        return true;
    idEdit->setText(remembered);
    IdLookup* lookup = IdLookup::of(idEdit);
    // An edit without an IdLookup attached counts as found.
    return !lookup || lookup->Lookup();
}

void RememberProfessional(QLineEdit* idEdit, const QLineEdit* nameEdit)
{
    // An empty name means the lookup found nothing, so an empty ID is written.
    if (nameEdit->text().isEmpty())
        idEdit->clear();
    IniWriteString(UxPreferencesPath(), Section, Key, idEdit->text().trimmed());
}
