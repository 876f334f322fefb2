#pragma once
// Reading the rich text files we ship (and the ones common word processors
// write) as HTML for a read-only text view: paragraphs and line breaks, bold,
// italic and underline, tabs, and accented letters written either as \'hh in
// the file's code page (Windows-1252) or as \uN with its fallback skipped.
// Font, colour and style tables, pictures and other hidden groups are left out.
#include <QByteArray>
#include <QString>

// Empty when the data does not begin as a rich text file ("{\rtf").
QString RtfToHtml(const QByteArray& rtf);
// The file read as HTML; empty when it is missing, unreadable or not rich text.
QString RtfFileToHtml(const QString& path);
