#pragma once
// The visible stamp of a signed document: who signed, with which CPF, when,
// and where the signature can be checked, beside a QR code of that address.
// Drawn as a PDF form (the signature field's appearance) with the standard
// Helvetica, so the document's own pages stay as they were.
#include "core/certificatesettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>


struct SignatureStamp {
    QString holderName;
    QString holderCpf;    // digits
    QDateTime signedAt;   // shown in local time with its offset
    QString checkAddress = SignatureCheckAddress;
    QString warning;      // a line of its own when not empty (the holder's CPF differs, ...)
};

// The stamp's text, one entry per line.
QStringList StampLines(const SignatureStamp& stamp);

// The stamp's content stream for a box of width x height points; text through
// the font resource /Helv (WinAnsiEncoding).
QByteArray StampContent(const SignatureStamp& stamp, double width, double height);

// A PDF literal string "(...)" of the text in WinAnsiEncoding, characters it lacks as "?".
QByteArray PdfWinAnsiLiteral(const QString& text);

// The QR code's modules, row by row (true: dark); empty when the text cannot be encoded.
QList<QList<bool>> QrModules(const QString& text);
