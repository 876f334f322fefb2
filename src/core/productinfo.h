#pragma once
// The program's version information, fields named after the version keys.
#include <QString>

struct ProductInformation {
    QString ProductName;
    QString FileDescription;   // product identifier (help-file copy, version update)
    QString FileVersion;
    QString ProductVersion;    // a new value resets window positions and grid layouts
    QString ReleaseDate;
    QString Splash;            // splash title; ProductName when empty
    QString HelpTitle;         // caption of the help viewer closed at exit; none here
    QString InternalName;
    QString OriginalFilename;
    QString CompanyName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString Comments;
};

extern const ProductInformation ProductInfo;
