// Developer tool: opens every window of the program on a small sample office
// and saves a picture of each, in each visual style asked for, so that a
// change to a layout can be looked at without clicking through the program.
//
//   windowshots <output folder> [style ...]      (default: Windows and Metropolis UI Blue)
//
// Runs in a fresh temporary folder with its own embedded database.
#include "agenda/dayrow.h"
#include "agenda/tfagendar.h"
#include "agenda/tfconsultar.h"
#include "agenda/tfeditaragenda.h"
#include "agenda/tfeditarencaixe.h"
#include "agenda/tfparametrizarprofissional.h"
#include "agenda/tfrealizarconsulta.h"
#include "app/actionwindows.h"
#include "documents/tfrptemitirrecibo.h"
#include "app/programwindows.h"
#include "app/sessionlock.h"
#include "app/tfbloqueio.h"
#include "app/tflogin.h"
#include "app/tfbackuprestore.h"
#include "app/tfhistoricoversoes.h"
#include "app/tfinformacoes.h"
#include "app/tfmain.h"
#include "app/tfpreferences.h"
#include "app/tfsobre.h"
#include "core/productinfo.h"
#include "app/tfwelcome.h"
#include "backup/tfbackuprestoretool.h"
#include "app/themes.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/startupfolders.h"
#include "data/sqlscript.h"
#include "data/tfdac.h"
#include "data/tfxdacmanager.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "documents/tfemitiratestado2.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfhistoricopaciente.h"
#include "documents/tfreports.h"
#include "documents/tfsolicitarexame2.h"
#include "doccenter/emailaccounts.h"
#include "doccenter/tfzcentraldocumentos.h"
#include "forms/idlookup.h"
#include "forms/portuguesetexts.h"
#include "forms/tfzregistro.h"
#include "notices/tfmodelosaviso.h"
#include "registers/certificatefilebox.h"
#include "documents/signingprompts.h"
#include "update/tfatualizarversao.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QDateEdit>
#include <QSpinBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Messages go to the console; questions are answered No.
class ConsoleMessages final : public MessageService {
public:
    // Every kind of message is written the same way to stderr, so no message box ever waits for a
    // click while the pictures are being taken.
    void show(MessageKind, const QString& text) override { QTextStream(stderr) << "message: " << text << "\n"; }
    // The default answer passed in the bool is ignored: every question is logged and then answered
    // No, so any window that asks something during the run takes its negative path.
    bool askYesNo(const QString& text, bool) override
    {
        QTextStream(stderr) << "question: " << text << "\n";
        return false;
    }
};

// Given to the login action below: when it is shown it sets the current profile to Gestor and
// accepts itself, so any login the program asks for passes without typing.
class InstantLogin : public QDialog {
protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        CurrentProfile = QStringLiteral("Gestor");
        // Accept is queued on a zero timer rather than called inside showEvent, so the dialog has
        // finished showing, and any exec loop around it is running, before it closes.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Runs the given number of event rounds, six by default, so that layouts, queued slots and short
// timers happen before a picture is taken. DeferredDelete events are sent explicitly in each
// round, so windows closed with deleteLater are gone before the next findChild or grab.
void Settle(int rounds = 6)
{
    // There are several rounds because the events of one round can post further events, such as a
    // relayout queued by a slot.
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Save(QWidget* widget, const QString& path)
{
    // The widget is settled before the grab so that it is painted in its latest state. grab
    // renders this widget and its children only, not other top-level windows over it. The path
    // goes to stdout on success and to stderr on failure, and the caller goes on either way.
    Settle();
    if (!widget->grab().save(path))
        QTextStream(stderr) << "could not write " << path << "\n";
    else
        QTextStream(stdout) << path << "\n";
}

// Runs the SQL file found beside the program on a TfDAC's update transaction and then commits. A
// missing or unreadable file is skipped silently, and the database is left as the program made it.
void SeedSampleOffice(const QString& sqlFile)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    TfDAC module;
    SqlScript script(module.ADUpdateTransaction);
    script.setText(QString::fromUtf8(file.readAll()));
    // A positive result from execute is treated as failure and the collected errors are printed.
    // The commit below runs in either case.
    if (script.execute() > 0)
        QTextStream(stderr) << script.errors().join("\n") << "\n";
    module.CommitUpdateTransaction();
}

// The whole screen, main window and dialogs over it, as the user sees them.
void SaveScreen(const QString& path)
{
    Settle();
    // grabWindow(0) captures the whole primary screen, so the main window and any dialogs over it
    // show together, unlike Save. A missing screen or a failed save is reported on stderr.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(path))
        QTextStream(stderr) << "could not write " << path << "\n";
    else
        QTextStream(stdout) << path << "\n";
}

// A modal window shown on its own, as its caller would fill it.
void SaveDialog(QDialog* dialog, const QString& path, const std::function<void()>& after = {})
{
    // The dialog is shown with show rather than exec so the tool keeps control. after runs once
    // the dialog is visible and settled, so what it types counts as the user's input, and Save
    // settles again before the grab.
    dialog->show();
    Settle();
    if (after)
        after();
    Save(dialog, path);
    // The dialog is hidden and not destroyed, so the caller can pass the same object again with
    // another after, as is done for the login, update and preference windows.
    dialog->hide();
}

// Sample documents in the work folder and two e-mail accounts.
void SeedDocumentCenter()
{
    // The sample office's saved documents, as the program names their files, and some of the user's own.
    for (const char* name : {"Receita_1.pdf", "Receita_2.pdf", "Receita_2_assinada.pdf", "Atestado_1.pdf",
                             "Recibo_1.html", "Pedido_Exame_1.pdf", "Profissional_Agenda.xls",
                             "Historico_Paciente_João_D'Ávila.rtf", "Orientacoes.txt"}) {
        // WorkFolder is joined to the name without a separator, so it must already end in one. The
        // names are read as UTF-8 because some hold accented letters. An existing file is
        // truncated to the word sample, and a file that cannot be opened is skipped.
        QFile file(WorkFolder + QString::fromUtf8(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("sample");
    }
    // Two accounts are written, one on port 587 with ExplicitTLS and one on 465 with ImplicitTLS,
    // so the accounts page shows both kinds. The seventh field is left empty in both.
    SaveEmailAccounts(EmailsIniPath(),
                      {{QStringLiteral("Consultório"), QStringLiteral("smtp.clinicasaojose.com.br"),
                        QStringLiteral("recepcao@clinicasaojose.com.br"), QStringLiteral("587"), QStringLiteral("S"),
                        QStringLiteral("ExplicitTLS"), QString()},
                       {QStringLiteral("Dra. Inês"), QStringLiteral("smtp.gmail.com"),
                        QStringLiteral("ines.almeida@gmail.com"), QStringLiteral("465"), QStringLiteral("S"),
                        QStringLiteral("ImplicitTLS"), QString()}});
}

// A few appointment notices of the coming days in each state, for "Lembretes"
// and the call list.
void SeedNotices()
{
    // One execute block walks the first eight appointments from today onward, in start order. For
    // each one it fills a missing patient e-mail, inserts a confirmation marked as sent three days
    // before the start, and inserts a reminder due one day before.
    TfDAC module;
    // The counter n starts at 0, and mod(n, 4) = 3 selects the fourth and eighth rows. With eight
    // appointments, rows 3 and 7 get Falhou, two attempts and the refusal text; the other six stay
    // Pendente with zero attempts and a null result. With no future appointments the loop inserts
    // nothing.
    module.ComandoExecute(
        "execute block as declare a int; declare s timestamp; declare f timestamp; declare p int; declare r int; "
        "declare n int = 0; begin "
        "for select first 8 ID_AGENDA, HH_INICIAL, HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL from AGENDA "
        "where HH_INICIAL >= current_date order by HH_INICIAL into :a, :s, :f, :p, :r do begin "
        "  update PACIENTE set EMAIL = coalesce(EMAIL, 'paciente' || :p || '@gmail.com') where ID_PACIENTE = :p; "
        "  insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, TENTATIVAS, ENVIADO_EM, RESULTADO, HH_INICIAL, "
        "    HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL) values (:a, 'Confirmação', 0, 'Enviado', 1, "
        "    dateadd(-3 day to :s), 'Enviado para paciente' || :p || '@gmail.com', :s, :f, :p, :r); "
        "  insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, TENTATIVAS, PROXIMA, RESULTADO, HH_INICIAL, "
        "    HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL) values (:a, 'Lembrete', 0, "
        "    iif(mod(:n, 4) = 3, 'Falhou', 'Pendente'), iif(mod(:n, 4) = 3, 2, 0), dateadd(-1 day to :s), "
        "    iif(mod(:n, 4) = 3, 'O servidor recusou um destinatário; a mensagem não foi enviada. "
        "(RCPT failed: 550 5.1.1 User unknown)', null), :s, :f, :p, :r); "
        "  n = n + 1; end end",
        QStringLiteral("Update"));
    // Without this commit the notices would stay inside the open update transaction instead of
    // being written for the windows to read.
    module.CommitUpdateTransaction();
}

// The document center's three pages with a selection, and a sending in progress.
void ShotDocumentCenter(TfMain& mainWindow, const QString& prefix)
{
    // If the action or the window is missing, the function returns silently and these five
    // pictures are skipped.
    QAction* item = mainWindow.action(QStringLiteral("acCentralDocumentos"));
    if (!item)
        return;
    item->trigger();
    // Ten rounds instead of six give the new tab time to open and fill its document list before it
    // is looked up.
    Settle(10);
    auto* center = mainWindow.findChild<TfzCentralDocumentos*>();
    if (!center)
        return;
    // Two documents are selected and moved with btnMover, then another one is selected. The first
    // picture shows both the result of a move and a live selection.
    for (int i : {0, 2})
        center->lstDocumentos->item(i)->setSelected(true);
    center->btnMover->click();
    center->lstDocumentos->item(4)->setSelected(true);
    Save(&mainWindow, prefix + "centraldocumentos.png");
    // Page 1 is filled as a user would fill a message: the sender's password, the recipient, a
    // copy and the body.
    center->pgcCentral->setCurrentIndex(1);
    center->edSenha->setText(QStringLiteral("segredo"));
    center->edDestinatario->setText(QStringLiteral("joao.silva@email.com.br"));
    center->edCopia->setText(QStringLiteral("arquivo@clinicasaojose.com.br"));
    center->mmMensagem->setPlainText(QStringLiteral("Prezado João,\n\nSeguem a receita e o recibo da consulta.\n\n"
                                                    "Atenciosamente,\nClínica São José"));
    Save(&mainWindow, prefix + "centraldocumentos-mensagem.png");
    // SetStatus is called directly to show a sending at 42% and then, with true, an error line,
    // without any mail being sent.
    center->SetStatus(QStringLiteral("Enviando a mensagem... 42%"));
    Save(&mainWindow, prefix + "centraldocumentos-enviando.png");
    center->SetStatus(QStringLiteral("ERRO: Usuário ou senha recusados pelo servidor smtp.gmail.com:465."), true);
    Save(&mainWindow, prefix + "centraldocumentos-erro.png");
    center->pgcCentral->setCurrentIndex(2);
    center->grdContas->selectRow(1);
    Save(&mainWindow, prefix + "centraldocumentos-emails.png");
    // The center is closed so that on the next style pass findChild cannot return this old
    // instance.
    mainWindow.CloseChildWindows();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The Portuguese texts are installed before any window exists, so every picture shows them.
    InstallPortugueseTexts(application);
    ConsoleMessages messages;
    // The console service is installed before anything can report a message. It is unset at the
    // end before messages, a local of main, is destroyed.
    SetMessageService(&messages);
    if (argc < 2) {
        QTextStream(stderr) << "usage: windowshots <output folder> [style ...]\n";
        return 2;
    }
    // The output path is made absolute before the current folder moves to the temporary one below.
    // Otherwise a relative argument would point inside that folder and vanish with it.
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);
    QStringList styles;
    for (int i = 2; i < argc; ++i)
        styles << QString::fromLocal8Bit(argv[i]);
    if (styles.isEmpty())
        styles = {PlainStyleName, QStringLiteral("Metropolis UI Blue")};
    // The sample script is looked for beside the executable, not in the working folder.
    const QString sampleSql = QCoreApplication::applicationDirPath() + QStringLiteral("/sample-office.sql");

    // Everything the program writes, including its database, goes under this folder, which is
    // removed when main returns.
    QTemporaryDir base;
    QDir::setCurrent(base.path());
    // The folders are prepared first because the default reports, the window registrations and the
    // preference writes below use the folder globals it sets up.
    PrepareFolders(base.path(), QCoreApplication::applicationDirPath());
    InstallDefaultReports(ReportsFolder);
    RegisterProgramWindows();
    // With InstantLogin in place, no password is typed when the program asks for a login during
    // the run.
    RegisterActionWindow(QStringLiteral("acLogin"), [] { return new InstantLogin; });
    // Both preferences are written before TfMain is constructed below.
    IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
    // The first style is the one the program starts with.
    IniWriteString(UxPreferencesPath(), "Theme", "SkinName", styles.first());

    TfxDACManager manager;
    TfDAC applicationModule;
    TfMain mainWindow(&manager);
    ReportModules reports;
    // A fixed 1366 by 768 size keeps the pictures comparable from run to run and from style to
    // style.
    mainWindow.resize(1366, 768);
    mainWindow.show();
    Settle(20);
    // Seeding waits until the main window has started and settled. SeedNotices comes last because
    // it reads AGENDA rows, and it adds nothing when there are no appointments from today onward.
    SeedSampleOffice(sampleSql);
    SeedDocumentCenter();
    SeedNotices();

    const QStringList tabActions = {"acCadastrarPaciente", "acCadastrarProfissional", "acCadastrarEspecializacao",
                                    "acCadastrarUsuario", "acCadastrarLocal", "acCadastrarGrupoMedicamento",
                                    "acCadastrarMedicamento", "acCadastrarConvenio", "acCadastrarEspecialidade",
                                    "acCadastrarModeloAtestado", "acCadastrarExame", "acAgendar",
                                    "acRealizarConsulta", "acEmitirReceita", "acSolicitarExame", "acEmitirAtestado",
                                    "acHistoricoPaciente", "acEmitirRecibo", "acProfissionalAgenda",
                                    "acPacienteAgenda", "acLembretes", "acFeriados", "acListaLigacoes",
                                    "acAuditoria"};
    // The booked appointment starts at nine today and, through addSecs(1800), ends at half past
    // nine.
    const QDateTime nine(QDate::currentDate(), QTime(9, 0));
    for (const QString& style : styles) {
        mainWindow.ChooseTheme(style);
        Settle();
        // For example, the style Metropolis UI Blue and the action acCadastrarPaciente give
        // <output>/metropolis-ui-blue-cadastrarpaciente.png, because mid(2) drops the leading ac.
        const QString prefix = output + u'/' + style.toLower().replace(u' ', u'-') + u'-';
        Save(&mainWindow, prefix + "main.png");
        for (const QString& action : tabActions) {
            // A missing action is skipped without a picture, but the child windows are still
            // closed below.
            if (QAction* item = mainWindow.action(action)) {
                item->trigger();
                Settle(10);
                // The history after a search over the year.
                if (auto* history = mainWindow.findChild<TfHistoricoPaciente*>()) {
                    // The search starts on the first of January of the current year and runs
                    // through btnPesquisarClick, as if the button had been clicked.
                    history->edDataInicial()->setDate(QDate(QDate::currentDate().year(), 1, 1));
                    history->btnPesquisarClick();
                    Settle(10);
                }
                Save(&mainWindow, prefix + action.mid(2).toLower() + ".png");
                // A register also on its record page, altering the first row.
                if (auto* form = mainWindow.findChild<TfzRegistro*>()) {
                    auto* alter = form->findChild<QAction*>(QStringLiteral("btnAlterar"));
                    // When altering is disabled, no record picture is taken and nothing needs
                    // cancelling.
                    if (alter && alter->isEnabled()) {
                        alter->trigger();
                        Save(&mainWindow, prefix + action.mid(2).toLower() + "-registro.png");
                        // The professional's certificate file, on its page.
                        if (auto* box = form->findChild<CertificateFileBox*>()) {
                            // Each ancestor whose grandparent is a QTabWidget is made that
                            // widget's current page. A QTabWidget keeps its pages in an internal
                            // stack, so a page's parent is the stack and the stack's parent is the
                            // tab widget, and nested tabs are all turned.
                            for (QWidget* w = box; w; w = w->parentWidget())
                                if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                                    tabs->setCurrentWidget(w);
                            box->edArquivo()->setText(QStringLiteral("/home/ines/Certificados/ines-almeida.pfx"));
                            Save(&mainWindow, prefix + action.mid(2).toLower() + "-certificado.png");
                        }
                        // Cancelling leaves the record unsaved, so the database stays the same for
                        // the next register and the next style.
                        if (auto* cancel = form->findChild<QAction*>(QStringLiteral("btnCancelar")))
                            cancel->trigger();
                    }
                }
            }
            // Each window is closed before the next action, so later findChild calls can only find
            // the window just opened.
            mainWindow.CloseChildWindows();
        }
        ShotDocumentCenter(mainWindow, prefix);

        TfLogin login;
        SaveDialog(&login, prefix + "login.png");
        // A seed user on the published password, "Entrar" offered: it asks for a new one.
        SaveDialog(&login, prefix + "login-senhapadrao.png", [&] {
            login.edIdUsuario->setText(QStringLiteral("1"));
            login.edIdUsuarioExit();
            login.edSenha->setText(QStringLiteral("gestor"));
            login.edSenhaExit();
            login.edNovaSenha->setFocus();
        });
        // The lock asks for the current user's password, so user 3 is set just for the lock and
        // cleared afterwards.
        CurrentUserId = QStringLiteral("3");
        CurrentUserName = QStringLiteral("Secretaria");
        // The lock as a user meets it: the windows covered, the same user's password asked.
        QTimer::singleShot(300, &mainWindow, [&] {
            SaveScreen(prefix + "bloqueio-tela.png");
            if (auto* lock = mainWindow.findChild<TfBloqueio*>())
                static_cast<QDialog*>(lock)->done(TfBloqueio::Unlocked);
        });
        mainWindow.sessionLock()->lock();
        CurrentUserId.clear();
        CurrentUserName.clear();
        TfSenhaCertificado passphrase(QStringLiteral("/home/ines/Certificados/ines-almeida.pfx"), false);
        SaveDialog(&passphrase, prefix + "senhacertificado.png");
        TfParametrizarProfissional hours;
        // The fields are set directly, as a caller would fill them, before the window is shown.
        hours.edIdProfissional->setText("1");
        hours.edNome->setText("Dra. Inês Almeida");
        SaveDialog(&hours, prefix + "parametrizarprofissional.png");
        TfModelosAviso notices(applicationModule);
        SaveDialog(&notices, prefix + "modelosaviso.png");
        AgendaEditorRequest booked;
        booked.idAgenda = QStringLiteral("3");
        booked.idProfissional = QStringLiteral("1");
        booked.noProfissional = QStringLiteral("Dra. Inês Almeida");
        booked.inicio = nine;
        booked.fim = nine.addSecs(1800);
        TfEditarAgenda editor;
        // Booking 3 with professional 1 from nine to half past nine today opens the editor on an
        // existing appointment.
        editor.SetRequest(booked);
        SaveDialog(&editor, prefix + "editaragenda.png");
        // Shown again over the main window for a whole-screen picture, then hidden.
        editor.show();
        SaveScreen(prefix + "editaragenda-tela.png");
        editor.hide();
        // The fit-in request copies the booking and changes only its id and the fitIn flag.
        AgendaEditorRequest fitIn = booked;
        fitIn.idAgenda = QStringLiteral("4");
        fitIn.fitIn = true;
        TfEditarEncaixe fitInEditor;
        fitInEditor.SetRequest(fitIn);
        SaveDialog(&fitInEditor, prefix + "editarencaixe.png");
        TfRealizarConsulta record;
        record.Prepare("1", "1", "Dra. Inês Almeida", QDateTime(QDate::currentDate(), QTime(8, 0)),
                       QDateTime(QDate::currentDate(), QTime(8, 30)));
        SaveDialog(&record, prefix + "registroconsulta.png");
        // The issuing windows from the first consultation, with three items each.
        const auto typeKey = [](QLineEdit* edit, const QString& key) {
            edit->setText(key);
            IdLookup::of(edit)->Lookup();
        };
        TfEmitirReceita2 prescription;
        prescription.SetConsultation("1", QDate::currentDate().toString("dd/MM/yyyy"), "1", "Dra. Inês Almeida", "1",
                                     "João D'Ávila", "1");
        SaveDialog(&prescription, prefix + "emitirreceita2.png", [&] {
            // Medicines 1, 2 and 3 are added, each for seven days. The exam window below adds
            // exams 4, 1 and 2 with the same fasting note.
            for (const char* key : {"1", "2", "3"}) {
                typeKey(prescription.edIdMedicamento(), QString::fromLatin1(key));
                prescription.edDuracao()->setText(QStringLiteral("7 dias"));
                prescription.btnIncluir()->click();
            }
        });
        TfSolicitarExame2 request;
        request.SetConsultation("1", QDate::currentDate().toString("dd/MM/yyyy"), "1", "Dra. Inês Almeida", "1",
                                "João D'Ávila", "1");
        SaveDialog(&request, prefix + "solicitarexame2.png", [&] {
            for (const char* key : {"4", "1", "2"}) {
                typeKey(request.edIdExame(), QString::fromLatin1(key));
                request.edRecomendacao()->setText(QStringLiteral("Jejum de 8 horas"));
                request.btnIncluir()->click();
            }
        });
        TfRptEmitirRecibo receipt;
        receipt.Fill({"1", "1", "Dra. Inês Almeida", "1", "João da Silva", 150});
        SaveDialog(&receipt, prefix + "rptemitirrecibo.png");
        TfEmitirAtestado2 certificate;
        certificate.SetConsultation("1", QDate::currentDate().toString("dd/MM/yyyy"), "1", "Dra. Inês Almeida", "1",
                                    "João D'Ávila", "1");
        SaveDialog(&certificate, prefix + "emitiratestado2.png", [&] {
            certificate.edDiasRepouso()->setValue(3);
            typeKey(certificate.edIdModelo(), QStringLiteral("1"));
        });
        // The update window before, during and after a download.
        TfAtualizarVersao update;
        SaveDialog(&update, prefix + "atualizarversao.png");
        // The outer lambda returns the closure SaveDialog will call later. text and thousandths
        // are captured by value because the outer parameters end with the call, and update by
        // reference because it lives until the end of the pass. On the 0 to 1000 range, 420 shows
        // as 42%.
        const auto progress = [&](const QString& text, int thousandths) {
            return [&update, text, thousandths] {
                update.lblProgresso->setText(text);
                update.lblProgresso->show();
                update.pbProgresso->setRange(0, 1000);
                update.pbProgresso->setValue(thousandths);
                update.pbProgresso->show();
            };
        };
        SaveDialog(&update, prefix + "atualizarversao-baixando.png", progress(QStringLiteral("Download em ... 42%"), 420));
        SaveDialog(&update, prefix + "atualizarversao-concluido.png", progress(QStringLiteral("Download concluído."), 1000));
        // The preference window on both tabs, and the shell's small windows.
        TfPreferences preferences;
        SaveDialog(&preferences, prefix + "preferencias.png");
        // The same dialog is shot again on its operational tab.
        SaveDialog(&preferences, prefix + "preferencias-operacional.png",
                   [&] { preferences.pcPreferences->setCurrentWidget(preferences.tsOperacional); });
        TfWelcome welcome;
        SaveDialog(&welcome, prefix + "welcome.png");
        TfSobre about;
        SaveDialog(&about, prefix + "sobre.png");
        TfInformacoes information;
        SaveDialog(&information, prefix + "informacoes.png");
        TfHistoricoVersoes history;
        SaveDialog(&history, prefix + "historicoversoes.png");
        TfBackupRestore backupRestore;
        SaveDialog(&backupRestore, prefix + "backuprestore.png");
        // The tool during a backup: its window as the engine reports table after table.
        ToolSettings toolSettings;
        toolSettings.productName = ProductInfo.ProductName;
        // DatabaseFolder is joined to the file name without a separator. The restore side copies
        // the backup settings, and both folders point at BackupFolder.
        toolSettings.backup.database = DatabaseFolder + "QUELVO.FDB";
        toolSettings.restore = toolSettings.backup;
        toolSettings.folderBackup = BackupFolder;
        toolSettings.folderRestore = BackupFolder;
        TfBackupRestoreTool tool(toolSettings);
        SaveDialog(&tool, prefix + "backuprestore-ferramenta.png", [&] {
            tool.lblEtapa->setText(QStringLiteral("Fazendo o backup..."));
            // The bar is set to 420 and five lines are appended, as the backup engine would report
            // them, to show a backup in progress.
            tool.pbProgresso->setValue(420);
            for (const char* line : {"gbak:readied database for backup", "gbak:writing data for table AGENDA",
                                     "gbak:20000 records written", "gbak:40000 records written",
                                     "gbak:writing data for table PACIENTE"})
                tool.mmLog->appendPlainText(QLatin1String(line));
        });
    }
    // The printed documents, as PDF files beside the pictures.
    ProgramReports().outputHooks().openFile = [](const QString&) {};
    // These run once, after every style, into the output folder itself. The base name carries no
    // extension, and the format is passed as pdf. Prescriptions 1 and 2 give the normal and
    // special files.
    ProgramReports().Receita(nullptr, "1", QString(), output + "/receita-normal", "pdf", false, 0);
    ProgramReports().Receita(nullptr, "2", QString(), output + "/receita-especial", "pdf", false, 0);
    ProgramReports().PedidoExame(nullptr, "1", QString(), output + "/pedido-exame", "pdf", false, 0);
    ProgramReports().Atestado(nullptr, "1", QString(), output + "/atestado", "pdf", false, 0);
    // The main window is closed before the locals it was given (manager, module, reports) are
    // destroyed at return.
    mainWindow.close();
    SetMessageService(nullptr);
    return 0;
}
