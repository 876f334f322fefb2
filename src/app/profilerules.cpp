/*
 * Decides, per action and profile, from a fixed table whose four flag columns follow the order of
 * UserProfiles(). Actions not in the table are not restricted.
 */
#include "app/profilerules.h"

#include <array>

namespace {

struct ProfileRow {
    const char* action;
    // The column order must match UserProfiles(), because the profile's index there picks the
    // flag.
    std::array<bool, 4> allowed;   // Gestor, Profissional, Secretaria, Apoio
};

constexpr ProfileRow ProfileTable[] = {
    {"acAgendar", {true, true, true, false}},
    {"acLembretes", {true, true, true, false}},
    {"acRealizarConsulta", {true, true, false, false}},
    {"acHistoricoPaciente", {true, true, false, false}},
    {"acEmitirReceita", {true, true, true, false}},
    {"acEmitirAtestado", {true, true, true, false}},
    {"acSolicitarExame", {true, true, true, false}},
    {"acEmitirRecibo", {true, true, true, false}},
    {"acProfissionalAgenda", {true, true, true, false}},
    {"acPacienteAgenda", {true, true, true, false}},
    {"acListaLigacoes", {true, true, true, false}},
    {"acCadastrarUsuario", {true, false, false, false}},
    {"acAuditoria", {true, false, false, false}},
};

const ProfileRow* FindRow(const QString& actionName)
{
    // The first row with the name wins, and the scan is linear over the thirteen rows.
    for (const ProfileRow& row : ProfileTable)
        if (actionName == QLatin1String(row.action))
            return &row;
    return nullptr;
}

} // namespace

const QStringList& UserProfiles()
{
    static const QStringList profiles = {u"Gestor"_qs, u"Profissional"_qs, u"Secretaria"_qs, u"Apoio"_qs};
    return profiles;
}

bool IsProfileControlled(const QString& actionName) { return FindRow(actionName) != nullptr; }

bool ActionAllowedForProfile(const QString& actionName, const QString& profile)
{
    const ProfileRow* row = FindRow(actionName);
    if (!row)
        return true;
    // Exact match: "gestor" gives -1 and so false. "Secretaria" gives 2, so acRealizarConsulta is
    // refused and acAgendar allowed.
    const qsizetype column = UserProfiles().indexOf(profile);   // exact, letter case included
    return column >= 0 && row->allowed[size_t(column)];
}
