/*
 * Reads and writes the "hint" and "tag" properties of edit controls, resolves them into a
 * FieldRule, picks the frame style, and checks content before saving. ResolveFieldRule feeds
 * CheckFieldContent, which returns the first failing message.
 */
#include "forms/fieldrules.h"

#include "core/formats.h"

#include <QObject>
#include <QVariant>

QString HintOf(const QObject* control) { return control ? control->property("hint").toString() : QString(); }

int TagOf(const QObject* control) { return control ? control->property("tag").toInt() : 0; }

void SetHint(QObject* control, const QString& hint) { control->setProperty("hint", hint); }

void SetTag(QObject* control, int tag) { control->setProperty("tag", tag); }

QString MustHaveValueMessage(const QString& label)
{
    return QStringLiteral("O campo \"%1\" deve conter valor!").arg(label);
}

QString InvalidValueMessage(const QString& label)
{
    return QStringLiteral("O campo \"%1\" não contém valor válido!").arg(label);
}

FrameStyle FrameStyleFor(const QString& hint, int tag)
{
    // The requirement is the hint's second piece, compared upper-cased, so "Obrigatório" and
    // "OBRIGATÓRIO" both match.
    const bool hintRequired = PieceOf(hint, 2).toUpper() == QStringLiteral("OBRIGATÓRIO");
    // For example, the hint "Nome;Obrigatório" with tag 5 gives Required, and tag -91 with no
    // required hint gives AsDesigned.
    if (tag == -1 || hintRequired)
        return FrameStyle::Required;
    if (tag == 0)
        return FrameStyle::Normal;
    return FrameStyle::AsDesigned;
}

FieldRule ResolveFieldRule(const QString& hint, int tag, const QString& fallbackLabel)
{
    FieldRule rule{PieceOf(hint, 1), PieceOf(hint, 2).toUpper(), PieceOf(hint, 3).toUpper()};
    // -91 and -92 behave as -1 and -2 here; they differ only in FrameStyleFor.
    if (tag == -91)
        tag = -1;
    else if (tag == -92)
        tag = -2;
    // When the tag decides, the label comes from fallbackLabel, and the document is found anywhere
    // in the hint. For example, tag -1 with the hint "Documento CNPJ" gives "OBRIGATÓRIO" with
    // "CNPJ". If neither word appears, the third piece stays.
    if (tag == -1 || tag == -2) {
        rule.requirement = tag == -1 ? QStringLiteral("OBRIGATÓRIO") : QStringLiteral("OPCIONAL");
        rule.label = fallbackLabel;
        const QString upper = hint.toUpper();
        if (upper.contains(QStringLiteral("CPF")))
            rule.document = QStringLiteral("CPF");
        else if (upper.contains(QStringLiteral("CNPJ")))
            rule.document = QStringLiteral("CNPJ");
    }
    return rule;
}

QString CheckFieldContent(ControlKind kind, const FieldRule& rule, const QString& text, const QStringList& comboItems)
{
    switch (kind) {
    case ControlKind::LineEdit:
        // The document checks run before the empty check, so an empty required CPF or CNPJ field
        // is judged by the validator first.
        if (rule.document == u"CPF" && (!text.isEmpty() || rule.required()) && !IsValidCPF(text))
            return InvalidValueMessage(rule.label);
        if (rule.document == u"CNPJ" && (!text.isEmpty() || rule.required()) && !IsValidCNPJ(text))
            return InvalidValueMessage(rule.label);
        if (text.isEmpty() && rule.required())
            return MustHaveValueMessage(rule.label);
        return QString();
    case ControlKind::TextBlock:
        if (text.isEmpty() && rule.required())
            return MustHaveValueMessage(rule.label);
        return QString();
    case ControlKind::ComboBox:
        // Membership is an exact, case-sensitive match against the items.
        if (!text.isEmpty() && !comboItems.contains(text))
            return InvalidValueMessage(rule.label);
        if (text.isEmpty() && rule.required())
            return MustHaveValueMessage(rule.label);
        return QString();
    case ControlKind::Other:
        return QString();
    }
    return QString();
}
