#pragma once
// The application data module: the base module plus the program's named data
// sets, the transaction-limit guard and the appointment lookups.
// Every window creates its own instance, and so its own connection.
#include "data/dataset.h"
#include "data/tfxdac.h"

#include <functional>

class TfDAC : public TfxDAC {
public:
    // Connects, builds the select-text registry and runs the transaction-limit
    // guard; on failure shows the message and throws ProgramEnd.
    TfDAC();
    ~TfDAC() override;

    static constexpr qint64 TransactionLimit = 2146000000;
    // Tests replace the counter read (a real database cannot reach the limit).
    static std::function<qint64(TfDAC&)>& NextTransactionProbe();

    QString RecuperarReceitas(const QString& idAgenda);
    QString RecuperarAtestados(const QString& idAgenda);
    QString RecuperarPedidosExame(const QString& idAgenda);
    QString RecuperarIdAgenda(const QString& idProfissional, const QString& inicio);
    void DSUsuarioBeforePost(DataSet& dataSet);

    DataSet DSLocal;
    DataSet DSProfissional;
    DataSet DSEspecialidade;
    DataSet DSGrupoMedicamento;
    DataSet DSMedicamento;
    DataSet DSPaciente;
    DataSet DSReceita;
    DataSet DSModeloAtestado;
    DataSet DSAtestado;
    DataSet DSAgenda;
    DataSet DSEspecializacao;
    DataSet DSConvenio;
    DataSet DSParametro;
    DataSet DSExame;
    DataSet DSPedidoExame;
    DataSet DSUsuario;

    // The data set of that name (case-insensitive), or nullptr.
    DataSet* DataSetNamed(const QString& name);

private:
    QString IdList(const QString& sql);
    // Each patient, appointment and user row written leaves its trail row in the same transaction.
    void AuditWrites();
    void CheckTransactionLimit();
};
