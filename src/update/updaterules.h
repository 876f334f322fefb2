#pragma once
// Widget-free rules of the version update: the server's URLs, the version file,
// the decision offered to the user and the texts of the window.
#include <QString>
#include <QStringList>

inline const QString VersionFileName = QStringLiteral("ProductVersion.txt");
inline const QString PackageFileName = QStringLiteral("quelvo2016.zip");
inline const QString InstallerFileName = QStringLiteral("Setup-quelvo2016-servidor.exe");

// Scheme + address + "/download/" + file. The address is trimmed and loses one
// trailing "/" or "\". A bare host name is reached over https; an address the
// office typed with "http://" (any letter case) keeps plain http, which only a
// valid signature makes safe; "https://" stays https.
QString UpdateFileUrl(const QString& serverAddress, const QString& fileName);

// Limits of what the version server may send before anything is asked.
constexpr qint64 MaxVersionFileSize = 64 * 1024;
constexpr int MaxVersionTextLength = 32;
// Digits separated by single dots ("4.0", "16.1.0.0"), at most MaxVersionTextLength characters.
bool IsVersionNumber(const QString& text);

// What the version file says for the program's product section.
struct ServerVersion {
    bool read = false;        // the file could be read and is not above MaxVersionFileSize
    bool hasRelease = false;  // the section holds a non-empty "Release"
    bool valid = false;       // read, with a release, and both texts version numbers
    QString version;          // "Version" ("0" when missing)
    QString release;          // "Release" ("0" when missing)
};
ServerVersion ReadVersionFile(const QString& path, const QString& product);

// Compares releases as version numbers, part by part ("10.0" > "4.0", "4.0.1" >
// "4.0"); a part that is not a number is compared as text. Missing parts count as 0.
int CompareReleases(const QString& left, const QString& right);

// The question asked before a download.
struct UpdateQuestion {
    QString text;
    bool defaultYes = false;
};
UpdateQuestion UpdateQuestionFor(const QString& serverRelease, const QString& serverVersion,
                                 const QString& localRelease, const QString& localFileVersion);

QString AccessDisabledMessage();
// The window's instructions, ten lines; folder without its trailing separator.
QStringList InstructionLines(const QString& folder, bool installAfterDownload);
// "Download em ... 42%" (whole number of received * 100 / total).
QString ProgressText(qint64 received, qint64 total);
// Download folder with a trailing "/": the saved one, else the temporary folder.
QString DownloadFolderOf(const QString& savedFolder, const QString& tempFolder);
