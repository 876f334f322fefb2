/*
 * Builds the printed documents of the agenda and of issued records. Each public method sets an
 * audit subject and loads a template from ReportsFolder. It then fills one of the memory tables
 * the constructor registered under the names the templates use. It sets report variables, most of
 * them quoted by SetText, and finishes through Produce, which calls PrintPreview2. Prescriptions
 * and exam requests share ItemDocument, described by an ItemDocumentKind; the agenda listings
 * share AgendaListing. A document reads either the given ReportDataSet rows or the saved rows by
 * key. When there is nothing to print, every method except HistoricoPaciente returns Vazio.
 */
#include "documents/tfreports.h"

#include "documents/calllist.h"

#include "core/appglobals.h"
#include "core/fileoperations.h"
#include "core/formats.h"
#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/documentdates.h"
#include "documents/documentfilenames.h"
#include "documents/documentrecord.h"
#include "documents/documenttexts.h"
#include "documents/documentvariables.h"
#include "reports/reportexpression.h"

#include <QChar>

// What tells a prescription from an exam request: both are a header row with
// numbered items, printed with the issuer, patient and professional blocks.
struct ItemDocumentKind {
    QString headerTable;      // RECEITA
    QString keyColumn;        // ID_RECEITA
    QString itemsSql;         // statement of the saved items, before the key
    QString itemsOrder;       // its ordering, after the key
    QStringList itemColumns;  // fields copied into the items table
    QString dateLabel;        // "Data da Receita: "
    QString basePrefix;       // "Receita_"
    // When set, an item with an empty RECOMENDACAO prints "---".
    bool dashForEmptyRecommendation;
    // Prescriptions: each item also says what the pharmacy hands over (DISPENSACAO).
    bool dispensing = false;
};

namespace {

// The name passed with every query and table value read made through the data module.
const QString Default = QStringLiteral("Default");

// DISPENSACAO is not among these because it is computed, not copied from a record; the constructor
// adds it only to the prescription items table.
const QStringList PrescriptionItemColumns{QStringLiteral("NO_MEDICAMENTO"), QStringLiteral("USO"),
                                          QStringLiteral("POSOLOGIA"),      QStringLiteral("DURACAO"),
                                          QStringLiteral("RECOMENDACAO"),   QStringLiteral("APRESENTACAO"),
                                          QStringLiteral("FORMA"),          QStringLiteral("QUANTIDADE")};
const QString DispensingColumn = QStringLiteral("DISPENSACAO");
const QStringList ExamItemColumns{QStringLiteral("DESCRICAO"), QStringLiteral("RECOMENDACAO")};
const QStringList AgendaListColumns{QStringLiteral("ID_AGENDA"),       QStringLiteral("DT_AGENDA"),
                                    QStringLiteral("NO_PACIENTE"),     QStringLiteral("CONTEXTO"),
                                    QStringLiteral("NO_PROFISSIONAL"), QStringLiteral("CPF_PROFISSIONAL"),
                                    QStringLiteral("NO_CONVENIO"),     QStringLiteral("FONE_PACIENTE")};

const QStringList CallListColumns{QStringLiteral("ID_AGENDA"),     QStringLiteral("DT_AGENDA"),
                                  QStringLiteral("NO_PROFISSIONAL"), QStringLiteral("NO_PACIENTE"),
                                  QStringLiteral("FONE_PACIENTE"),   QStringLiteral("EMAIL_PACIENTE"),
                                  QStringLiteral("CONTEXTO"),        QStringLiteral("LEMBRETE")};

// Prescriptions compute DISPENSACAO and leave an empty recommendation empty.
const ItemDocumentKind Prescription{
    QStringLiteral("RECEITA"),
    QStringLiteral("ID_RECEITA"),
    QStringLiteral(" select * from ITEM_RECEITA   where ID_RECEITA = "),
    QStringLiteral("  order by ID_ITEM_RECEITA "),
    PrescriptionItemColumns,
    QStringLiteral("Data da Receita: "),
    QStringLiteral("Receita_"),
    false,
    true,
};

// Exam requests print "---" for an empty recommendation and leave dispensing at its default of
// false.
const ItemDocumentKind ExamRequest{
    QStringLiteral("PEDIDO_EXAME"),
    QStringLiteral("ID_PEDIDO_EXAME"),
    QStringLiteral(" select * from ITEM_PEDIDO_EXAME   where ID_PEDIDO_EXAME = "),
    QStringLiteral("  order by ID_ITEM_PEDIDO_EXAME "),
    ExamItemColumns,
    QStringLiteral("Data do Pedido: "),
    QStringLiteral("Pedido_Exame_"),
    true,
};

QString ProfessionalSql(const QString& id)
{
    // The ID goes into the statement through SqlIntegerOrNull rather than as quoted text.
    return QStringLiteral(" select * from PROFISSIONAL   where ID_PROFISSIONAL = ") + SqlIntegerOrNull(id);
}

QString PatientSql(const QString& id)
{
    return QStringLiteral(" select * from PACIENTE   where ID_PACIENTE = ") + SqlIntegerOrNull(id);
}

QString OfficeSql()
{
    // The office is always the LOCAL row whose ID_LOCAL is 1.
    return QStringLiteral(" select * from LOCAL   where ID_LOCAL = ") + QStringLiteral("1");
}

// Trimmed of surrounding blanks and control characters.
QString TrimControls(const QString& text)
{
    // Every character at or below a blank, such as spaces, tabs, carriage returns and line feeds,
    // is dropped from both ends, and inner ones are kept. For example, "\r\n Texto \n" becomes
    // "Texto". An all-blank text becomes empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) <= QChar(u' '))
        ++first;
    while (last > first && text.at(last - 1) <= QChar(u' '))
        --last;
    return text.mid(first, last - first);
}

// A row's values for the columns of a table, taken from a record by name.
QVariantMap RowValues(const DocumentRecord& record, const QStringList& columns)
{
    // One entry per listed column, in that list's names, so the appended row matches the memory
    // table's columns.
    QVariantMap values;
    for (const QString& column : columns)
        values.insert(column, record.value(column));
    return values;
}

// A listed appointment: its time as DT_AGENDA and the phones the secretary
// calls to confirm, in their shape, as FONE_PACIENTE.
DocumentRecord AgendaRow(const FbQuery& query)
{
    DocumentRecord row = DocumentRecord::FromQuery(query);
    // DT_AGENDA is a copy of the start time under the column name the listings use.
    row.insert(QStringLiteral("DT_AGENDA"), row.value(QStringLiteral("HH_INICIAL")));
    row.insert(QStringLiteral("FONE_PACIENTE"), PatientPhonesText(row.trimmed(QStringLiteral("CELULAR_PACIENTE")),
                                                                  row.trimmed(QStringLiteral("FIXO_PACIENTE"))));
    return row;
}

} // namespace

TfReports::TfReports(QObject* parent)
    : TfxReports(parent),
      m_dac(std::make_unique<TfDAC>()),
      m_itensReceita(PrescriptionItemColumns + QStringList{DispensingColumn}),
      m_itensExame(ExamItemColumns),
      m_listaAgenda(AgendaListColumns),
      m_listaLigacoes(CallListColumns)
{
    // The templates find their data under these names. m_historico gets no columns here;
    // HistoricoPaciente sets them from its query each time.
    Report().SetDataSet(QStringLiteral("frxDBListaLigacoes"), &m_listaLigacoes);
    Report().SetDataSet(QStringLiteral("frxDBReceita"), &m_itensReceita);
    Report().SetDataSet(QStringLiteral("frxDBExame"), &m_itensExame);
    Report().SetDataSet(QStringLiteral("frxDBProfissionalAgenda"), &m_listaAgenda);
    Report().SetDataSet(QStringLiteral("frxDBHistoricoPaciente"), &m_historico);
}

TfReports::~TfReports() = default;

// ---- shared steps -----------------------------------------------------------

void TfReports::LoadTemplate(const QString& fileName)
{
    // A missing template is not reported here: preparing it says so.
    Report().LoadFromFile(WithBackslash(ReportsFolder) + fileName);
}

void TfReports::SetText(const QString& name, const QString& text)
{
    // Every text variable goes through QuotedReportLiteral so the report takes it as a literal.
    // Atestado skips this only for a multi-line text.
    Report().SetVariable(name, QuotedReportLiteral(text));
}

void TfReports::SetTexts(const QList<DocumentVariable>& variables)
{
    for (const DocumentVariable& variable : variables)
        SetText(variable.name, variable.text);
}

DocumentRecord TfReports::FirstRow(const QString& sql)
{
    // Only the first row is read; a query with no rows gives an empty DocumentRecord.
    std::unique_ptr<FbQuery> query = m_dac->GetSelectDataSet(sql, Default);
    return query->next() ? DocumentRecord::FromQuery(*query) : DocumentRecord();
}

QString TfReports::Produce(const QString& defaultBaseName, const Output& output)
{
    // The caller's file name wins when BaseNameOrDefault accepts it; otherwise the document's
    // default base name is used.
    return PrintPreview2(output.formato, output.dialogar, BaseNameOrDefault(output.arquivo, defaultBaseName),
                         output.copias);
}

// ---- prescriptions and exam requests ---------------------------------------

QString TfReports::Receita(const ReportDataSet* ADataSet, const QString& AIdReceita, const QString& AData,
                           const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    // The audit subject is the table, the key and, for patient reports only, the patient ID.
    setAuditSubject({QStringLiteral("RECEITA"), AIdReceita, QString()});
    // TIPO comes from the first given row, or else from the saved RECEITA row.
    const QString tipo = ADataSet ? DocumentRecord::FromDataSet(*ADataSet, 0, {QStringLiteral("TIPO")})
                                        .text(QStringLiteral("TIPO"))
                                  : m_dac->GetTableValue(Prescription.headerTable, Prescription.keyColumn,
                                                         SqlIntegerOrNull(AIdReceita), QStringLiteral("TIPO"),
                                                         Default);
    // Only "normal", in any letter case, picks the normal template; any other value, including an
    // empty one, picks the special template.
    LoadTemplate(tipo.toLower() == u"normal" ? QStringLiteral("ReceitaNormal.fr3")
                                             : QStringLiteral("ReceitaEspecial.fr3"));
    return ItemDocument(Prescription, m_itensReceita, ADataSet, AIdReceita, AData,
                        {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::PedidoExame(const ReportDataSet* ADataSet, const QString& AIdPedidoExame, const QString& AData,
                               const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("PEDIDO_EXAME"), AIdPedidoExame, QString()});
    LoadTemplate(QStringLiteral("PedidoExame.fr3"));
    return ItemDocument(ExamRequest, m_itensExame, ADataSet, AIdPedidoExame, AData,
                        {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::ItemDocument(const ItemDocumentKind& kind, MemoryTable& items, const ReportDataSet* rows,
                                const QString& key, const QString& issueDate, const Output& output)
{
    // The items table is cleared so rows from the previous document don't remain.
    items.clear();
    QString data;
    QString idProfissional;
    QString idPaciente;
    const QStringList headerColumns{QStringLiteral("DATA"), QStringLiteral("ID_PROFISSIONAL"),
                                    QStringLiteral("ID_PACIENTE")};
    const auto addItem = [&](const DocumentRecord& record) {
        QVariantMap values = RowValues(record, kind.itemColumns);
        if (kind.dashForEmptyRecommendation && record.text(QStringLiteral("RECOMENDACAO")).isEmpty())
            values.insert(QStringLiteral("RECOMENDACAO"), QStringLiteral("---"));
        if (kind.dispensing)
            values.insert(DispensingColumn, DispensingText(record.text(QStringLiteral("APRESENTACAO")),
                                                           record.text(QStringLiteral("FORMA")),
                                                           record.text(QStringLiteral("QUANTIDADE"))));
        items.appendRow(values);
    };

    if (rows) {
        // With given rows, the date comes from the first row and the professional and patient from
        // the last.
        data = DocumentRecord::FromDataSet(*rows, 0, headerColumns).text(QStringLiteral("DATA"));
        for (int row = 0; row < rows->rowCount(); ++row)
            addItem(DocumentRecord::FromDataSet(*rows, row, kind.itemColumns));
        const DocumentRecord last = DocumentRecord::FromDataSet(*rows, rows->rowCount() - 1, headerColumns);
        idProfissional = last.text(QStringLiteral("ID_PROFISSIONAL"));
        idPaciente = last.text(QStringLiteral("ID_PACIENTE"));
    } else {
        // The three header columns are read as one text, joined with ';' in the request, and
        // PieceOf takes them back by position 1 to 3.
        const QString header = m_dac->GetTableValue(kind.headerTable, kind.keyColumn, SqlIntegerOrNull(key),
                                                    headerColumns.join(u';'), Default);
        data = PieceOf(header, 1);
        idProfissional = PieceOf(header, 2);
        idPaciente = PieceOf(header, 3);
        std::unique_ptr<FbQuery> query =
            m_dac->GetSelectDataSet(kind.itemsSql + SqlIntegerOrNull(key) + kind.itemsOrder, Default);
        while (query->next())
            addItem(DocumentRecord::FromQuery(*query));
    }
    // A given issue date replaces the stored one, for both the header text and the printed date.
    if (!issueDate.isEmpty())
        data = issueDate;
    // A document with no items returns Vazio before any professional, patient or office query
    // runs.
    if (items.rowCount() == 0)
        return Vazio;

    const DocumentRecord professional = FirstRow(ProfessionalSql(idProfissional));
    const DocumentRecord patient = FirstRow(PatientSql(idPaciente));
    const DocumentRecord office = FirstRow(OfficeSql());

    // Dt_Emissao is the kind's label followed by the date text, for example "Data da Receita: "
    // and then the date.
    SetTexts(IssuerVariables(office, professional, IssuerPhones::Labelled, DocumentDate(data)));
    SetTexts(PatientVariables(patient));
    SetText(QStringLiteral("Dt_Emissao"), kind.dateLabel + data);
    SetTexts(ProfessionalVariables(professional));
    return Produce(DocumentBaseName(kind.basePrefix, key), output);
}

// ---- certificates and receipts ---------------------------------------------

QString TfReports::Atestado(const ReportDataSet* ADataSet, const QString& AIdAtestado, const QString& AData,
                            const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("ATESTADO"), AIdAtestado, QString()});
    LoadTemplate(QStringLiteral("Atestado.fr3"));
    DocumentRecord certificate;
    QString texto;
    QString idProfissional;
    if (ADataSet) {
        certificate = DocumentRecord::FromDataSet(*ADataSet, 0,
                                                  {QStringLiteral("DATA"), QStringLiteral("TEXTO"),
                                                   QStringLiteral("CID"), QStringLiteral("ID_PROFISSIONAL")});
        // Text from the given rows is trimmed of blanks and control characters at both ends; text
        // read from the database is used as stored.
        texto = TrimControls(certificate.text(QStringLiteral("TEXTO")));
        idProfissional = certificate.text(QStringLiteral("ID_PROFISSIONAL"));
    } else {
        certificate = FirstRow(m_dac->GetSelectText(QStringLiteral("DSAtestado"))
                               + QStringLiteral(" where A.ID_ATESTADO = ") + SqlIntegerOrNull(AIdAtestado));
        texto = certificate.text(QStringLiteral("TEXTO"));
        // When reading from the database, the professional ID comes from a separate ATESTADO value
        // read, not from the DSAtestado row.
        idProfissional = m_dac->GetTableValue(QStringLiteral("ATESTADO"), QStringLiteral("ID_ATESTADO"),
                                              SqlIntegerOrNull(AIdAtestado), QStringLiteral("ID_PROFISSIONAL"),
                                              Default);
    }
    // A certificate without text returns Vazio and loads nothing more.
    if (texto.isEmpty())
        return Vazio;

    const DocumentRecord professional =
        FirstRow(m_dac->GetSelectText(QStringLiteral("DSProfissional")) + QStringLiteral("  where ID_PROFISSIONAL = ")
                 + SqlIntegerOrNull(idProfissional));
    const DocumentRecord office =
        FirstRow(m_dac->GetSelectText(QStringLiteral("DSLocal")) + QStringLiteral("  where ID_LOCAL = ")
                 + QStringLiteral("1"));
    // A given date wins; otherwise the certificate's own DATA is used.
    const QDate date = AData.isEmpty() ? DocumentDate(certificate.value(QStringLiteral("DATA"))) : DocumentDate(AData);

    SetTexts(IssuerVariables(office, professional, IssuerPhones::Bare, date));
    // A text of several lines goes as it is: the template shows it line by line.
    const bool severalLines = texto.contains(u'\r') || texto.contains(u'\n');
    // Line breaks are carriage returns or line feeds; only text without them is quoted.
    Report().SetVariable(QStringLiteral("Texto"), severalLines ? texto : QuotedReportLiteral(texto));
    const QString cid = certificate.text(QStringLiteral("CID"));
    // A given CID is printed with a "CID " prefix; a missing one leaves the variable empty.
    SetText(QStringLiteral("CID"), cid.isEmpty() ? QString() : QStringLiteral("CID ") + cid);
    SetTexts(ProfessionalVariables(professional));
    return Produce(DocumentBaseName(QStringLiteral("Atestado_"), AIdAtestado), {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::Recibo(const QString& AIdAgenda, const QString& AData, const QString& AArquivo,
                          const QString& AFormato, bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("AGENDA"), AIdAgenda, QString()});
    LoadTemplate(QStringLiteral("Recibo.fr3"));
    const DocumentRecord consultation = FirstRow(m_dac->GetSelectText(QStringLiteral("DSAgenda"))
                                                 + QStringLiteral(" where A.ID_AGENDA = ")
                                                 + SqlIntegerOrNull(AIdAgenda));
    const QString idProfissional = consultation.text(QStringLiteral("ID_PROFISSIONAL"));
    // A missing appointment, or one with no professional, returns Vazio.
    if (consultation.isEmpty() || idProfissional.isEmpty())
        return Vazio;
    // The same fee feeds both the Valor variable and the receipt text.
    const double fee = consultation.value(QStringLiteral("VR_CONSULTA")).toDouble();

    const DocumentRecord professional =
        FirstRow(m_dac->GetSelectText(QStringLiteral("DSProfissional")) + QStringLiteral(" where ID_PROFISSIONAL = ")
                 + SqlIntegerOrNull(idProfissional));
    const DocumentRecord patient =
        FirstRow(m_dac->GetSelectText(QStringLiteral("DSPaciente")) + QStringLiteral(" where A.ID_PACIENTE = ")
                 + SqlIntegerOrNull(consultation.text(QStringLiteral("ID_PACIENTE"))));
    const DocumentRecord office =
        FirstRow(m_dac->GetSelectText(QStringLiteral("DSLocal")) + QStringLiteral("  where ID_LOCAL = ")
                 + QStringLiteral("1"));
    // Without a given date, the receipt uses the appointment's start time.
    const QDate date =
        AData.isEmpty() ? DocumentDate(consultation.value(QStringLiteral("HH_INICIAL"))) : DocumentDate(AData);

    SetTexts(IssuerVariables(office, professional, IssuerPhones::Bare, date));
    SetText(QStringLiteral("Valor"), ReceiptValor(fee));
    SetText(QStringLiteral("Texto"), ReceiptTexto(patient.text(QStringLiteral("NOME")), patient.text(QStringLiteral("CPF")),
                                                  patient.text(QStringLiteral("RG")), fee));
    SetTexts(ProfessionalVariables(professional));
    return Produce(DocumentBaseName(QStringLiteral("Recibo_"), AIdAgenda), {AArquivo, AFormato, ADialogar, ACopias});
}

// ---- listings ----------------------------------------------------------------

QString TfReports::ProfissionalAgenda(const QString& AIdProfissional, const QString& ADtInicial,
                                      const QString& ADtFinal, const QString& AArquivo, const QString& AFormato,
                                      bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("PROFISSIONAL"), AIdProfissional, QString()});
    return AgendaListing(false, AIdProfissional, ADtInicial, ADtFinal, {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::PacienteAgenda(const QString& AIdPaciente, const QString& ADtInicial, const QString& ADtFinal,
                                  const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    // Patient reports also pass the patient ID as the audit subject's third part.
    setAuditSubject({QStringLiteral("PACIENTE"), AIdPaciente, AIdPaciente});
    return AgendaListing(true, AIdPaciente, ADtInicial, ADtFinal, {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::AgendaListing(bool byPatient, const QString& id, const QString& start, const QString& end,
                                 const Output& output)
{
    LoadTemplate(byPatient ? QStringLiteral("PacienteAgenda.fr3") : QStringLiteral("ProfissionalAgenda.fr3"));
    SetText(QStringLiteral("Titulo"),
            (byPatient ? QStringLiteral("Lista Paciente / Agenda - Período: ")
                       : QStringLiteral("Lista Profissional / Agenda - Período: "))
                + start + QStringLiteral(" a ") + end);
    // Both ends are inclusive: rows match from PeriodStart(start) up to and including
    // PeriodEnd(end).
    const QDateTime from = PeriodStart(start);
    const QDateTime to = PeriodEnd(end);

    m_listaAgenda.setColumns(AgendaListColumns);
    // The table's index sorts by patient or by professional name and then by date, whatever order
    // the statement returns.
    m_listaAgenda.setIndexFieldNames(byPatient ? QStringLiteral("NO_PACIENTE;DT_AGENDA")
                                               : QStringLiteral("NO_PROFISSIONAL;DT_AGENDA"));
    QString sql = QStringLiteral(
                      " select A.ID_AGENDA       , A.HH_INICIAL       , A.CONTEXTO       , B.NOME       as "
                      "NO_PROFISSIONAL       , B.CPF        as CPF_PROFISSIONAL       , C.NOME       as NO_PACIENTE  "
                      "     , C.TELEFONE_CELULAR as CELULAR_PACIENTE, C.TELEFONE_FIXO as FIXO_PACIENTE "
                      "     , D.NOME_CURTO as NO_CONVENIO    from AGENDA       A    join PROFISSIONAL B on "
                      "B.ID_PROFISSIONAL = A.ID_PROFISSIONAL    join PACIENTE     C on C.ID_PACIENTE     = "
                      "A.ID_PACIENTE    join CONVENIO     D on D.ID_CONVENIO     = A.ID_CONVENIO   where A.HH_INICIAL "
                      ">= ")
                  + SqlTimestamp(from) + QStringLiteral("    and A.HH_INICIAL <= ") + SqlTimestamp(to);
    // An empty ID lists every appointment in the period.
    if (!id.isEmpty())
        sql += (byPatient ? QStringLiteral(" and A.ID_PACIENTE = ") : QStringLiteral(" and A.ID_PROFISSIONAL = "))
               + SqlIntegerOrNull(id);
    sql += QStringLiteral(" order by B.NOME, A.HH_INICIAL ");

    std::unique_ptr<FbQuery> query = m_dac->GetSelectDataSet(sql, Default);
    while (query->next()) {
        const DocumentRecord row = AgendaRow(*query);
        m_listaAgenda.appendRow(RowValues(row, AgendaListColumns));
    }
    // The query is released before the report is produced.
    query.reset();
    if (m_listaAgenda.rowCount() == 0)
        return Vazio;
    // The base name joins the period texts with '_', for example the start text, "_", and the end
    // text.
    return Produce(DocumentBaseName(byPatient ? QStringLiteral("Paciente_Agenda") : QStringLiteral("Profissional_Agenda"),
                                    start + u'_' + end),
                   output);
}

QString TfReports::ListaLigacoes(const QString& AIdProfissional, const QString& ADtInicial, const QString& ADtFinal,
                                 const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("PROFISSIONAL"), AIdProfissional, QString()});
    LoadTemplate(QStringLiteral("ListaLigacoes.fr3"));
    SetText(QStringLiteral("Titulo"),
            ADtInicial == ADtFinal ? QStringLiteral("Lista de Ligações - ") + ADtInicial
                                   : QStringLiteral("Lista de Ligações - Período: ") + ADtInicial + QStringLiteral(" a ")
                                         + ADtFinal);
    m_listaLigacoes.setColumns(CallListColumns);
    m_listaLigacoes.setIndexFieldNames(QStringLiteral("NO_PROFISSIONAL;DT_AGENDA"));
    // The reminder of the appointment as it stands (a notice kept for an earlier
    // time or an earlier appointment under the same key does not count).
    QString sql = QStringLiteral(
                      " select A.ID_AGENDA, A.HH_INICIAL, A.CONTEXTO, B.NOME as NO_PROFISSIONAL, C.NOME as NO_PACIENTE, "
                      "C.TELEFONE_CELULAR as CELULAR_PACIENTE, C.TELEFONE_FIXO as FIXO_PACIENTE, C.EMAIL, C.NAO_AVISAR, "
                      "V.SITUACAO as SITUACAO_LEMBRETE, V.ENVIADO_EM as ENVIADO_LEMBRETE "
                      "from AGENDA A join PROFISSIONAL B on B.ID_PROFISSIONAL = A.ID_PROFISSIONAL "
                      "join PACIENTE C on C.ID_PACIENTE = A.ID_PACIENTE "
                      "left join AVISO V on V.ID_AGENDA = A.ID_AGENDA and V.TIPO = 'Lembrete' "
                      "and V.HH_INICIAL = A.HH_INICIAL and V.SEQUENCIA = (select max(W.SEQUENCIA) from AVISO W "
                      "where W.ID_AGENDA = A.ID_AGENDA and W.TIPO = 'Lembrete' and W.HH_INICIAL = A.HH_INICIAL) "
                      "where A.HH_INICIAL >= ")
                  + SqlTimestamp(PeriodStart(ADtInicial)) + QStringLiteral(" and A.HH_INICIAL <= ")
                  + SqlTimestamp(PeriodEnd(ADtFinal));
    if (!AIdProfissional.isEmpty())
        sql += QStringLiteral(" and A.ID_PROFISSIONAL = ") + SqlIntegerOrNull(AIdProfissional);
    // The left join keeps appointments with no reminder; for those the status and send time stay
    // empty. When there are several reminders, only the one with the highest SEQUENCIA for the
    // same appointment and start time is joined.
    std::unique_ptr<FbQuery> query = m_dac->GetSelectDataSet(sql, Default);
    while (query->next()) {
        DocumentRecord row = AgendaRow(*query);
        // The trimmed e-mail gets the column name the call list uses.
        row.insert(QStringLiteral("EMAIL_PACIENTE"), row.trimmed(QStringLiteral("EMAIL")));
        // The reminder column combines the reminder status and send time with the patient's e-mail
        // and opt-out flag.
        row.insert(QStringLiteral("LEMBRETE"),
                   ReminderStatusText(row.trimmed(QStringLiteral("SITUACAO_LEMBRETE")),
                                      row.value(QStringLiteral("ENVIADO_LEMBRETE")).toDateTime(),
                                      row.trimmed(QStringLiteral("EMAIL")), row.trimmed(QStringLiteral("NAO_AVISAR"))));
        m_listaLigacoes.appendRow(RowValues(row, CallListColumns));
    }
    query.reset();
    if (m_listaLigacoes.rowCount() == 0)
        return Vazio;
    return Produce(DocumentBaseName(QStringLiteral("Lista_Ligacoes"), ADtInicial + u'_' + ADtFinal),
                   {AArquivo, AFormato, ADialogar, ACopias});
}

QString TfReports::HistoricoPaciente(const QString& AIdPaciente, const QString& ADtInicial, const QString& ADtFinal,
                                     const QString& AArquivo, const QString& AFormato, bool ADialogar, int ACopias)
{
    setAuditSubject({QStringLiteral("PACIENTE"), AIdPaciente, AIdPaciente});
    LoadTemplate(QStringLiteral("HistoricoPaciente.fr3"));
    SetText(QStringLiteral("Titulo"),
            QStringLiteral("Histórico Paciente - Período: ") + ADtInicial + QStringLiteral(" a ") + ADtFinal);
    // The patient is required; each end of the period is applied only when its text is not empty.
    QString sql = QStringLiteral(
                      " select A.ID_AGENDA,         A.HH_INICIAL,         A.MOTIVO,         A.ANOTACAO,         "
                      "A.SITUACAO,         A.ID_PROFISSIONAL,         A.ID_PACIENTE,         A.ID_CONVENIO,         "
                      "B.NOME       AS NO_PROFISSIONAL,         C.NOME       AS NO_PACIENTE,         D.NOME_CURTO AS "
                      "NO_CONVENIO    from AGENDA A    join PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL    "
                      "join PACIENTE     C ON C.ID_PACIENTE     = A.ID_PACIENTE    join CONVENIO     D ON "
                      "D.ID_CONVENIO     = A.ID_CONVENIO   where A.ID_PACIENTE                       = ")
                  + SqlIntegerOrNull(AIdPaciente);
    if (!ADtInicial.isEmpty())
        sql += QStringLiteral(" and A.HH_INICIAL >= ") + SqlTimestamp(PeriodStart(ADtInicial));
    if (!ADtFinal.isEmpty())
        sql += QStringLiteral(" and A.HH_INICIAL <= ") + SqlTimestamp(PeriodEnd(ADtFinal));
    sql += QStringLiteral(" order by A.HH_INICIAL ");

    std::unique_ptr<FbQuery> query = m_dac->GetSelectDataSet(sql, Default);
    QStringList columns;
    // The table's columns are taken from whatever the query returns, and each row is appended as
    // read.
    for (const FbColumn& column : query->columns())
        columns << column.name;
    m_historico.setColumns(columns);
    while (query->next())
        m_historico.appendRow(query->row());
    query.reset();
    // The patient's name for the file comes from the first row. Unlike the other listings, an
    // empty result is still produced, with an empty name in the base name.
    const QString patientName =
        m_historico.rowCount() > 0 ? DocumentValueText(m_historico.value(0, QStringLiteral("NO_PACIENTE"))) : QString();
    return Produce(DocumentBaseName(QStringLiteral("Historico_Paciente_"), patientName),
                   {AArquivo, AFormato, ADialogar, ACopias});
}
