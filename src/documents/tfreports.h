#pragma once
// The template binding module: one operation per document loads its template
// from the reports folder, gathers the document's rows (saved, by key, or the
// unsaved rows of an issuing window), sets the template's variables and data
// sets and hands the report to PrintPreview2.
//
//   TfReports reports;                      // opens its own connection
//   reports.Recibo("12", "", "", "pdf", false, 0);   // ".../Work/Recibo_12.pdf"
//
// Every operation returns "vazio" when there is nothing to print, otherwise
// the result of PrintPreview2. Trailing arguments: AArquivo (base file name;
// empty or blank gives WorkFolder + the document's default name), AFormato,
// ADialogar, ACopias. AData, when not empty, replaces the document's stored
// date (dd/MM/yyyy).
//
// Errors propagate to the caller's general error display: FbError from the
// database, ReportError for a date that is not a date ("'' não é uma data
// válida"). Either stops the document before anything is produced.
#include "reports/memorytable.h"
#include "documents/tfxreports.h"

#include <memory>

class TfDAC;
class DocumentRecord;
struct DocumentVariable;
struct ItemDocumentKind;

class TfReports : public TfxReports {
    Q_OBJECT
public:
    explicit TfReports(QObject* parent = nullptr);
    ~TfReports() override;

    static inline const QString Vazio = QStringLiteral("vazio");

    // ADataSet: the issuing window's rows (TIPO, DATA, ID_PROFISSIONAL,
    // ID_PACIENTE and the item fields), or nullptr to read the saved document.
    QString Receita(const ReportDataSet* ADataSet, const QString& AIdReceita, const QString& AData,
                    const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    // ADataSet: one row with DATA, TEXTO, CID and ID_PROFISSIONAL, or nullptr.
    QString Atestado(const ReportDataSet* ADataSet, const QString& AIdAtestado, const QString& AData,
                     const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    // ADataSet: rows with DATA, ID_PROFISSIONAL, ID_PACIENTE, DESCRICAO and RECOMENDACAO, or nullptr.
    QString PedidoExame(const ReportDataSet* ADataSet, const QString& AIdPedidoExame, const QString& AData,
                        const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    QString Recibo(const QString& AIdAgenda, const QString& AData, const QString& AArquivo,
                   const QString& AFormato, bool ADialogar, int ACopias);
    // AIdProfissional / AIdPaciente empty: everyone. Dates dd/MM/yyyy.
    QString ProfissionalAgenda(const QString& AIdProfissional, const QString& ADtInicial, const QString& ADtFinal,
                               const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    QString PacienteAgenda(const QString& AIdPaciente, const QString& ADtInicial, const QString& ADtFinal,
                           const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    // The appointments of the period (one professional's, or everyone's) with the
    // patients' phones and whether their reminder went: whom to phone. Dates dd/MM/yyyy.
    QString ListaLigacoes(const QString& AIdProfissional, const QString& ADtInicial, const QString& ADtFinal,
                          const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);
    // Either date may be empty: no bound on that side.
    QString HistoricoPaciente(const QString& AIdPaciente, const QString& ADtInicial, const QString& ADtFinal,
                              const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias);

    // The tables the templates read ("frxDBReceita", "frxDBExame",
    // "frxDBProfissionalAgenda", "frxDBHistoricoPaciente").
    const MemoryTable& ItensReceita() const { return m_itensReceita; }
    const MemoryTable& ItensExame() const { return m_itensExame; }
    const MemoryTable& ListaAgenda() const { return m_listaAgenda; }
    const MemoryTable& HistoricoQuery() const { return m_historico; }
    const MemoryTable& ListaLigacoesTable() const { return m_listaLigacoes; }

private:
    struct Output {
        QString arquivo;
        QString formato;
        bool dialogar;
        int copias;
    };

    QString ItemDocument(const ItemDocumentKind& kind, MemoryTable& items, const ReportDataSet* rows,
                         const QString& key, const QString& issueDate, const Output& output);
    QString AgendaListing(bool byPatient, const QString& id, const QString& start, const QString& end,
                          const Output& output);

    void LoadTemplate(const QString& fileName);
    void SetText(const QString& name, const QString& text);
    void SetTexts(const QList<DocumentVariable>& variables);
    // The first row of a statement on the read transaction; empty when there is none.
    DocumentRecord FirstRow(const QString& sql);
    QString Produce(const QString& defaultBaseName, const Output& output);

    std::unique_ptr<TfDAC> m_dac;
    MemoryTable m_itensReceita;
    MemoryTable m_itensExame;
    MemoryTable m_listaAgenda;
    MemoryTable m_historico;
    MemoryTable m_listaLigacoes;
};
