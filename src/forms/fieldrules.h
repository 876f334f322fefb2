#pragma once
// The field hint and tag convention of edit controls and the checks made
// before saving. A hint reads "label;requirement;document" ("Nome;Obrigatório",
// "CPF;Opcional;CPF"); the integer tag overrides it (-1 required, -2 optional,
// -91/-92 the same without the required style).
#include <QString>
#include <QStringList>

class QObject;

// Dynamic properties "hint" and "tag" of a control.
QString HintOf(const QObject* control);
int TagOf(const QObject* control);
void SetHint(QObject* control, const QString& hint);
void SetTag(QObject* control, int tag);

QString MustHaveValueMessage(const QString& label);   // O campo "x" deve conter valor!
QString InvalidValueMessage(const QString& label);    // O campo "x" não contém valor válido!

// The frame style an edit control takes when the window is shown.
enum class FrameStyle { Required, Normal, AsDesigned };
FrameStyle FrameStyleFor(const QString& hint, int tag);

// The kinds of control the base validation tells apart.
enum class ControlKind { LineEdit, TextBlock, ComboBox, Other };   // TextBlock: date/time, memo, rich text

struct FieldRule {
    QString label;
    QString requirement;   // upper-cased: "OBRIGATÓRIO", "OPCIONAL" or as read
    QString document;      // upper-cased: "CPF", "CNPJ" or as read
    bool required() const { return requirement == QStringLiteral("OBRIGATÓRIO"); }
};

// The rule of a control from its hint and tag; fallbackLabel (the bound
// field's display label or the control's name) names a control whose tag
// decides.
FieldRule ResolveFieldRule(const QString& hint, int tag, const QString& fallbackLabel);

// The message of the first failed check (empty when the content passes).
QString CheckFieldContent(ControlKind kind, const FieldRule& rule, const QString& text,
                          const QStringList& comboItems = {});
