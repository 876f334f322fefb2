/*
 * Supplies fixed sample values so each shipped report template can be rendered in tests.
 * SampleTables holds four MemoryTables, one for each dataset a template may read. BindSample first
 * registers all four with the ReportEngine through attach. Then, chosen by template name, it sets
 * the issuer, patient and title variables through SetText and refills only the table that template
 * reads. The rows argument sets how many rows the list-like tables get, ten by default, and a name
 * matching no branch gets the tables attached and nothing else.
 */
#pragma once
// Sample data for every shipped template, bound the way the document
// operations bind it: quoted variables and the in-memory tables.
#include "documents/documenttexts.h"
#include "reports/memorytable.h"
#include "reports/reportengine.h"
#include "reports/reportexpression.h"

#include <QDateTime>
#include <QStringList>

// Columns are fixed at construction: the positional appendRow calls below rely on this order, and
// the map-based ones rely on these names.
struct SampleTables {
    MemoryTable receita{{"NO_MEDICAMENTO", "USO", "POSOLOGIA", "DURACAO", "RECOMENDACAO", "DISPENSACAO"}};
    MemoryTable exame{{"DESCRICAO", "RECOMENDACAO"}};
    MemoryTable agenda{{"ID_AGENDA", "DT_AGENDA", "NO_PACIENTE", "CONTEXTO", "NO_PROFISSIONAL", "CPF_PROFISSIONAL",
                        "NO_CONVENIO", "FONE_PACIENTE"}};
    MemoryTable historico{{"ID_AGENDA", "HH_INICIAL", "MOTIVO", "ANOTACAO", "SITUACAO", "ID_PROFISSIONAL",
                           "ID_PACIENTE", "ID_CONVENIO", "NO_PROFISSIONAL", "NO_PACIENTE", "NO_CONVENIO"}};

    // Registers the tables by address under the dataset names the templates refer to; BindSample
    // calls this before any filling.
    void attach(ReportEngine& report) const
    {
        report.SetDataSet("frxDBReceita", &receita);
        report.SetDataSet("frxDBExame", &exame);
        report.SetDataSet("frxDBProfissionalAgenda", &agenda);
        report.SetDataSet("frxDBHistoricoPaciente", &historico);
    }
};

// Goes through QuotedReportLiteral, so the text reaches the engine as a quoted literal; sample
// names such as D'Ávila carry apostrophes through that quoting.
inline void SetText(ReportEngine& report, const QString& name, const QString& text)
{
    report.SetVariable(name, QuotedReportLiteral(text));
}

// With prescriptionPhones true the phone line gets the "Tels:" prefix and a fax number; receipts
// and certificates pass false and get just the two numbers.
inline void SetSampleIssuer(ReportEngine& report, bool prescriptionPhones)
{
    SetText(report, "Emitente_Nome", "Clínica Odontológica D'Ávila");
    SetText(report, "Emitente_Logradouro", "Rua São José, 1.234 - sala 5");
    SetText(report, "Emitente_Bairro_Cidade_UF", "Gonzaga, Santos, SP");
    SetText(report, "Emitente_Telefone", prescriptionPhones ? "Tels: (13) 3222-1000 (13) 3222-1001 Fax: (13) 3222-1002"
                                                            : "(13) 3222-1000 (13) 3222-1001");
    SetText(report, "Emitente_CNPJ", FormatCnpj("12345678000190"));
    SetText(report, "Local_Data", "Santos, SP, 5 de março de 2018");
    SetText(report, "Profissional_Nome", "Dra. Ana Luíza Mendonça");
    SetText(report, "Profissional_Inscricao", "CRO - SP 12.345");
    SetText(report, "Profissional_CPF", FormatCpf("12345678901"));
}

inline void SetSamplePatient(ReportEngine& report)
{
    SetText(report, "Paciente_Nome", "João D'Almeida Conceição");
    SetText(report, "Paciente_Logradouro", "Av. Ana Costa, 456, apto 12");
    SetText(report, "Paciente_Bairro_Cidade_UF", "Vila Mathias, Santos, SP");
}

// Clears first, so repeated calls don't accumulate, and a count of zero leaves the table empty.
// Names cycle by i % 5, so with count 7 rows six and seven repeat Amoxicilina and Ibuprofeno. Only
// even rows get a recommendation; odd rows get an empty QString.
inline void FillPrescriptionItems(MemoryTable& items, int count)
{
    items.clear();
    const QStringList names{"Amoxicilina 500 mg", "Ibuprofeno 600 mg", "Dipirona sódica 500 mg", "Clorexidina 0,12%",
                            "Paracetamol 750 mg"};
    for (int i = 0; i < count; ++i) {
        items.appendRow(QVariantMap{{"NO_MEDICAMENTO", names.at(i % names.size())},
                                    {"USO", "Uso oral"},
                                    {"POSOLOGIA", "Tomar 1 comprimido de 8 em 8 horas, após as refeições"},
                                    {"DURACAO", "Durante 7 dias"},
                                    {"RECOMENDACAO", i % 2 ? QString() : QString("Não ingerir bebida alcoólica")},
                                    {"DISPENSACAO", "Quantidade: 30 (trinta)"}});
    }
}

inline void FillAgenda(MemoryTable& agenda, int rows)
{
    agenda.clear();
    // Sorts by professional, then date; BindSample overrides this for patient templates after the
    // call, because this line would otherwise reset it.
    agenda.setIndexFieldNames("NO_PROFISSIONAL;DT_AGENDA");
    const QStringList professionals{"Dra. Ana Luíza Mendonça", "Dr. Carlos Eduardo Prado", "Dr. Zé D'Ávila"};
    const QStringList patients{"João D'Almeida Conceição", "Maria José da Silva", "Pedro Álvares Cabral Neto",
                               "Luíza Gonçalves"};
    const QDateTime start(QDate(2018, 3, 5), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        // Positional values follow the column order of agenda's declaration. Each row is 1800 s
        // (30 min) after the previous one from 08:00, so i = 2 is 09:00. Rows with i divisible by
        // 3 are "Retorno/Pendente", and even rows get "Unimed".
        agenda.appendRow(QVariantList{i + 1, start.addSecs(qint64(i) * 1800), patients.at(i % patients.size()),
                                      i % 3 ? "Consulta/Realizada" : "Retorno/Pendente",
                                      professionals.at(i % professionals.size()), "98765432100",
                                      i % 2 ? "Particular" : "Unimed", "(13) 99123-4567"});
    }
}

// Binds sample data for one of the shipped templates (already loaded).
inline void BindSample(const QString& templateName, ReportEngine& report, SampleTables& tables, int rows = 10)
{
    tables.attach(report);
    // A prefix match covers every Receita template, while the other kinds need the exact file
    // name.
    if (templateName.startsWith("Receita")) {
        SetSampleIssuer(report, true);
        SetSamplePatient(report);
        SetText(report, "Dt_Emissao", "Data da Receita: 05/03/2018");
        FillPrescriptionItems(tables.receita, rows);
    } else if (templateName == "PedidoExame.fr3") {
        SetSampleIssuer(report, true);
        SetSamplePatient(report);
        SetText(report, "Dt_Emissao", "Data do Pedido: 05/03/2018");
        tables.exame.clear();
        tables.exame.appendRow(QVariantList{"Radiografia panorâmica", "Jejum não necessário"});
        tables.exame.appendRow(QVariantList{"Hemograma completo", "---"});
    } else if (templateName == "Atestado.fr3") {
        SetSampleIssuer(report, false);
        report.SetVariable("Texto", "Atesto, para os devidos fins, que João D'Almeida Conceição, CPF 123.456.789-01,\n"
                                    "esteve sob meus cuidados profissionais e deverá permanecer em repouso por 3 (três) "
                                    "dias, a partir de 05/03/2018.");
        SetText(report, "CID", "CID K04.7");
    } else if (templateName == "Recibo.fr3") {
        SetSampleIssuer(report, false);
        SetText(report, "Valor", ReceiptValor(1200.5));
        SetText(report, "Texto", ReceiptTexto("João D'Almeida Conceição", "12345678901", "", 1200.5));
    } else if (templateName.endsWith("Agenda.fr3")) {
        SetText(report, "Titulo", (templateName.startsWith("Prof") ? "Lista Profissional / Agenda - Período: "
                                                                    : "Lista Paciente / Agenda - Período: ")
                                      + QString("01/03/2018 a 31/03/2018"));
        FillAgenda(tables.agenda, rows);
        if (templateName.startsWith("Paciente"))
            tables.agenda.setIndexFieldNames("NO_PACIENTE;DT_AGENDA");
    } else if (templateName == "HistoricoPaciente.fr3") {
        SetText(report, "Titulo", "Histórico Paciente - Período: 01/01/2018 a 31/12/2018");
        tables.historico.clear();
        for (int i = 0; i < rows; ++i) {
            // The month is 1 + i % 12, so row i = 12 wraps back to January. The annotation is
            // repeated 1 + i % 3 times, so rows grow to three copies at i = 2 and then drop back,
            // giving long texts of varying length.
            tables.historico.appendRow(QVariantMap{
                {"ID_AGENDA", i + 1}, {"HH_INICIAL", QDateTime(QDate(2018, 1 + i % 12, 10), QTime(9, 30))},
                {"MOTIVO", i % 2 ? "Retorno" : "Consulta"}, {"SITUACAO", "Realizada"},
                {"ANOTACAO", QString("Paciente relata sensibilidade ao frio no dente 36. Restauração em resina "
                                     "composta realizada; orientado quanto à higiene e ao uso do fio dental. ")
                                 .repeated(1 + i % 3)},
                {"NO_PROFISSIONAL", "Dra. Ana Luíza Mendonça"}, {"NO_PACIENTE", "João D'Almeida Conceição"},
                {"NO_CONVENIO", "Particular"}});
        }
    }
}
