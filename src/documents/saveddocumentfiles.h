#pragma once
// The files of the work folder that a saved document produced: "Receita_12.pdf"
// is prescription 12, "Atestado_3_assinado.pdf" the signed copy of certificate 3,
// "Recibo_40.pdf" the receipt of appointment 40. The document center shows the
// document, its patient and date beside each of them.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TfDAC;

struct SavedDocumentName {
    QString prefix;   // "Receita_"
    int number = 0;
};

// The document a file name stands for; none for drafts ("Receita_Corrente_…"),
// listings and files named by the user.
std::optional<SavedDocumentName> SavedDocumentNameOf(const QString& fileName);

struct SavedDocumentDescription {
    QString kind;   // "Receita Especial", "Atestado", "Pedido de Exame", "Recibo"
    int number = 0;
    QString patient;
    QDate date;

    // "Receita Especial nº 12 · João da Silva · 05/03/2024"
    QString text() const;
};

// The files among `fileNames` whose document is still in the database, by file
// name: one query for each kind of document.
QHash<QString, SavedDocumentDescription> DescribeSavedDocuments(TfDAC& dac, const QStringList& fileNames);

// The same, as the texts the document center shows, from the program's database
// through `dac` (opened here the first time one is needed); the database is not
// reached when no file names a saved document.
QHash<QString, QString> DescribeWorkFolderDocuments(const QStringList& fileNames, std::unique_ptr<TfDAC>& dac);
