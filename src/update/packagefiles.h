#pragma once
// The downloaded package on disk: its extraction.
#include <QString>

// True when the entry name would stay inside the extraction folder: not
// absolute, no drive letter, no ".." component (either separator).
bool SafeEntryName(const QString& name);

constexpr int MaxCompressionRatio = 1000;

// Extracts every entry of the zip into a new folder beside targetFolder, renamed
// to targetFolder (replacing an earlier extraction) only when every entry is out
// whole; on any failure nothing is left and error holds the reason in Portuguese.
// Every entry is checked before anything is written: a safe name, no duplicate,
// only plain files and folders (no links, devices or pipes), no setuid, setgid or
// world-writable mode, not encrypted, a compression ratio of at most
// MaxCompressionRatio, and all of them together at most maxTotalSize bytes (never
// above 2 GiB). While writing, an entry that brings more or fewer bytes than it
// declared, or fails its checksum, fails the whole extraction. Files are written
// with their stored modes, less group and world write.
bool ExtractPackage(const QString& zipPath, const QString& targetFolder, qint64 maxTotalSize, QString* error);
