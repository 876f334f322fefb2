#pragma once
// The downloaded package on disk: its checksum and its extraction.
#include <QString>

// True when the file's SHA-256 equals the hexadecimal text (any letter case).
bool Sha256Matches(const QString& path, const QString& expectedHex);

// True when the entry name would stay inside the extraction folder: not
// absolute, no drive letter, no ".." component (either separator).
bool SafeEntryName(const QString& name);

// Extracts every entry of the zip into folder. Every name is checked first: one
// unsafe name refuses the whole package and nothing is written. Files keep the
// permission bits stored in the zip. On failure error holds the reason.
bool ExtractPackage(const QString& zipPath, const QString& folder, QString* error);
