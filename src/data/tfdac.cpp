#include "data/tfdac.h"

#include "core/messageservice.h"
#include "core/programend.h"
#include "core/sqlliterals.h"
#include "data/tmd5.h"

#include <QDateTime>
#include <QLocale>

namespace {

DataSetDef Def(const char* name) { return *FindDataSetDef(QString::fromLatin1(name)); }

} // namespace

std::function<qint64(TfDAC&)>& TfDAC::NextTransactionProbe()
{
    static std::function<qint64(TfDAC&)> probe;
    return probe;
}

TfDAC::TfDAC()
    : DSLocal(*this, Def("DSLocal")),
      DSProfissional(*this, Def("DSProfissional")),
      DSEspecialidade(*this, Def("DSEspecialidade")),
      DSGrupoMedicamento(*this, Def("DSGrupoMedicamento")),
      DSMedicamento(*this, Def("DSMedicamento")),
      DSPaciente(*this, Def("DSPaciente")),
      DSReceita(*this, Def("DSReceita")),
      DSModeloAtestado(*this, Def("DSModeloAtestado")),
      DSAtestado(*this, Def("DSAtestado")),
      DSAgenda(*this, Def("DSAgenda")),
      DSEspecializacao(*this, Def("DSEspecializacao")),
      DSConvenio(*this, Def("DSConvenio")),
      DSParametro(*this, Def("DSParametro")),
      DSExame(*this, Def("DSExame")),
      DSPedidoExame(*this, Def("DSPedidoExame")),
      DSUsuario(*this, Def("DSUsuario"))
{
    QList<const DataSetDef*> definitions;
    for (const DataSetDef& definition : ApplicationDataSets())
        definitions << &definition;
    BuildSelectTextRegistry(definitions);
    DSUsuario.beforePost = [this](DataSet& dataSet) { DSUsuarioBeforePost(dataSet); };
    CheckTransactionLimit();
}

TfDAC::~TfDAC()
{
    // Data sets close their cursors before the connection goes.
    for (DataSet* dataSet : {&DSLocal, &DSProfissional, &DSEspecialidade, &DSGrupoMedicamento, &DSMedicamento,
                             &DSPaciente, &DSReceita, &DSModeloAtestado, &DSAtestado, &DSAgenda, &DSEspecializacao,
                             &DSConvenio, &DSParametro, &DSExame, &DSPedidoExame, &DSUsuario}) {
        try {
            dataSet->close();
        } catch (...) {
        }
    }
}

void TfDAC::CheckTransactionLimit()
{
    if (!Connected())
        return;
    const qint64 next = NextTransactionProbe() ? NextTransactionProbe()(*this) : GetNextTransaction();
    if (next > TransactionLimit) {
        ShowMessage(QStringLiteral("O limite de transações superou 2.146.000.000.\r\n"
                                   "Providencie um backup/restore da base de dados.\r\n"
                                   "Por segurança, a aplicação não será executada!"));
        throw ProgramEnd(QStringLiteral("TransactionLimit"));
    }
}

DataSet* TfDAC::DataSetNamed(const QString& name)
{
    for (DataSet* dataSet : {&DSLocal, &DSProfissional, &DSEspecialidade, &DSGrupoMedicamento, &DSMedicamento,
                             &DSPaciente, &DSReceita, &DSModeloAtestado, &DSAtestado, &DSAgenda, &DSEspecializacao,
                             &DSConvenio, &DSParametro, &DSExame, &DSPedidoExame, &DSUsuario})
        if (dataSet->name().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}

QString TfDAC::IdList(const QString& sql)
{
    auto query = GetSelectDataSet(sql, QStringLiteral("Default"));
    QStringList ids;
    while (query->next())
        ids << query->value(0).toString();
    if (ids.isEmpty())
        return QString();
    return QString::number(ids.size()) + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString TfDAC::RecuperarReceitas(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_RECEITA from RECEITA   where ID_AGENDA = ") + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarAtestados(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_ATESTADO from ATESTADO   where ID_AGENDA = ") + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarPedidosExame(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_PEDIDO_EXAME from PEDIDO_EXAME   where ID_AGENDA = ")
                  + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarIdAgenda(const QString& idProfissional, const QString& inicio)
{
    // The start arrives as the program shows it: dd/MM/yyyy hh:mm[:ss].
    QDateTime start = QDateTime::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!start.isValid())
        start = QDateTime::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm"));
    return ComandoSelect(QStringLiteral(" select ID_AGENDA from AGENDA   where ID_PROFISSIONAL = ")
                             + SqlIntegerOrNull(idProfissional) + QStringLiteral("    and HH_INICIAL      = ")
                             + SqlTimestamp(start),
                         QStringLiteral("Default"));
}

void TfDAC::AlterarSenha(const QString& idUsuario, const QString& digest)
{
    ComandoExecute(QStringLiteral(" update or insert into USUARIO (    ID_USUARIO  , SENHA  ) values (    ")
                       + SqlIntegerOrNull(idUsuario) + QStringLiteral(" , ") + SqlString(digest) + QStringLiteral(" ) "),
                   QStringLiteral("Update"));
}

void TfDAC::DSUsuarioBeforePost(DataSet& dataSet)
{
    // SENHA holds the digest. Only a newly typed password is hashed: a row saved
    // without retyping keeps the digest it already has.
    const QString typed = dataSet.fieldValue(QStringLiteral("SENHA")).toString();
    if (dataSet.state() == DataSet::State::Edit) {
        const QString stored = dataSet.value(dataSet.recNo(), QStringLiteral("SENHA")).toString();
        if (typed == stored)
            return;
    }
    dataSet.setFieldValue(QStringLiteral("SENHA"), TMD5::Digest(typed));
}
