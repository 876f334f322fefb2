#include "app/tfsplash.h"

#include "core/productinfo.h"

TfSplash::TfSplash(QWidget* parent) : TfzSplash(parent)
{
    setAction(QStringLiteral("Recuperando informações do aplicativo. Aguarde..."));
    const ProductInformation& info = ProductInfo;
    // A non-empty Splash text replaces the product name as the title.
    setTitle(info.Splash.isEmpty() ? info.ProductName : info.Splash);
    setVersionLine(QStringLiteral("Versão ") + info.FileVersion + QStringLiteral(" - ")
                   + info.ReleaseDate);
    setCopyrightLine(info.LegalCopyright);
    setCommentsLine(info.Comments);
    setAction(QStringLiteral("Preparando o aplicativo. Aguarde..."));
}
