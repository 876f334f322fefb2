#pragma once
// The little of a PDF's structure an incremental update needs: the classic
// cross-reference tables (with their /Prev chain), the trailer, an object's
// body, and the page tree down to the last page. Enough for the files the
// program writes; anything else is refused with a message, never guessed.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

struct PdfPageInfo {
    int object = 0;        // 0 when not found
    QByteArray body;       // the page's dictionary
    QRectF box;            // its /MediaBox: x, y (lowest), width, height
    int annotsObject = 0;  // the array object its /Annots refers to, 0 when inline or absent
    QByteArray annotsArray;   // that array object's body
    // The object to write again to add an annotation (the page, or its
    // /Annots array object), and its new body with the reference added.
    int annotationHolder() const { return annotsObject != 0 ? annotsObject : object; }
    QByteArray withAnnotation(const QByteArray& reference) const;
};

class PdfStructure {
public:
    bool read(const QByteArray& pdf, QString* error);

    int size() const { return m_size; }
    int root() const { return m_root; }
    // The object's body between "obj" and "endobj", trimmed; empty when absent.
    QByteArray objectBody(int number) const;
    PdfPageInfo lastPage(QString* error) const;
    // The trailer of an update: the new /Size, the same /Root, /Info and /ID, /Prev the last table.
    QByteArray trailerFor(int newSize) const;

    // A dictionary "<< ... >>" with one more entry before its closing ">>".
    static QByteArray WithEntry(const QByteArray& dictionary, const QByteArray& entry);
    // The value of a key of a dictionary's top level ("/Kids", ...), as its text; empty when absent.
    static QByteArray Value(const QByteArray& dictionary, const QByteArray& key);
    // The object number of a reference "N G R"; 0 when it is not one.
    static int Reference(const QByteArray& value);
    // "xref" and its subsections for the objects written at the given offsets.
    static QByteArray XrefSection(QList<QPair<int, qsizetype>> offsets);

private:
    bool readXref(qsizetype offset, QString* error, int depth);

    const QByteArray* m_pdf = nullptr;
    QHash<int, qsizetype> m_offsets;
    qsizetype m_lastXref = 0;
    int m_size = 0;
    int m_root = 0;
    QByteArray m_info;
    QByteArray m_id;
};
