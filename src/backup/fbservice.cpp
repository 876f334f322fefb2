#include "backup/fbservice.h"

#include "data/fbclient.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

using namespace Firebird;

namespace {

// Reads a two-byte little-endian length, as the service answers carry them.
int Length(const unsigned char* p) { return p[0] | (p[1] << 8); }

} // namespace

FbService::FbService(const ServiceTarget& target)
{
    m_service = FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        IService* service = nullptr;
        try {
            spb->insertString(status, isc_spb_user_name, target.user.toUtf8().constData());
            if (!target.password.isEmpty())
                spb->insertString(status, isc_spb_password, target.password.toUtf8().constData());
            const QByteArray name = target.serviceManager.toLocal8Bit();
            service = FbClient::provider()->attachServiceManager(status, name.constData(), spb->getBufferLength(status),
                                                                 spb->getBuffer(status));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
        return service;
    });
}

FbService::~FbService()
{
    if (!m_service)
        return;
    try {
        FbClient::guarded([&](ThrowStatusWrapper* status) { m_service->detach(status); });
    } catch (...) {
        m_service->release();
    }
}

void FbService::backup(const QString& database, const QString& backupFile, int verboseInterval,
                       const LineHandler& lines)
{
    run(verboseInterval, lines, [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_backup);
        spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
        spb->insertString(status, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
    });
}

void FbService::restore(const QString& backupFile, const QString& database, int verboseInterval,
                        const LineHandler& lines)
{
    run(verboseInterval, lines, [&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_restore);
        spb->insertString(status, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
        spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
        spb->insertInt(status, isc_spb_options, isc_spb_res_create);
    });
}

void FbService::run(int verboseInterval, const LineHandler& lines,
                    const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& describe)
{
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            describe(status, spb);
            if (verboseInterval > 0)
                spb->insertTag(status, isc_spb_verbose);
            m_service->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
    readOutput(lines, verboseInterval > 0);
}

void FbService::readOutput(const LineHandler& lines, bool requireEnd)
{
    // Lines until the engine says the job has ended; its failure comes back as
    // the status of the last query.
    const unsigned char request[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(32000);
    bool reading = true;
    QStringList errors;
    bool finished = false;
    for (;;) {
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            m_service->query(status, 0, nullptr, sizeof(request), request, unsigned(answer.size()), answer.data());
        });
        const unsigned char* p = answer.data();
        if (*p != isc_info_svc_line)
            break;
        const int length = Length(p + 1);
        if (length == 0) {
            // An empty line ends the output unless the engine says it is not ready yet.
            const unsigned char flag = p[3];
            if (flag == isc_info_data_not_ready || flag == isc_info_svc_timeout)
                continue;
            break;
        }
        const QString line = QString::fromLocal8Bit(reinterpret_cast<const char*>(p + 3), length);
        // A damaged backup can end "successfully" with only its error lines to tell.
        if (line.contains(QStringLiteral("ERROR:")))
            errors << line.trimmed();
        if (line.contains(QStringLiteral("finishing")))
            finished = true;
        if (reading && lines)
            reading = lines(line);
    }
    if (!errors.isEmpty())
        throw std::runtime_error(errors.join(u'\n').toStdString());
    // The engine's last line of a job that ran to its end; a damaged backup may
    // stop early without any error reaching us.
    if (requireEnd && !finished)
        throw std::runtime_error("O arquivo de backup está incompleto ou danificado.");
}
