/*
 * Turns the bytes of an unsigned PDF into a signed one by appending an incremental update. SignPdf
 * reads the cross-reference tables and the last page through PdfStructure, then appends the
 * catalog again, the annotation holder, a signature widget, the signature dictionary, the stamp
 * appearance and its font, followed by a new xref and trailer. It then fills /ByteRange with the
 * real offsets, has DetachedCmsSignature sign every byte but the /Contents value, and writes the
 * CMS as hex into the reserved zeros. SignPdfFile wraps this with reading the source and an atomic
 * QSaveFile write.
 */
#include "signing/pdfsigner.h"

#include "signing/cmssignature.h"
#include "signing/pdfstructure.h"
#include "signing/signaturestamp.h"
#include "signing/signingcredential.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Room for the CMS: the signature, its attributes and a chain of several certificates.
constexpr int ContentsBytes = 20000;
// The stamp fits the bottom margin our templates leave free (about 39 points).
constexpr double StampWidth = 420;
constexpr double StampHeight = 34;

// Example: 12 gives "12 0 R".
QByteArray Ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

QByteArray Num(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// D:YYYYMMDDHHmmSS+HH'mm'
QByteArray PdfDate(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    // Example: a local offset of -10800 seconds gives -180 minutes and the suffix -03'00'.
    const int minutes = local.offsetFromUtc() / 60;
    return "D:" + local.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + (minutes < 0 ? '-' : '+')
           + QByteArray::number(std::abs(minutes) / 60).rightJustified(2, '0') + '\''
           + QByteArray::number(std::abs(minutes) % 60).rightJustified(2, '0') + '\'';
}

// A text string of any characters: UTF-16BE with its byte order mark, in hex.
QByteArray PdfUnicodeHex(const QString& text)
{
    // Each UTF-16 code unit goes out high byte first after the FE FF mark, so "Á" becomes
    // <FEFF00C1>.
    QByteArray bytes("\xfe\xff", 2);
    for (QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return '<' + bytes.toHex() + '>';
}

QByteArray Object(int number, const QByteArray& body)
{
    return QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
}

// Sets the error and returns the empty result that callers test for.
QByteArray Fail(QString* error, const QString& text)
{
    *error = text;
    return {};
}

} // namespace

QByteArray SignPdf(const QByteArray& pdf, const SigningCredential& credential, const SignatureStamp& stamp,
                   QString* error)
{
    PdfStructure structure;
    if (!structure.read(pdf, error))
        return {};
    const PdfPageInfo page = structure.lastPage(error);
    if (page.object == 0)
        return {};
    QByteArray catalog = structure.objectBody(structure.root());
    // An existing /AcroForm is refused, since the one written below would replace it in the
    // catalog.
    if (catalog.contains("/AcroForm"))
        return Fail(error, QStringLiteral("O documento já contém um formulário ou uma assinatura."));

    // /Size is one past the highest object number in use, so the four new objects take the next
    // four numbers.
    const int widget = structure.size();
    const int signature = widget + 1;
    const int appearance = widget + 2;
    const int font = widget + 3;

    // Example: an A4 box 595.28 wide keeps the full 420 and is centred at left 87.64; a box
    // narrower than 440 keeps at least 10 points on the left.
    const double width = std::min(StampWidth, page.box.width() - 20);
    const double left = page.box.left() + std::max(10.0, (page.box.width() - width) / 2);
    const double bottom = page.box.top() + 3;   // the box's y grows upwards: top() is its lowest y
    const QByteArray content = StampContent(stamp, width, StampHeight);

    QByteArray update = "\n";
    QList<QPair<int, qsizetype>> offsets;
    auto append = [&](int number, const QByteArray& body) {
        // Each offset is taken before its object is appended: the original length plus what the
        // update already holds, as the new xref must list it. The update's leading newline keeps
        // it apart from the original %%EOF.
        offsets.append({number, pdf.size() + update.size()});
        update += Object(number, body);
    };

    // The catalog is written again under its own number with the form added; the newer xref makes
    // readers take this copy instead of the original.
    append(structure.root(), PdfStructure::WithEntry(catalog, "/AcroForm << /Fields [" + Ref(widget) + "] /SigFlags 3 >>"));
    append(page.annotationHolder(), page.withAnnotation(Ref(widget)));
    // /F 132 sets the Print and Locked annotation flags; /SigFlags 3 above marks that signatures
    // exist and that the file is append-only.
    append(widget, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Assinatura1) /F 132 /V " + Ref(signature)
                       + " /P " + Ref(page.object) + " /Rect [" + Num(left) + ' ' + Num(bottom) + ' '
                       + Num(left + width) + ' ' + Num(bottom + StampHeight) + "] /AP << /N " + Ref(appearance)
                       + " >> >>");
    // The 40 spaces hold the place of /ByteRange until the offsets are known; the zeros reserve
    // ContentsBytes bytes of CMS written as hex.
    const QByteArray byteRangeGap(40, ' ');
    const QByteArray zeros(2 * ContentsBytes, '0');
    append(signature, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange ["
                          + byteRangeGap + "] /Contents <" + zeros + "> /M (" + PdfDate(stamp.signedAt)
                          + ") /Name " + PdfUnicodeHex(stamp.holderName) + " >>");
    append(appearance, "<< /Type /XObject /Subtype /Form /BBox [0 0 " + Num(width) + ' ' + Num(StampHeight)
                           + "] /Resources << /Font << /Helv " + Ref(font) + " >> >> /Length "
                           + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    append(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");

    const qsizetype xrefOffset = pdf.size() + update.size();
    update += PdfStructure::XrefSection(offsets);
    update += "trailer\n" + structure.trailerFor(font + 1) + "\nstartxref\n" + QByteArray::number(xrefOffset)
              + "\n%%EOF\n";

    QByteArray out = pdf + update;
    // Adding 10 lands on the '<' of "/Contents <", so the excluded span runs from that '<' through
    // the closing '>'; the search starts past the original bytes so nothing in them can match.
    const qsizetype contentsStart = out.indexOf("/Contents <" + zeros, pdf.size()) + 10;
    const qsizetype contentsEnd = contentsStart + zeros.size() + 2;   // just past '>'
    // Example: with '<' at 5000 and 40000 hex digits, contentsEnd is 45002 and the ranges read "0
    // 5000 45002" followed by the count of bytes after it.
    const QByteArray ranges = "0 " + QByteArray::number(contentsStart) + ' ' + QByteArray::number(contentsEnd) + ' '
                              + QByteArray::number(out.size() - contentsEnd);
    const qsizetype gap = out.indexOf("/ByteRange [" + byteRangeGap, pdf.size()) + 12;
    // The ranges overwrite the start of the space gap in place, so no offset in the file moves;
    // the spaces left over stay inside the brackets.
    out.replace(gap, ranges.size(), ranges);

    // The bytes signed are everything but the /Contents value, its angle brackets included.
    const QByteArray signedBytes = out.left(contentsStart) + out.mid(contentsEnd);
    const QByteArray cms = DetachedCmsSignature(credential, signedBytes, error);
    if (cms.isEmpty())
        return {};
    const QByteArray hex = cms.toHex().toUpper();
    if (hex.size() > zeros.size())
        return Fail(error, QStringLiteral("A cadeia do certificado digital é grande demais para a assinatura."));
    // The hex overwrites the leading zeros after '<'; the zeros left after it pad the value to its
    // reserved size, so the file length does not change.
    out.replace(contentsStart + 1, hex.size(), hex);
    return out;
}

bool SignPdfFile(const QString& unsignedPath, const QString& signedPath, const SigningCredential& credential,
                 const SignatureStamp& stamp, QString* error)
{
    QFile source(unsignedPath);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Não foi possível ler o documento \"%1\": %2.").arg(unsignedPath, source.errorString());
        return false;
    }
    const QByteArray signedPdf = SignPdf(source.readAll(), credential, stamp, error);
    if (signedPdf.isEmpty())
        return false;
    QSaveFile target(signedPath);
    // QSaveFile writes to a temporary file and renames it only at commit, so a failure at any
    // step, permissions included, leaves no signed file.
    if (!target.open(QIODevice::WriteOnly) || target.write(signedPdf) != signedPdf.size()
        || !target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !target.commit()) {
        *error = QStringLiteral("Não foi possível gravar o documento assinado \"%1\": %2.")
                     .arg(signedPath, target.errorString());
        target.cancelWriting();
        return false;
    }
    return true;
}
