/*
 * Reads and writes the group bar's open flags and panel width through the INI helpers, with one
 * key per group built from its name plus "Opened".
 */
#include "app/groupbarstate.h"

#include "core/inifile.h"

namespace {

const QString Section = QStringLiteral("RzGroupBar");
const QString WidthKey = QStringLiteral("RzSizePanel");

QString OpenedKey(const QString& group) { return group + QStringLiteral("Opened"); }

} // namespace

GroupBarState ReadGroupBarState(const QString& iniPath, const QStringList& groupNames)
{
    GroupBarState state;
    for (const QString& group : groupNames)
        state.opened[group] = IniReadString(iniPath, Section, OpenedKey(group), u"1"_qs).trimmed() != u"0";
    bool ok = false;
    const int width = IniReadString(iniPath, Section, WidthKey, QString::number(DefaultGroupPanelWidth)).trimmed().toInt(&ok);
    // "abc", "0" or "-5" give 250; "300" gives 300.
    state.panelWidth = ok && width > 0 ? width : DefaultGroupPanelWidth;
    return state;
}

QString WriteGroupBarState(const QString& iniPath, const GroupBarState& state)
{
    const auto failure = [&] { return QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(iniPath); };
    // Groups are written in the map's name order, and the first failed write stops the rest.
    for (auto it = state.opened.cbegin(); it != state.opened.cend(); ++it)
        if (!IniWriteString(iniPath, Section, OpenedKey(it.key()), it.value() ? u"1"_qs : u"0"_qs))
            return failure();
    if (!IniWriteString(iniPath, Section, WidthKey, QString::number(state.panelWidth)))
        return failure();
    return QString();
}
