/*
 * Holds the application's fixed data set definitions and the lookups over them.
 * ApplicationDataSets builds the list once. Each entry gives a set's name, its base SQL, the table
 * its writes go to, its key fields and its field list, with F filling each FieldDef. In joined
 * sets the update table is read as A and joined tables as B, C or D, and each field's alias
 * records that letter. DataSetDef::field and FindDataSetDef search by name without regard to case.
 * They return pointers into the DataSetDef or the list they searched.
 */
#include "data/datasetdefinitions.h"

namespace {

// Takes its arguments in the order the table uses: name, type, label, size, alias, origin, then
// the readOnly, required and fixedLength flags and the display format. The three bools are
// positional, so swapping two still compiles; a new row must keep this order. Example:
// F("NOME_GRUPO", Text, "Grupo", 80, "B", "NOME", true, false, false, "") gives a read-only field
// read from NOME of table B.
FieldDef F(const QString& name, FieldType type, const QString& label, int size, const QString& alias,
           const QString& origin, bool readOnly, bool required, bool fixedLength, const QString& displayFormat)
{
    FieldDef field;
    field.name = name;
    field.type = type;
    field.label = label;
    field.size = size;
    field.alias = alias;
    // An empty origin means the field is stored under its own name, e.g. ID_LOCAL. A joined field
    // keeps its source column instead, e.g. NO_CONVENIO with NOME_CURTO. DataSet::post uses origin
    // as the column name when it writes.
    field.origin = origin.isEmpty() ? name : origin;
    field.readOnly = readOnly;
    field.required = required;
    field.fixedLength = fixedLength;
    field.displayFormat = displayFormat;
    return field;
}

} // namespace

// Returns the first field whose name matches without regard to case, or null. DataSet::buildFields
// uses it to give a query column its defined attributes instead of derived ones. A name here must
// therefore equal the column name the query returns, i.e. the alias after AS for joined columns
// such as NO_PACIENTE.
const FieldDef* DataSetDef::field(const QString& fieldName) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The key fields drive DataSet's update and delete WHERE clauses; e.g. DSEspecializacao's two keys
// give "where ID_PROFISSIONAL = ? and ID_ESPECIALIDADE = ?". Joined columns are marked read-only
// with their source column as origin, so post never writes them. Required fields, mostly keys,
// make post refuse a null value unless beforePost fills it first.
const QList<DataSetDef>& ApplicationDataSets()
{
    // The named data sets of the application module, in module order.
    static const QList<DataSetDef> sets = {
        {QStringLiteral("DSLocal"), QStringLiteral("SELECT ID_LOCAL, NOME, CNPJ, LOGRADOURO, BAIRRO, CIDADE, UF, CEP, EMAIL, SITE, TELEFONE_1, TELEFONE_2, FAX FROM LOCAL"), QStringLiteral("LOCAL"),
         {QStringLiteral("ID_LOCAL")},
         {
             F(QStringLiteral("ID_LOCAL"), FieldType::Integer, QStringLiteral("ID Local"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 60, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CNPJ"), FieldType::Text, QStringLiteral(""), 14, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("CNPJ")),
             F(QStringLiteral("LOGRADOURO"), FieldType::Text, QStringLiteral("Logradouro"), 80, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("BAIRRO"), FieldType::Text, QStringLiteral("Bairro"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CIDADE"), FieldType::Text, QStringLiteral("Cidade"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("UF"), FieldType::Text, QStringLiteral(""), 2, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CEP"), FieldType::Text, QStringLiteral(""), 8, QStringLiteral(""), QStringLiteral(""), false, false, true, QStringLiteral("CEP")),
             F(QStringLiteral("EMAIL"), FieldType::Text, QStringLiteral("E-mail"), 50, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SITE"), FieldType::Text, QStringLiteral("Site"), 50, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("TELEFONE_1"), FieldType::Text, QStringLiteral("Telefone 1"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("TELEFONE_2"), FieldType::Text, QStringLiteral("Telefone 2"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("FAX"), FieldType::Text, QStringLiteral(""), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
         }},
        {QStringLiteral("DSProfissional"), QStringLiteral("SELECT ID_PROFISSIONAL, NOME, DT_NASCIMENTO, SEXO, ESTADO_CIVIL, LOGRADOURO, BAIRRO, CIDADE, UF, CEP, TELEFONE_FIXO, TELEFONE_CELULAR, CPF, OCUPACAO, ORGAO_CLASSE, INSCRICAO, DT_INSCRICAO, EMAIL, SITUACAO, ID_LOCAL FROM PROFISSIONAL"), QStringLiteral("PROFISSIONAL"),
         {QStringLiteral("ID_PROFISSIONAL")},
         {
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 60, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("DT_NASCIMENTO"), FieldType::Date, QStringLiteral("Dt Nascimento"), 0, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SEXO"), FieldType::Text, QStringLiteral("Sexo"), 9, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ESTADO_CIVIL"), FieldType::Text, QStringLiteral("Estado Civil"), 13, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("LOGRADOURO"), FieldType::Text, QStringLiteral("Logradouro"), 80, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("BAIRRO"), FieldType::Text, QStringLiteral("Bairro"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CIDADE"), FieldType::Text, QStringLiteral("Cidade"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("UF"), FieldType::Text, QStringLiteral(""), 2, QStringLiteral(""), QStringLiteral(""), false, false, true, QStringLiteral("")),
             F(QStringLiteral("CEP"), FieldType::Text, QStringLiteral(""), 8, QStringLiteral(""), QStringLiteral(""), false, false, true, QStringLiteral("CEP")),
             F(QStringLiteral("TELEFONE_FIXO"), FieldType::Text, QStringLiteral("Tel Fixo"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("TELEFONE_CELULAR"), FieldType::Text, QStringLiteral("Tel Celular"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("CPF"), FieldType::Text, QStringLiteral(""), 11, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("CPF")),
             F(QStringLiteral("OCUPACAO"), FieldType::Text, QStringLiteral("Ocupação"), 50, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ORGAO_CLASSE"), FieldType::Text, QStringLiteral("Órgão Classe"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("INSCRICAO"), FieldType::Text, QStringLiteral("Inscrição"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("DT_INSCRICAO"), FieldType::Date, QStringLiteral("Dt Inscrição"), 0, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("EMAIL"), FieldType::Text, QStringLiteral("Email"), 50, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SITUACAO"), FieldType::Text, QStringLiteral("Situação"), 1, QStringLiteral(""), QStringLiteral(""), false, false, true, QStringLiteral("")),
             F(QStringLiteral("ID_LOCAL"), FieldType::Integer, QStringLiteral("ID Local"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSEspecialidade"), QStringLiteral("SELECT ID_ESPECIALIDADE, NOME FROM ESPECIALIDADE"), QStringLiteral("ESPECIALIDADE"),
         {QStringLiteral("ID_ESPECIALIDADE")},
         {
             F(QStringLiteral("ID_ESPECIALIDADE"), FieldType::Integer, QStringLiteral("ID Especialidade"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 50, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSGrupoMedicamento"), QStringLiteral("SELECT ID_GRUPO_MEDICAMENTO, NOME FROM GRUPO_MEDICAMENTO"), QStringLiteral("GRUPO_MEDICAMENTO"),
         {QStringLiteral("ID_GRUPO_MEDICAMENTO")},
         {
             F(QStringLiteral("ID_GRUPO_MEDICAMENTO"), FieldType::Integer, QStringLiteral("ID Grupo"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 80, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSMedicamento"), QStringLiteral("SELECT A.ID_MEDICAMENTO, A.NOME, A.APRESENTACAO, A.USO, A.FORMA, A.POSOLOGIA_ADULTO, A.POSOLOGIA_CRIANCA, A.ID_GRUPO_MEDICAMENTO, B.NOME AS NOME_GRUPO FROM MEDICAMENTO A JOIN GRUPO_MEDICAMENTO B ON B.ID_GRUPO_MEDICAMENTO = A.ID_GRUPO_MEDICAMENTO"), QStringLiteral("MEDICAMENTO"),
         {QStringLiteral("ID_MEDICAMENTO")},
         {
             F(QStringLiteral("ID_MEDICAMENTO"), FieldType::Integer, QStringLiteral("ID Medicamento"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("APRESENTACAO"), FieldType::Text, QStringLiteral("Apresentação"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("USO"), FieldType::Text, QStringLiteral("Uso"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("FORMA"), FieldType::Text, QStringLiteral("Forma"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("POSOLOGIA_ADULTO"), FieldType::Text, QStringLiteral("Posologia Adulto"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("POSOLOGIA_CRIANCA"), FieldType::Text, QStringLiteral("Posologia Criança"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_GRUPO_MEDICAMENTO"), FieldType::Integer, QStringLiteral("ID Grupo"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NOME_GRUPO"), FieldType::Text, QStringLiteral("Grupo"), 80, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSPaciente"), QStringLiteral("SELECT A.ID_PACIENTE, A.CPF, A.RG, A.NOME, A.NOME_PAI, A.NOME_MAE, A.DT_NASCIMENTO, A.SEXO, A.ESTADO_CIVIL, A.LOGRADOURO, A.BAIRRO, A.CIDADE, A.UF, A.CEP, A.TELEFONE_FIXO, A.TELEFONE_CELULAR, A.EMAIL, A.COMPLEMENTO, A.ID_CONVENIO, B.NOME_CURTO AS NO_CONVENIO, A.NAO_AVISAR FROM PACIENTE A JOIN CONVENIO B ON B.ID_CONVENIO = A.ID_CONVENIO"), QStringLiteral("PACIENTE"),
         {QStringLiteral("ID_PACIENTE")},
         {
             F(QStringLiteral("ID_PACIENTE"), FieldType::Integer, QStringLiteral("ID Paciente"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("CPF"), FieldType::Text, QStringLiteral(""), 11, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("CPF")),
             F(QStringLiteral("RG"), FieldType::Text, QStringLiteral(""), 25, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 60, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME_PAI"), FieldType::Text, QStringLiteral("Nome do Pai"), 60, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME_MAE"), FieldType::Text, QStringLiteral("Nome da Mãe"), 60, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("DT_NASCIMENTO"), FieldType::Date, QStringLiteral("Data de Nascimento"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SEXO"), FieldType::Text, QStringLiteral("Sexo"), 9, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ESTADO_CIVIL"), FieldType::Text, QStringLiteral("Estado Civil"), 13, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("LOGRADOURO"), FieldType::Text, QStringLiteral("Logradouro"), 80, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("BAIRRO"), FieldType::Text, QStringLiteral("Bairro"), 40, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CIDADE"), FieldType::Text, QStringLiteral("Cidade"), 40, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("UF"), FieldType::Text, QStringLiteral(""), 2, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CEP"), FieldType::Text, QStringLiteral(""), 8, QStringLiteral("A"), QStringLiteral(""), false, false, true, QStringLiteral("CEP")),
             F(QStringLiteral("TELEFONE_FIXO"), FieldType::Text, QStringLiteral("Telefone Fixo"), 20, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("TELEFONE_CELULAR"), FieldType::Text, QStringLiteral("Telefone Celular"), 20, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("FONE")),
             F(QStringLiteral("EMAIL"), FieldType::Text, QStringLiteral("E-mail"), 50, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("COMPLEMENTO"), FieldType::LongText, QStringLiteral("Complemento"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_CONVENIO"), FieldType::Integer, QStringLiteral("ID Convênio"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_CONVENIO"), FieldType::Text, QStringLiteral("Convênio"), 40, QStringLiteral("B"), QStringLiteral("NOME_CURTO"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NAO_AVISAR"), FieldType::Text, QStringLiteral("Não Avisar"), 1, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSReceita"), QStringLiteral("SELECT A.ID_RECEITA, A.TIPO, A.DATA, A.VALIDADE, A.ID_PROFISSIONAL, A.ID_PACIENTE, A.ID_AGENDA, B.NOME AS NO_PROFISSIONAL, C.NOME AS NO_PACIENTE FROM RECEITA A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL JOIN PACIENTE C ON C.ID_PACIENTE = A.ID_PACIENTE"), QStringLiteral("RECEITA"),
         {QStringLiteral("ID_RECEITA")},
         {
             F(QStringLiteral("ID_RECEITA"), FieldType::Integer, QStringLiteral("ID Receita"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("TIPO"), FieldType::Text, QStringLiteral("Tipo"), 40, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("DATA"), FieldType::Date, QStringLiteral("Data"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("VALIDADE"), FieldType::SmallInt, QStringLiteral("Validade (dias)"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_AGENDA"), FieldType::Integer, QStringLiteral("ID Agenda"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_PACIENTE"), FieldType::Integer, QStringLiteral("ID Paciente"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PACIENTE"), FieldType::Text, QStringLiteral("Paciente"), 60, QStringLiteral("C"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSModeloAtestado"), QStringLiteral("SELECT ID_MODELO_ATESTADO, AUTOR, FINALIDADE, TEXTO FROM MODELO_ATESTADO"), QStringLiteral("MODELO_ATESTADO"),
         {QStringLiteral("ID_MODELO_ATESTADO")},
         {
             F(QStringLiteral("ID_MODELO_ATESTADO"), FieldType::Integer, QStringLiteral("ID Modelo"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("AUTOR"), FieldType::Text, QStringLiteral("Autor"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("FINALIDADE"), FieldType::Text, QStringLiteral("Finalidade"), 80, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("TEXTO"), FieldType::LongText, QStringLiteral("Texto"), 0, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSAtestado"), QStringLiteral("SELECT DISTINCT(A.ID_ATESTADO) AS ID_ATESTADO, A.DATA, A.TEXTO, A.DIAS_REPOUSO, A.CID, A.ID_PROFISSIONAL, A.ID_PACIENTE, A.ID_AGENDA, B.NOME AS NO_PROFISSIONAL, C.NOME AS NO_PACIENTE FROM ATESTADO A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL JOIN PACIENTE C ON C.ID_PACIENTE = A.ID_PACIENTE"), QStringLiteral("ATESTADO"),
         {QStringLiteral("ID_ATESTADO")},
         {
             F(QStringLiteral("ID_ATESTADO"), FieldType::Integer, QStringLiteral("ID Atestado"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("DATA"), FieldType::Date, QStringLiteral("Data"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("TEXTO"), FieldType::LongText, QStringLiteral("Texto"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("DIAS_REPOUSO"), FieldType::SmallInt, QStringLiteral("Dias de Repouso"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CID"), FieldType::Text, QStringLiteral(""), 10, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_PACIENTE"), FieldType::Integer, QStringLiteral("ID Paciente"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_AGENDA"), FieldType::Integer, QStringLiteral("ID Agenda"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PACIENTE"), FieldType::Text, QStringLiteral("Paciente"), 60, QStringLiteral("C"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSAgenda"), QStringLiteral("SELECT A.ID_AGENDA, A.HH_INICIAL, A.HH_FINAL, A.MOTIVO, A.CONTEXTO, A.ANOTACAO, A.SITUACAO, A.VR_CONSULTA, A.ID_PROFISSIONAL, A.ID_PACIENTE, A.ID_CONVENIO, B.NOME AS NO_PROFISSIONAL, C.NOME AS NO_PACIENTE, D.NOME_CURTO AS NO_CONVENIO FROM AGENDA A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL JOIN PACIENTE C ON C.ID_PACIENTE = A.ID_PACIENTE JOIN CONVENIO D ON D.ID_CONVENIO = A.ID_CONVENIO"), QStringLiteral("AGENDA"),
         {QStringLiteral("ID_AGENDA")},
         {
             F(QStringLiteral("ID_AGENDA"), FieldType::Integer, QStringLiteral("ID Agenda"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("HH_INICIAL"), FieldType::DateTime, QStringLiteral("Início"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("HH_FINAL"), FieldType::DateTime, QStringLiteral("Fim"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("MOTIVO"), FieldType::Text, QStringLiteral("Motivo"), 20, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("CONTEXTO"), FieldType::Text, QStringLiteral("Contexto"), 40, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ANOTACAO"), FieldType::LongText, QStringLiteral("Anotações"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SITUACAO"), FieldType::Text, QStringLiteral("Situação"), 20, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("VR_CONSULTA"), FieldType::Float, QStringLiteral("Valor da Consulta"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("#,##0.00")),
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_PACIENTE"), FieldType::Integer, QStringLiteral("ID Paciente"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_CONVENIO"), FieldType::Integer, QStringLiteral(""), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PACIENTE"), FieldType::Text, QStringLiteral("Paciente"), 60, QStringLiteral("C"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_CONVENIO"), FieldType::Text, QStringLiteral("Convênio"), 40, QStringLiteral("D"), QStringLiteral("NOME_CURTO"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSEspecializacao"), QStringLiteral("SELECT A.ID_PROFISSIONAL, A.ID_ESPECIALIDADE, A.DUMMY, B.NOME AS NO_PROFISSIONAL, C.NOME AS NO_ESPECIALIDADE FROM ESPECIALIZACAO A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL JOIN ESPECIALIDADE C ON C.ID_ESPECIALIDADE = A.ID_ESPECIALIDADE"), QStringLiteral("ESPECIALIZACAO"),
         {QStringLiteral("ID_PROFISSIONAL"), QStringLiteral("ID_ESPECIALIDADE")},
         {
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_ESPECIALIDADE"), FieldType::Integer, QStringLiteral("ID Especialidade"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("DUMMY"), FieldType::Text, QStringLiteral(""), 1, QStringLiteral("A"), QStringLiteral(""), false, false, true, QStringLiteral("")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_ESPECIALIDADE"), FieldType::Text, QStringLiteral("Especialidade"), 60, QStringLiteral("C"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSConvenio"), QStringLiteral("SELECT ID_CONVENIO, ANS, NOME_CURTO, NOME_LONGO, SITUACAO FROM CONVENIO"), QStringLiteral("CONVENIO"),
         {QStringLiteral("ID_CONVENIO")},
         {
             F(QStringLiteral("ID_CONVENIO"), FieldType::Integer, QStringLiteral("ID Convênio"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ANS"), FieldType::Integer, QStringLiteral(""), 0, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME_CURTO"), FieldType::Text, QStringLiteral("Nome Curto"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME_LONGO"), FieldType::Text, QStringLiteral("Nome Longo"), 80, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SITUACAO"), FieldType::Text, QStringLiteral("Situação"), 10, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSParametro"), QStringLiteral("SELECT A.ID_PROFISSIONAL, A.DOM, A.SEG, A.TER, A.QUA, A.QUI, A.SEX, A.SAB, A.TEMPO_CONSULTA, A.VR_CONSULTA, B.NOME AS NO_PROFISSIONAL FROM PARAMETRO A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL"), QStringLiteral("PARAMETRO"),
         {QStringLiteral("ID_PROFISSIONAL")},
         {
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral(""), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("DOM"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SEG"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("TER"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("QUA"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("QUI"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SEX"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SAB"), FieldType::Text, QStringLiteral(""), 23, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("TEMPO_CONSULTA"), FieldType::SmallInt, QStringLiteral("Tempo da Consulta"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("VR_CONSULTA"), FieldType::Float, QStringLiteral("Valor da Consulta"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("#,##0.00")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSExame"), QStringLiteral("SELECT ID_EXAME, DESCRICAO FROM EXAME"), QStringLiteral("EXAME"),
         {QStringLiteral("ID_EXAME")},
         {
             F(QStringLiteral("ID_EXAME"), FieldType::Integer, QStringLiteral("ID Exame"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("DESCRICAO"), FieldType::Text, QStringLiteral("Descrição"), 60, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSPedidoExame"), QStringLiteral("SELECT A.ID_PEDIDO_EXAME, A.DATA, A.VALIDADE, A.ID_PROFISSIONAL, A.ID_PACIENTE, A.ID_AGENDA, B.NOME AS NO_PROFISSIONAL, C.NOME AS NO_PACIENTE FROM PEDIDO_EXAME A JOIN PROFISSIONAL B ON B.ID_PROFISSIONAL = A.ID_PROFISSIONAL JOIN PACIENTE C ON C.ID_PACIENTE = A.ID_PACIENTE"), QStringLiteral("PEDIDO_EXAME"),
         {QStringLiteral("ID_PEDIDO_EXAME")},
         {
             F(QStringLiteral("ID_PEDIDO_EXAME"), FieldType::Integer, QStringLiteral("ID Pedido"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("DATA"), FieldType::Date, QStringLiteral("Data"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("VALIDADE"), FieldType::SmallInt, QStringLiteral("Validade"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("ID_PACIENTE"), FieldType::Integer, QStringLiteral("ID Paciente"), 0, QStringLiteral("A"), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_AGENDA"), FieldType::Integer, QStringLiteral("ID Agenda"), 0, QStringLiteral("A"), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PROFISSIONAL"), FieldType::Text, QStringLiteral("Profissional"), 60, QStringLiteral("B"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
             F(QStringLiteral("NO_PACIENTE"), FieldType::Text, QStringLiteral("Paciente"), 60, QStringLiteral("C"), QStringLiteral("NOME"), true, false, false, QStringLiteral("")),
         }},
        {QStringLiteral("DSUsuario"), QStringLiteral("SELECT ID_USUARIO, ID_PROFISSIONAL, NOME, SENHA, PERFIL, SITUACAO, SENHA_HASH FROM USUARIO"), QStringLiteral("USUARIO"),
         {QStringLiteral("ID_USUARIO")},
         {
             F(QStringLiteral("ID_USUARIO"), FieldType::Integer, QStringLiteral("ID Usuário"), 0, QStringLiteral(""), QStringLiteral(""), false, true, false, QStringLiteral("")),
             F(QStringLiteral("ID_PROFISSIONAL"), FieldType::Integer, QStringLiteral("ID Profissional"), 0, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("NOME"), FieldType::Text, QStringLiteral("Nome"), 60, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SENHA"), FieldType::Text, QStringLiteral("Senha"), 32, QStringLiteral(""), QStringLiteral(""), false, false, true, QStringLiteral("")),
             F(QStringLiteral("PERFIL"), FieldType::Text, QStringLiteral("Perfil"), 20, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SITUACAO"), FieldType::Text, QStringLiteral("Situação"), 40, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
             F(QStringLiteral("SENHA_HASH"), FieldType::Text, QStringLiteral("Senha protegida"), 128, QStringLiteral(""), QStringLiteral(""), false, false, false, QStringLiteral("")),
         }},
    };
    // The list is a function-local static, initialised once on first call even across threads. It
    // lives until the program ends, so pointers from FindDataSetDef or from field() on these
    // entries stay valid.
    return sets;
}

// Searches linearly and returns the first set whose name matches without regard to case, e.g.
// "dslocal" finds DSLocal. An unknown name gives null, so callers must check before use.
const DataSetDef* FindDataSetDef(const QString& name)
{
    for (const DataSetDef& set : ApplicationDataSets())
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    return nullptr;
}
