/*
 * Wraps one Firebird attachment: attach or create builds a parameter block from the connection
 * settings, opens through the shared provider and keeps the handle, while detach, forget and drop
 * end it in different ways. Engine failures reach callers as FbError through FbClient::guarded.
 * Opening first detaches the current attachment, so an object holds at most one.
 */
#include "data/fbdatabase.h"

#include "data/fbclient.h"

#include <QStringList>

using namespace Firebird;

namespace {

IXpbBuilder* BuildDpb(ThrowStatusWrapper* status, const FbConnectParams& params, bool creating)
{
    IXpbBuilder* dpb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(status, isc_dpb_user_name, params.user.toUtf8().constData());
    // An empty password is left out of the block rather than sent as an empty string.
    if (!params.password.isEmpty())
        dpb->insertString(status, isc_dpb_password, params.password.toUtf8().constData());
    dpb->insertString(status, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
    dpb->insertInt(status, isc_dpb_sql_dialect, params.dialect);
    if (params.forcedWrites >= 0)
        dpb->insertInt(status, isc_dpb_force_write, params.forcedWrites);
    // Per-attachment firebird.conf lines.
    QStringList config;
    if (params.wireCryptRequired)
        config << QStringLiteral("WireCrypt = Required");
    // The timeout goes both into the per-attachment config lines and into its own parameter item.
    if (params.connectTimeout > 0) {
        config << QStringLiteral("ConnectionTimeout = %1").arg(params.connectTimeout);
        dpb->insertInt(status, isc_dpb_connect_timeout, params.connectTimeout);
    }
    if (!config.isEmpty())
        dpb->insertString(status, isc_dpb_config, config.join(QLatin1Char('\n')).toLatin1().constData());
    // Page size and default character set only apply when the database is created.
    if (creating) {
        dpb->insertInt(status, isc_dpb_page_size, 8192);
        dpb->insertString(status, isc_dpb_set_db_charset, "WIN1252");
    }
    return dpb;
}

} // namespace

FbDatabase::~FbDatabase()
{
    try {
        detach();
    } catch (...) {
        // A connection lost under us is released by the client library anyway.
    }
}

void FbDatabase::attach(const FbConnectParams& params) { open(params, false); }

void FbDatabase::create(const FbConnectParams& params) { open(params, true); }

void FbDatabase::open(const FbConnectParams& params, bool creating)
{
    // If detaching the current attachment throws, the new one is not opened.
    detach();
    m_attachment = FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* dpb = BuildDpb(status, params, creating);
        const QByteArray target = params.database.toLocal8Bit();
        IAttachment* attachment = nullptr;
        // The builder is disposed on both paths, so a failed attach does not leak it.
        try {
            const unsigned length = dpb->getBufferLength(status);
            const unsigned char* buffer = dpb->getBuffer(status);
            attachment = creating ? FbClient::provider()->createDatabase(status, target.constData(), length, buffer)
                                  : FbClient::provider()->attachDatabase(status, target.constData(), length, buffer);
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return attachment;
    });
    // Recorded only after the attachment succeeded, since a throw skips this line.
    m_dialect = params.dialect;
}

bool FbDatabase::ping()
{
    if (!m_attachment)
        return false;
    try {
        FbClient::guarded([&](ThrowStatusWrapper* status) { m_attachment->ping(status); });
        return true;
    } catch (...) {
        return false;
    }
}

void FbDatabase::forget()
{
    // Releases the handle without asking the engine to detach.
    if (IAttachment* attachment = std::exchange(m_attachment, nullptr))
        attachment->release();
}

void FbDatabase::detach()
{
    if (!m_attachment)
        return;
    // The member is cleared before detaching, so a failed detach still leaves the object empty;
    // the handle is then released and the error rethrown.
    IAttachment* attachment = std::exchange(m_attachment, nullptr);
    try {
        FbClient::guarded([&](ThrowStatusWrapper* status) { attachment->detach(status); });
    } catch (...) {
        attachment->release();
        throw;
    }
}

void FbDatabase::drop()
{
    if (!m_attachment)
        return;
    FbClient::guarded([&](ThrowStatusWrapper* status) { m_attachment->dropDatabase(status); });
    m_attachment = nullptr;
}
