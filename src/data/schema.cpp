#include "data/schema.h"

#include "core/appglobals.h"
#include "data/schemascripts.h"
#include "data/sqlscript.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

namespace {

const QString Default = QStringLiteral("Default");
const QString Update = QStringLiteral("Update");

int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("\"%1\" não é um número de versão válido em CONTROLE_VERSAO.").arg(text).toStdString());
    return value;
}

// Copies the script into the working slot and runs it; returns the failed
// statements, each failure kept in the program's log.
int RunScript(TfDAC& module, const QString& script, int step)
{
    if (script.trimmed().isEmpty())
        return 0;
    auto runner = module.InstanciaScript(Update, false, true);
    runner->setText(script);
    module.ScriptExecute(*runner);
    for (const QString& error : runner->errors())
        qWarning("Atualização do banco, passo %d: %s", step, qPrintable(error));
    return runner->failedCount();
}

} // namespace

bool RunSchemaStep(TfDAC& module, int step)
{
    UnitOfWork work(module);
    if (RunScript(module, SchemaScripts().value(step), step) != 0)
        return false;   // rolled back; the step's rows are not tried
    work.commitAndContinue();
    if (RunScript(module, DataScripts().value(step), step) == 0)
        work.commit();
    return true;
}

void UpdateRelease()
{
    TfDAC second;
    UnitOfWork work(second);
    second.ComandoExecute(QStringLiteral(" update CONTROLE_VERSAO     set ID_RELEASE = ")
                              + QString::number(ProgramRelease) + QStringLiteral("  where ID = 1 "),
                          Update);
    work.commit();
}

void CheckSchema()
{
    TfDAC module;
    StartupMessage.clear();

    int version = 0;
    int release = 0;
    int from = 0;
    if (module.TableCheck(QStringLiteral("CONTROLE_VERSAO"), Default)) {
        version = ToInt(module.ComandoSelect(
            QStringLiteral(" select coalesce(ID_VERSAO, 0)    from CONTROLE_VERSAO   where ID = 1 "), Default));
        release = ToInt(module.ComandoSelect(
            QStringLiteral(" select coalesce(ID_RELEASE, 0)    from CONTROLE_VERSAO   where ID = 1 "), Default));
        from = version;
    } else {
        RunSchemaStep(module, 1);
        version = 0;
        release = 0;
        from = 1;
    }

    if (from > SchemaVersion || release > ProgramRelease) {
        StartupMessage = QStringLiteral(
            "A versão do banco é incompatível com a versão do aplicativo.\r\n"
            "Execute a opção \"Ajuda > Verificar Versão (verificar atualizações)\" para tentar resolver o problema.");
        return;
    }
    if (version == SchemaVersion && release == ProgramRelease)
        return;

    const int steps = int(SchemaScripts().size()) - 1;
    // A later step marks the database with its own version: run after a failed
    // step it would hide that step for good. Stop at the first one that fails, so
    // the next start tries it again.
    for (int step = from + 1; step <= steps; ++step) {
        if (!RunSchemaStep(module, step))
            break;
    }

    module.CommitUpdateTransaction();
    UnitOfWork work(module);
    if (release != ProgramRelease)
        UpdateRelease();
    work.commit();
}
