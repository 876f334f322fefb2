/*
 * Sets the shared pt_BR locale of formats.h as every QLocale's default.
 */
#include "core/brazilianlocale.h"

#include "core/formats.h"

#include <QLocale>

void InstallBrazilianLocale()
{
    QLocale::setDefault(BrazilianLocale());
}
