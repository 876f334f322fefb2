#include "backup/fbservice.h"

#include "data/fbclient.h"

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
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            spb->insertTag(status, isc_action_svc_backup);
            spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
            spb->insertString(status, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
            if (verboseInterval > 0)
                spb->insertInt(status, isc_spb_verbint, verboseInterval);
            m_service->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
    readOutput(lines);
}

void FbService::restore(const QString& backupFile, const QString& database, int verboseInterval,
                        const LineHandler& lines)
{
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            spb->insertTag(status, isc_action_svc_restore);
            spb->insertString(status, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
            spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
            spb->insertInt(status, isc_spb_options, isc_spb_res_create);
            if (verboseInterval > 0)
                spb->insertInt(status, isc_spb_verbint, verboseInterval);
            m_service->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
    readOutput(lines);
}

void FbService::readOutput(const LineHandler& lines)
{
    // Lines until the engine says the job has ended; its failure comes back as
    // the status of the last query.
    const unsigned char request[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(64 * 1024);
    bool reading = true;
    for (;;) {
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            m_service->query(status, 0, nullptr, sizeof(request), request, unsigned(answer.size()), answer.data());
        });
        const unsigned char* p = answer.data();
        if (*p != isc_info_svc_line)
            return;
        const int length = Length(p + 1);
        if (length == 0)
            return;   // no more output: the job has ended
        const QString line = QString::fromLocal8Bit(reinterpret_cast<const char*>(p + 3), length);
        if (reading && lines)
            reading = lines(line);
    }
}
