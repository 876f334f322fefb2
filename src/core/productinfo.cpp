/*
 * Defines the program's version information as a single constant. The values are given in the
 * declaration order of ProductInformation's fields, which the trailing comments name, so a field
 * added or moved there needs the same change here.
 */
#include "core/productinfo.h"

const ProductInformation ProductInfo = {
    QStringLiteral("Quelvo 2016"),                             // ProductName
    QStringLiteral("quelvo2016"),                              // FileDescription
    QStringLiteral("16.1.0.0"),                                // FileVersion
    QStringLiteral("4.0"),                                     // ProductVersion
    QStringLiteral("04/04/2023"),                              // ReleaseDate
    QStringLiteral("Quelvo 2016"),                             // Splash
    QString(),                                                 // HelpTitle
    QStringLiteral("quelvo2016"),                              // InternalName
    QStringLiteral("quelvo2016"),                              // OriginalFilename
    QStringLiteral("Quelvo Sistemas"),                         // CompanyName
    QStringLiteral("Copyright © 2016-2023 Quelvo Sistemas"),   // LegalCopyright
    QStringLiteral("Quelvo® é marca de Quelvo Sistemas"),      // LegalTrademarks
    QStringLiteral("Gestão de consultórios médicos e odontológicos"), // Comments
};
