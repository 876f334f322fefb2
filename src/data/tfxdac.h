#pragma once
// The base data-access module: one connection with a read transaction
// ("Default") and an update transaction ("Update"), and the SQL helpers every
// window reads and writes through. Statement helpers let engine errors (FbError)
// pass to the caller, except GetTableValue and TableCheck.
#include "data/connectiondefinition.h"
#include "data/connectionmessages.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class DataSet;
class SqlScript;
struct DataSetDef;

class TfxDAC {
public:
    // Connects (IniciaConexao); on failure shows the message and throws ProgramEnd.
    TfxDAC();
    virtual ~TfxDAC();
    TfxDAC(const TfxDAC&) = delete;
    TfxDAC& operator=(const TfxDAC&) = delete;

    bool IniciaConexao();
    bool Connected() const { return ADConnection.isAttached(); }
    void Disconnect();
    // Through a server: whether the server still answers this module's connection.
    bool ConnectionAlive();
    // Attaches again after the server went away and came back, quietly: false
    // while the server cannot be reached. Work not committed was lost with the server.
    bool Reconnect();
    const QString& ConnectionName() const { return m_connectionName; }

    FbDatabase ADConnection;
    FbTransaction ADDefaultTransaction{ADConnection, FbTransaction::Mode::ReadOnly};
    FbTransaction ADUpdateTransaction{ADConnection, FbTransaction::Mode::ReadWrite};

    // Transactions
    bool StartDefaultTransaction();
    bool StartUpdateTransaction();
    bool CommitUpdateTransaction(bool retaining = false);
    bool RollbackUpdateTransaction(bool retaining = false);
    bool CommitDefaultTransaction(bool retaining = false);
    bool CommitTrans(const QString& transactionName);
    bool CommitRetainingTrans(const QString& transactionName);
    bool RollbackTrans(const QString& transactionName);
    bool RollbackRetainingTrans(const QString& transactionName);
    virtual qint64 GetNextTransaction();
    FbTransaction& Transaction(const QString& transactionName);

    // Statement objects (owned by the caller)
    std::unique_ptr<FbQuery> InstanciaQuery(const QString& transactionName, bool start);
    std::unique_ptr<FbQuery> InstanciaCommand(const QString& transactionName, bool start);
    std::unique_ptr<SqlScript> InstanciaScript(const QString& transactionName, bool dialog, bool start);
    bool ScriptExecute(SqlScript& script);

    // Statements built as text
    QString ComandoSelect(const QString& sql, const QString& transactionName);
    int ComandoSelectInt(const QString& sql, const QString& transactionName);
    double ComandoSelectDbl(const QString& sql, const QString& transactionName);
    QString ComandoSelectExt(const QString& sql, const QString& transactionName);
    bool QueryExecute(const QString& sql, const QString& transactionName);
    bool ComandoExecute(const QString& sql, const QString& transactionName);
    // The same with positional "?" parameters (long texts and typed values).
    bool ComandoExecute(const QString& sql, const QVariantList& params, const QString& transactionName);
    // Runs the command's text as several statements, one per ";"-ended line group.
    bool ComandoExecute(FbQuery& command);
    std::unique_ptr<FbQuery> GetSelectDataSet(const QString& sql, const QString& transactionName);
    std::unique_ptr<DataSet> GetUpdateDataSet(const QString& sql, const QString& table,
                                              const QString& transactionName);

    // Catalogue and lookups
    QString GetKeyNames(const QString& table, const QString& transactionName);
    int GetMaxInteger(const QString& sql, const QString& transactionName);
    qint64 GetMaxLargeint(const QString& sql, const QString& transactionName);
    bool TableCheck(const QString& table, const QString& transactionName);
    bool TableCheckA(const QString& table, const QString& transactionName, bool start);
    bool FieldCheck(const QString& table, const QString& column, const QString& transactionName);
    QString GetTableValue(const QString& table, const QString& keyColumns, const QString& keyValues,
                          const QString& valueColumns, const QString& transactionName);
    QString GetTableValueEx(const QString& table, const QString& keyValues, const QString& valueColumns,
                            const QString& transactionName);
    QString GetSelectText(const QString& dataSetName) const;
    QString PreparaLocate(const DataSet& dataSet, const QString& keyNames) const;
    bool ExecutaLocate(DataSet& dataSet, const QString& keyNames, const QString& keyValues) const;
    QString GetDefaultInstance() const { return QString(); }   // no registry on this platform

    const QStringList& SelectTextRegistry() const { return tsSelectText; }

protected:
    // Adds "name;SQL" for each of the module's data sets (after connecting).
    void BuildSelectTextRegistry(const QList<const DataSetDef*>& definitions);

private:
    QString FirstRowText(const QString& sql, const QString& transactionName, bool allColumns);

    QStringList tsSelectText;
    QString m_connectionName;
};
