#include "app/sessionlock.h"

#include "app/tfbloqueio.h"
#include "app/tflogin.h"
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "data/audittrail.h"
#include "forms/tfzregistro.h"
#include "signing/passphrasememory.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScopeGuard>

namespace {

// A register whose "Salvar" is open is in the middle of an include or alter.
bool HasUnsavedEdit(TfzRegistro& registro)
{
    return registro.command(TfzRegistro::Salvar)->isEnabled();
}

} // namespace

SessionLock::SessionLock(QWidget* covered, QMdiArea* windows, std::function<void()> login)
    : QObject(covered), m_covered(covered), m_windows(windows), m_login(std::move(login))
{
    // Queued: the lock's own event loop must not run inside the watcher's timer,
    // where the program's other timers would stand still.
    connect(&m_watcher, &IdleWatcher::idle, this, &SessionLock::lock, Qt::QueuedConnection);
}

SessionLock::~SessionLock() = default;

void SessionLock::lock()
{
    if (m_locked || CurrentUserId.isEmpty())
        return;
    m_locked = true;
    m_watcher.setPaused(true);
    // However the lock ends (an error included), the program is never left covered for good.
    const auto unlock = qScopeGuard([this] {
        delete m_cover;
        m_locked = false;
        m_watcher.setPaused(false);
    });
    Audit::WriteNow({Audit::Locked, QStringLiteral("USUARIO"), CurrentUserId, QString(), QString()});
    // Whoever comes back must type the certificate's passphrase again.
    ForgetSigningPassphrases();

    // What the windows show stays behind the cover; nothing is closed or cleared.
    auto* cover = new QWidget(m_covered);
    cover->setObjectName(QStringLiteral("coverBloqueio"));
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x3a, 0x46));
    cover->setPalette(palette);
    cover->setGeometry(m_covered->rect());
    cover->show();
    cover->raise();
    m_cover = cover;

    for (;;) {
        TfBloqueio dialog(m_covered);
        const int result = dialog.exec();
        // Unlocked, or the program is closing (its event loops end at once from now on).
        if (result != TfBloqueio::SwitchUser)
            break;
        try {
            if (!settleUnsavedWork())
                continue;
            const int loginsBefore = TfLogin::SuccessfulLogins();
            m_login();
            if (TfLogin::SuccessfulLogins() != loginsBefore)
                break;
        } catch (const ProgramEnd&) {
            throw;
        } catch (const std::exception& error) {
            ShowException(error);
        }
        // Nobody logged in, or the change went wrong: the program stays locked for the first user.
    }
}

bool SessionLock::settleUnsavedWork()
{
    QStringList open;
    for (QMdiSubWindow* frame : m_windows->subWindowList()) {
        auto* registro = qobject_cast<TfzRegistro*>(frame->widget());
        if (registro && HasUnsavedEdit(*registro)) {
            const QString title = registro->windowTitle();
            if (AskYesNo(QStringLiteral("A janela \"%1\" tem alterações não salvas. Salvar antes de trocar de usuário?\n"
                                        "(Não: as alterações serão descartadas.)")
                             .arg(title),
                         QStringLiteral("Yes"))) {
                registro->btnSalvarClick();
                if (HasUnsavedEdit(*registro)) {
                    ShowWarning(QStringLiteral("As alterações da janela \"%1\" não puderam ser salvas. Desbloqueie com "
                                               "a sua senha para corrigi-las.")
                                    .arg(title));
                    return false;
                }
            } else {
                registro->btnCancelarClick();
            }
        }
        if (frame->widget())
            open << frame->widget()->windowTitle();
    }
    if (open.isEmpty())
        return true;
    return AskYesNo(QStringLiteral("Para trocar de usuário as janelas abertas serão fechadas: %1. Continuar?")
                        .arg(open.join(QStringLiteral(", "))),
                    QStringLiteral("Yes"));
}
