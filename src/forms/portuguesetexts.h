#pragma once
// The Portuguese texts of the toolkit's standard dialogs and data controls:
// message-box captions and buttons, help texts, the record-navigation hints
// and the data controls' own questions. Qt's standard texts are replaced by
// a translator installed before the first window.
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTranslator>

enum class StandardTextGroup {
    Caption,          // message-box captions
    MessageButton,    // buttons of simple message boxes and confirmations
    DialogButton,     // buttons of message dialogs
    Help,
    NavigatorHint,    // hints of the record-navigation bar
    DataControl,      // questions and messages of the data controls
};

struct StandardText {
    StandardTextGroup group;
    const char* english;      // the toolkit's default text
    const char* portuguese;   // shown instead
};

// The whole table, in its fixed order.
const QList<StandardText>& PortugueseTable();
// The Portuguese text of an English standard text: the first entry of the
// group (or of the whole table) that matches; the English text when none does.
QString PortugueseText(const QString& english);
QString PortugueseText(const QString& english, StandardTextGroup group);

class PortugueseTexts final : public QTranslator {
    Q_OBJECT
public:
    explicit PortugueseTexts(QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs Qt's own Brazilian catalogue (when present) and then our table, so
// that ours is asked first. Run once, before the first window; a second call
// does nothing.
void InstallPortugueseTexts(QCoreApplication& application);
