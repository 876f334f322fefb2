#include "app/actionicons.h"

#include "app/mainactions.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>

namespace {

struct IconFamily {
    QStringList prefixes;   // action names starting with one of these
    QColor color;
};

// First match wins.
const QList<IconFamily>& Families()
{
    static const QList<IconFamily> families = {
        {{u"acCadastrarUsuario"_qs, u"acLogin"_qs, u"acSair"_qs}, QColor(0x6d, 0x4c, 0x41)},
        {{u"acCadastrar"_qs}, QColor(0x2e, 0x7d, 0x32)},
        {{u"acAgendar"_qs}, QColor(0x15, 0x65, 0xc0)},
        {{u"acRealizarConsulta"_qs, u"acHistoricoPaciente"_qs}, QColor(0x00, 0x83, 0x8f)},
        {{u"acEmitir"_qs, u"acSolicitarExame"_qs}, QColor(0xc6, 0x28, 0x28)},
        {{u"acProfissionalAgenda"_qs, u"acPacienteAgenda"_qs}, QColor(0x6a, 0x1b, 0x9a)},
        {{u"acArquivos"_qs, u"acCentralDocumentos"_qs}, QColor(0xef, 0x6c, 0x00)},
        {{u"acPreferences"_qs, u"acBackupRestore"_qs}, QColor(0x45, 0x5a, 0x64)},
        {{u"Window"_qs}, QColor(0x54, 0x6e, 0x7a)},
    };
    return families;
}

QColor FamilyColor(const QString& name)
{
    for (const IconFamily& family : Families())
        for (const QString& prefix : family.prefixes)
            if (name.startsWith(prefix))
                return family.color;
    return QColor(0x28, 0x35, 0x93);   // help and information
}

// Two letters of the caption: the initials of its first two words, or its first two letters.
QString Mark(const QString& name)
{
    const MainActionDef* definition = FindMainAction(name);
    const QString caption = definition ? definition->caption : name;
    const QStringList words = caption.split(QRegularExpression(u"[\\s/]+"_qs), Qt::SkipEmptyParts);
    if (words.size() >= 2 && words[1].size() > 2)
        return (words[0].left(1) + words[1].left(1)).toUpper();
    return caption.trimmed().left(2).toUpper();
}

QPixmap Tile(const QColor& color, const QString& mark, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color.darker(110));
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    painter.fillPath(path, gradient);
    painter.setPen(color.darker(140));
    painter.drawPath(path);
    QFont font;
    font.setBold(true);
    font.setPixelSize(qMax(7, size * 9 / 20));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, mark);
    return pixmap;
}

} // namespace

QIcon ActionIcon(const QString& actionName)
{
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(actionName); it != cache.cend())
        return *it;
    QIcon icon;
    const QColor color = FamilyColor(actionName);
    const QString mark = Mark(actionName);
    for (int size : {16, 24, 32})
        icon.addPixmap(Tile(color, mark, size));
    cache.insert(actionName, icon);
    return icon;
}
