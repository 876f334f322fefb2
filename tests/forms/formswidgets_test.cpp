/*
 * Qt Test suite that drives the form widgets and helpers with simulated keys and clicks: time edit
 * completion and focus, phone masking, message and question boxes, the Portuguese translator, pick
 * lists, file listing and printing. Each data-driven test has a matching _data slot that supplies
 * its rows. RecordingMessages captures the messages the code under test shows, and WithMessageBox
 * answers real modal boxes from inside their own event loop. Tests that install a message service
 * or translators undo that before their comparisons, because a failing QCOMPARE returns at once
 * and would otherwise leave the change in place for later tests.
 */
#include "forms/foldersandprinting.h"
#include "forms/messageboxservice.h"
#include "forms/phonefield.h"
#include "forms/picklists.h"
#include "forms/portuguesetexts.h"
#include "forms/timeedit.h"

#include "recordingmessages.h"
#include "testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// A window with a time edit followed by an ordinary edit, the time edit focused.
struct TimeEditWindow {
    // Declared before the two edits so that it exists when their initialisers pass &window; as
    // their parent it also deletes them.
    QWidget window;
    TimeEdit* edit = new TimeEdit(&window);
    QLineEdit* next = new QLineEdit(&window);

    // Qt's default tab order follows creation order, so Tab and Return in the edit move the focus
    // to next, which the tests check.
    TimeEditWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
    }

    // Returns false when the window never becomes active or the edit doesn't take the focus, so
    // callers wrap it in QVERIFY. The text is set before the focus arrives, so focus-in handling
    // already sees it, as with "07:15" in the Escape test.
    bool showFocused(const QString& text = QString())
    {
        edit->setText(text);
        window.show();
        window.activateWindow();
        // Key events only reach a widget in the active window, so the test waits for activation
        // rather than typing at once.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus(Qt::TabFocusReason);
        return edit->hasFocus();
    }
};

// Runs `answer` on the first message box that opens while `action` runs.
void WithMessageBox(const std::function<void()>& action, const std::function<void(QMessageBox*)>& answer)
{
    // The box's exec() runs its own event loop inside action(), and the timer still fires there
    // every 10 ms. Stopping the timer means answer runs once, and answer must close the box or
    // action() never returns. If no box opens, action() simply returns and the timer dies with
    // this scope.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            answer(box);
        }
    });
    poll.start();
    action();
}

// Sorted so the comparison doesn't depend on the platform's button order.
QStringList ButtonTexts(const QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// Removes and deletes the translators that are direct children of the application, so the
// Portuguese texts installed by one test don't change the button texts seen by later tests.
void RemoveInstalledTranslators()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

// Each private slot runs as a test, and a slot named X_data supplies the rows that slot X fetches
// with QFETCH.
class FormsWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void timeEditCompletesOnLeaving_data();
    void timeEditCompletesOnLeaving();
    void timeEditEnterMovesOn();
    void timeEditEscapeRestoresAndColours();

    void phoneFieldWhileTyping_data();
    void phoneFieldWhileTyping();

    void questionBox_data();
    void questionBox();
    void informationBox();

    void translatorTexts_data();
    void translatorTexts();
    void installedTranslatorReachesQtDialogs();
    void standardTextLookup();

    void pickLists();
    void listFiles_data();
    void listFiles();
    void printedLines_data();
    void printedLines();
    void printRichText();
};

// An empty message means the text must be accepted silently. For example, "1a2b" loses its
// letters, leaving "12", which completes as "12:00". Three digits "830" complete as "83:00", a
// value that is then rejected with a warning.
void FormsWidgetsTest::timeEditCompletesOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QString>("message");

    QTest::newRow("one digit") << "8" << "08:00" << "";
    QTest::newRow("two digits") << "14" << "14:00" << "";
    QTest::newRow("four digits") << "0830" << "08:30" << "";
    QTest::newRow("letters are not typed") << "1a2b" << "12:00" << "";
    QTest::newRow("at most five characters") << "123456" << "12:34" << "";
    QTest::newRow("empty is accepted") << "" << "" << "";
    QTest::newRow("three digits, no time of day") << "830" << "83:00" << "\"83:00\" não é uma hora válida!";
    QTest::newRow("hour and minutes out of range") << "2575" << "25:75" << "\"25:75\" não é uma hora válida!";
}

// Tab leaves the edit. With no message expected, it waits 20 ms so that a deferred warning would
// have time to show, then expects the focus on next. With a message expected, QTRY waits for it,
// and the rejected edit must hold the focus.
void FormsWidgetsTest::timeEditCompletesOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(QString, message);

    RecordingMessages messages;
    TimeEditWindow w;
    QVERIFY(w.showFocused());
    QTest::keyClicks(w.edit, typed);
    QTest::keyClick(w.edit, Qt::Key_Tab);

    QCOMPARE(w.edit->text(), completed);
    if (message.isEmpty()) {
        QTest::qWait(20);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(w.next->hasFocus());
    } else {
        QTRY_COMPARE(messages.texts, QStringList{message});
        QCOMPARE(messages.kinds.first(), MessageKind::Warning);
        QVERIFY(w.edit->hasFocus());
    }
}

// Return first moves the focus on like Tab. The rejection then hands the focus back
// asynchronously, hence QTRY_VERIFY. A valid time typed afterwards and confirmed with keypad Enter
// adds no message, so the count stays at one.
void FormsWidgetsTest::timeEditEnterMovesOn()
{
    RecordingMessages messages;
    TimeEditWindow w;
    QVERIFY(w.showFocused());
    QTest::keyClicks(w.edit, "930");
    QTest::keyClick(w.edit, Qt::Key_Return);
    QVERIFY(w.next->hasFocus());
    QCOMPARE(w.edit->text(), QStringLiteral("93:00"));
    QTRY_VERIFY(w.edit->hasFocus());  // rejected: the edit takes the focus back
    QCOMPARE(messages.last(), QStringLiteral("\"93:00\" não é uma hora válida!"));

    // Typed again, the focus goes on for good.
    w.edit->selectAll();
    QTest::keyClicks(w.edit, "0930");
    QTest::keyClick(w.edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.edit->text(), QStringLiteral("09:30"));
    QTest::qWait(20);
    QVERIFY(w.next->hasFocus());
    QCOMPARE(messages.texts.size(), 1);
}

// The edit's Base colour is white while unfocused and the tooltip colour while focused. The first
// check makes sure those two colours really differ, so the colour checks can show something.
// Escape brings back the text held on entry, "07:15", and must not close the window. Leaving
// afterwards restores white and raises no warning.
void FormsWidgetsTest::timeEditEscapeRestoresAndColours()
{
    RecordingMessages messages;
    TimeEditWindow w;
    const QColor infoTip = w.edit->palette().color(QPalette::ToolTipBase);
    QVERIFY(infoTip != QColor(Qt::white));
    QCOMPARE(w.edit->palette().color(QPalette::Base), QColor(Qt::white));

    QVERIFY(w.showFocused(QStringLiteral("07:15")));
    QCOMPARE(w.edit->palette().color(QPalette::Base), infoTip);

    w.edit->selectAll();
    QTest::keyClicks(w.edit, "18");
    QCOMPARE(w.edit->text(), QStringLiteral("18"));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.edit->text(), QStringLiteral("07:15"));
    QVERIFY(w.window.isVisible());

    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(w.edit->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(w.edit->text(), QStringLiteral("07:15"));
    QVERIFY(messages.texts.isEmpty());
}

// Example "backspace over the bracket": the caret at 5 sits after "(41) ". Backspace removes the
// digit 1 rather than a mask character, leaving nine digits 433334444, shown as "(43) 3334-444"
// with the caret at 2, after "(4". With eleven digits, five of them come before the dash, as in
// "(47) 13333-4444".
void FormsWidgetsTest::phoneFieldWhileTyping_data()
{
    QTest::addColumn<QString>("stored");   // shown first, as a register shows a kept number
    QTest::addColumn<int>("caret");        // where the user then puts the caret
    QTest::addColumn<QString>("keys");     // typed there; "\b" is Backspace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("value");    // what the register would store

    QTest::newRow("typed from empty") << "" << 0 << "4133334444" << "(41) 3333-4444" << 14 << "4133334444";
    QTest::newRow("kept with blanks, left alone") << " 4133334444 " << 14 << "" << "(41) 3333-4444" << 14
                                                  << "4133334444";
    QTest::newRow("a digit into the area code") << "4133334444" << 2 << "7" << "(47) 13333-4444" << 5
                                                << "47133334444";
    QTest::newRow("the area code completed") << "" << 0 << "41" << "(41" << 3 << "41";
    QTest::newRow("first digit after the area code") << "" << 0 << "419" << "(41) 9" << 6 << "419";
    QTest::newRow("backspace over the bracket") << "4133334444" << 5 << "\b" << "(43) 3334-444" << 2
                                                << "433334444";
}

// Keys are sent one at a time so the mask reformats after each one. The character "\b" becomes
// Backspace and the rest go as Latin-1 characters. PhoneValue must yield only the digits, whatever
// the mask shows.
void FormsWidgetsTest::phoneFieldWhileTyping()
{
    QFETCH(QString, stored);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, caretAfter);
    QFETCH(QString, value);
    QLineEdit edit;
    MakePhoneField(&edit);
    ShowStoredPhone(&edit, stored);
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setCursorPosition(caret);
    for (QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClick(&edit, key.toLatin1());
    }
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.cursorPosition(), caretAfter);
    QCOMPARE(PhoneValue(&edit), value);
}

// By these rows the default name matches "Yes" in any letter case, and every other name, even
// "Sim", makes No the default.
void FormsWidgetsTest::questionBox_data()
{
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<bool>("clickYes");
    QTest::addColumn<bool>("defaultIsYes");

    QTest::newRow("default Yes, answered Yes") << "Yes" << true << true;
    QTest::newRow("default yes in any case, answered No") << "yEs" << false << true;
    QTest::newRow("default No, answered Yes") << "No" << true << false;
    QTest::newRow("any other name gives No") << "Sim" << false << false;
}

// answer starts as the opposite of the click, so the last comparison proves that AskYesNo returned
// the clicked button rather than leaving the variable alone. The values are copied out inside the
// callback because the box is gone once action() returns.
void FormsWidgetsTest::questionBox()
{
    QFETCH(QString, defaultButton);
    QFETCH(bool, clickYes);
    QFETCH(bool, defaultIsYes);

    MessageBoxService service;
    MessageService* previous = SetMessageService(&service);
    QString caption, text;
    QStringList buttons;
    QString defaultText;
    bool answer = !clickYes;
    WithMessageBox([&] { answer = AskYesNo(QStringLiteral("Eliminar o registro?"), defaultButton); },
                   [&](QMessageBox* box) {
                       caption = box->windowTitle();
                       text = box->text();
                       buttons = ButtonTexts(box);
                       defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
                       box->button(clickYes ? QMessageBox::Yes : QMessageBox::No)->click();
                   });
    SetMessageService(previous);

    QCOMPARE(caption, QStringLiteral("Confirmação"));
    QCOMPARE(text, QStringLiteral("Eliminar o registro?"));
    QCOMPARE(buttons, QStringList({QStringLiteral("&Não"), QStringLiteral("&Sim")}));
    QCOMPARE(defaultText, defaultIsYes ? QStringLiteral("&Sim") : QStringLiteral("&Não"));
    QCOMPARE(answer, clickYes);
}

// Checks the one-button information box and the caption for each message kind. The loop then
// requires each box to be at least as wide as its title measured in a bold copy of the box font
// plus CaptionBarExtras, even for a text as short as "Ok!"; on failure it prints the width.
void FormsWidgetsTest::informationBox()
{
    MessageBoxService service;
    MessageService* previous = SetMessageService(&service);
    QString caption;
    QStringList buttons;
    WithMessageBox([] { ShowInformation(QStringLiteral("Registro salvo.")); },
                   [&](QMessageBox* box) {
                       caption = box->windowTitle();
                       buttons = ButtonTexts(box);
                       box->button(QMessageBox::Ok)->click();
                   });
    SetMessageService(previous);

    QCOMPARE(caption, QStringLiteral("Informação"));
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(MessageCaption(MessageKind::Warning), QStringLiteral("Aviso"));
    QCOMPARE(MessageCaption(MessageKind::Error), QStringLiteral("Erro"));
    QCOMPARE(MessageCaption(MessageKind::Plain), QStringLiteral("Quelvo 2016"));

    // A short text still leaves the caption room in the title bar.
    for (QMessageBox* box : {CreateMessageBox(MessageKind::Plain, QStringLiteral("Ok!")),
                             CreateQuestionBox(QStringLiteral("Sair?"), false)}) {
        box->show();
        QFont bold = box->font();
        bold.setBold(true);
        const int caption = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        QVERIFY2(box->width() >= caption + CaptionBarExtras, qPrintable(QString::number(box->width())));
        delete box;
    }
}

// An empty expected value marks a source that the table does not translate, so Qt keeps looking in
// other installed translators. Some entries add an accelerator, as with "Help" giving "&Ajuda".
void FormsWidgetsTest::translatorTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("yes") << "QPlatformTheme" << "&Yes" << "&Sim";
    QTest::newRow("no") << "QPlatformTheme" << "&No" << "&Não";
    QTest::newRow("ok") << "QPlatformTheme" << "OK" << "OK";
    QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "Cancelar";
    QTest::newRow("help button") << "QPlatformTheme" << "Help" << "&Ajuda";
    QTest::newRow("close") << "QPlatformTheme" << "Close" << "&Fechar";
    QTest::newRow("retry") << "QPlatformTheme" << "Retry" << "&Repetir";
    QTest::newRow("abort") << "QPlatformTheme" << "Abort" << "Abortar";
    QTest::newRow("yes to all") << "QPlatformTheme" << "Yes to &All" << "Sim para &Todos";
    QTest::newRow("no to all") << "QPlatformTheme" << "N&o to All" << "N&ão para Todos";
    QTest::newRow("gnome cancel") << "QGnomeTheme" << "&Cancel" << "Cancelar";
    QTest::newRow("not in the table: left to Qt") << "QPlatformTheme" << "Save" << "";
    QTest::newRow("other context: left to Qt") << "QLineEdit" << "&Yes" << "";
}

// The second check tells null from empty: an untranslated source must give a null string, not an
// empty translation.
void FormsWidgetsTest::translatorTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);

    const PortugueseTexts texts;
    const QString translated = texts.translate(context.toUtf8().constData(), source.toUtf8().constData());
    QCOMPARE(translated, expected);
    QCOMPARE(translated.isNull(), expected.isEmpty());
}

void FormsWidgetsTest::installedTranslatorReachesQtDialogs()
{
    InstallPortugueseTexts(*qApp);
    InstallPortugueseTexts(*qApp);  // a second call changes nothing
    QCOMPARE(qApp->findChildren<PortugueseTexts*>().size(), 1);

    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"), QStringLiteral("Continuar?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    const QString cancel = box.button(QMessageBox::Cancel)->text();
    QDialogButtonBox buttons(QDialogButtonBox::Help | QDialogButtonBox::Save);
    const QString help = buttons.button(QDialogButtonBox::Help)->text();
    const QString save = buttons.button(QDialogButtonBox::Save)->text();
    const bool qtCatalogue = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                           + QStringLiteral("/qtbase_pt_BR.qm"));
    RemoveInstalledTranslators();

    QCOMPARE(yes, QStringLiteral("&Sim"));
    QCOMPARE(no, QStringLiteral("&Não"));
    QCOMPARE(cancel, QStringLiteral("Cancelar"));
    QCOMPARE(help, QStringLiteral("&Ajuda"));  // ours wins over Qt's own catalogue
    if (qtCatalogue)
        QCOMPARE(save, QStringLiteral("Salvar"));  // what the table leaves out, Qt's catalogue gives
}

// The same source can differ by group: "Confirm" gives "Confirmação" in the default group and
// "Confirmar" as a navigator hint. A text missing from the table comes back unchanged.
void FormsWidgetsTest::standardTextLookup()
{
    QCOMPARE(PortugueseText(QStringLiteral("First record")), QStringLiteral("Primeiro registro"));
    QCOMPARE(PortugueseText(QStringLiteral("Last record")), QStringLiteral("Último registro"));
    QCOMPARE(PortugueseText(QStringLiteral("Delete record?")), QStringLiteral("Excluir o registro?"));
    QCOMPARE(PortugueseText(QStringLiteral("Confirm")), QStringLiteral("Confirmação"));
    QCOMPARE(PortugueseText(QStringLiteral("Confirm"), StandardTextGroup::NavigatorHint),
             QStringLiteral("Confirmar"));
    QCOMPARE(PortugueseText(QStringLiteral("Abort"), StandardTextGroup::MessageButton), QStringLiteral("Abortar"));
    QCOMPARE(PortugueseText(QStringLiteral("&Abort"), StandardTextGroup::DialogButton), QStringLiteral("&Abortar"));
    QCOMPARE(PortugueseText(QStringLiteral("Help")), QStringLiteral("Ajudar"));
    QCOMPARE(PortugueseText(QStringLiteral("Not a standard text")), QStringLiteral("Not a standard text"));
}

// Each fill replaces what the combo held: the "left over" item is gone, leaving 27 states from AC
// to TO, and later fills give 11 and then 2 items. With true, the marital status items are upper
// case, as item 10 shows; without it, item 9 is mixed case. A null combo must be accepted.
void FormsWidgetsTest::pickLists()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("left over"));
    FillStates(&combo, true);
    QCOMPARE(combo.count(), 27);
    QCOMPARE(combo.itemText(0), QStringLiteral("AC"));
    QCOMPARE(combo.itemText(26), QStringLiteral("TO"));

    FillMaritalStatus(&combo, true);
    QCOMPARE(combo.count(), 11);
    QCOMPARE(combo.itemText(10), QStringLiteral("UNIÃO ESTÁVEL"));
    FillMaritalStatus(&combo);
    QCOMPARE(combo.itemText(9), QStringLiteral("Viúva"));

    FillSex(&combo);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(1), QStringLiteral("Feminino"));
    FillSex(nullptr);  // no combo, nothing to do
}

// The fixture also has a hidden ".hidden.pdf" and a folder "folder.pdf", and neither may be
// listed. "*.*" and a blank mask both match "noext". Full-path rows start with "/", so prefixing
// the folder's absolute path gives the full name.
void FormsWidgetsTest::listFiles_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("extension, letter case ignored") << "*.pdf" << false << QStringList{"A.PDF", "b.pdf"};
    QTest::newRow("every file") << "*.*" << false << QStringList{"A.PDF", "b.pdf", "c.txt", "noext"};
    QTest::newRow("blank mask is every file") << "" << false << QStringList{"A.PDF", "b.pdf", "c.txt", "noext"};
    QTest::newRow("full paths") << "*.txt" << true << QStringList{"/c.txt"};
    QTest::newRow("nothing matches") << "*.rtf" << false << QStringList{};
}

// ListFiles appends to the list it is given, so "kept" must stay first. Its result follows whether
// the list ends up non-empty: with "*.rtf" the first call still returns true because "kept"
// remains, while the empty list gives false.
void FormsWidgetsTest::listFiles()
{
    QFETCH(QString, mask);
    QFETCH(bool, fullPath);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"b.pdf", "A.PDF", "c.txt", "noext", ".hidden.pdf"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.pdf")));

    const QString root = QDir(folder.path()).absolutePath();
    if (fullPath) {
        for (QString& name : expected)
            name.prepend(root);
    }
    QStringList list{QStringLiteral("kept")};
    QCOMPARE(ListFiles(folder.path(), mask, list, fullPath), true);
    QCOMPARE(list, QStringList{QStringLiteral("kept")} + expected);

    QStringList fresh;
    QCOMPARE(ListFiles(folder.path(), mask, fresh, fullPath), !expected.isEmpty());
}

// A title goes first, followed by a blank line. CRLF splits like LF, a trailing newline adds no
// line, inner empty lines stay, and empty text gives no lines at all.
void FormsWidgetsTest::printedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("with title") << "Dipirona\nTomar 1x ao dia" << "Receita"
                                << QStringList{"Receita", "", "Dipirona", "Tomar 1x ao dia"};
    QTest::newRow("without title") << "linha 1\r\nlinha 2\n" << "" << QStringList{"linha 1", "linha 2"};
    QTest::newRow("empty lines kept") << "a\n\nb" << "" << QStringList{"a", "", "b"};
    QTest::newRow("nothing") << "" << "" << QStringList{};
}

void FormsWidgetsTest::printedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QCOMPARE(PrintedLines(text, title), expected);
}

// A PDF into an existing folder must succeed, write a non-empty file and show no message. A folder
// that doesn't exist makes QPainter::begin fail. ignoreMessage expects Qt's warning and also fails
// the test if it never appears. PrintRichText must then return false and show exactly one error
// message.
void FormsWidgetsTest::printRichText()
{
    RecordingMessages messages;
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Primeira linha\nSegunda linha"));
    QTemporaryDir folder;

    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(folder.filePath(QStringLiteral("texto.pdf")));
    QVERIFY(PrintRichText(&edit, QStringLiteral("Título"), &pdf));
    QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
    QVERIFY(messages.texts.isEmpty());

    QPrinter nowhere;
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(folder.filePath(QStringLiteral("no/such/folder/texto.pdf")));
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!PrintRichText(&edit, QString(), &nowhere));
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Erro durante a impressão")});
    QCOMPARE(messages.kinds.first(), MessageKind::Error);
}

QUELVO_TEST(FormsWidgetsTest)
#include "formswidgets_test.moc"
