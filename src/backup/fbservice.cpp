/*
 * Drives the engine's service manager for backups and restores. The constructor attaches with the
 * target's credentials and the destructor detaches; in between, each job method builds its start
 * request through start() and then keeps querying the service until the job's output ends. backup
 * and restore name files the engine reads and writes itself and only drain text lines, while
 * backupToStream and restoreFromStream carry the backup's bytes inside the queries. OutputLines
 * watches the text for ERROR lines and the closing line and turns them into a ServiceJobError once
 * the output ends.
 */
#include "backup/fbservice.h"

#include "data/fbclient.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

using namespace Firebird;

namespace {

// Reads a two-byte little-endian length, as the service answers carry them.
int Length(const unsigned char* p) { return p[0] | (p[1] << 8); }
// Four-byte little-endian count, as the stdin request carries it: bytes 00 10 00 00 read as 4096.
int Number(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24); }

// The largest answer a two-byte length can describe.
constexpr unsigned AnswerSize = 65000;

// Collects the engine's text lines; its "ERROR:" lines and closing line decide
// how the job ended.
class OutputLines {
public:
    // Keeps a reference to the handler, so it must not outlive it; each one here lives inside a
    // single job method.
    explicit OutputLines(const FbService::LineHandler& lines) : m_lines(lines) {}
    // Error and closing lines are noted even after the handler asked to stop, so hiding the
    // display never hides a failure; once the handler returns false it is not called again.
    void add(const QString& line)
    {
        if (line.contains(QStringLiteral("ERROR:")))
            m_errors << line.trimmed();
        if (line.contains(QStringLiteral("finishing")))
            m_finished = true;
        if (m_reading && m_lines)
            m_reading = m_lines(line);
    }
    // Error lines outrank a missing end: they are thrown joined by newlines and not marked
    // incomplete; with none, a missing closing line is thrown as incomplete only when requireEnd.
    void check(bool requireEnd) const
    {
        if (!m_errors.isEmpty())
            throw ServiceJobError(false, m_errors.join(u'\n'));
        if (requireEnd && !m_finished)
            throw ServiceJobError(true, QString());
    }

private:
    const FbService::LineHandler& m_lines;
    QStringList m_errors;
    bool m_finished = false;
    bool m_reading = true;
};

} // namespace

// The attach request always carries the user, the password only when one is set, and a
// configuration line demanding wire encryption when the target requires it; the builder is
// disposed on success and failure alike.
FbService::FbService(const ServiceTarget& target)
{
    m_service = FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        IService* service = nullptr;
        try {
            spb->insertString(status, isc_spb_user_name, target.user.toUtf8().constData());
            if (!target.password.isEmpty())
                spb->insertString(status, isc_spb_password, target.password.toUtf8().constData());
            if (target.wireCryptRequired)
                spb->insertString(status, isc_spb_config, "WireCrypt = Required");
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

// A failed detach is not thrown out of the destructor; release frees the handle instead.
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

// The engine writes backupFile itself, so the path is as the engine sees it; the verbose tag, and
// with it the demand for a closing line, comes only with a positive verboseInterval.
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
        // Create rather than replace, so this restore makes a new database and never overwrites
        // one.
        spb->insertInt(status, isc_spb_options, isc_spb_res_create);
    });
}

// Every start request is filled by describe in one SPB_START builder, disposed on both paths.
void FbService::start(const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& describe)
{
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* spb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            describe(status, spb);
            m_service->start(status, spb->getBufferLength(status), spb->getBuffer(status));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
}

// The closing line is demanded only when verbose output was asked for.
void FbService::run(int verboseInterval, const LineHandler& lines,
                    const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& describe)
{
    start([&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
        describe(status, spb);
        if (verboseInterval > 0)
            spb->insertTag(status, isc_spb_verbose);
    });
    readOutput(lines, verboseInterval > 0);
}

void FbService::backupToStream(const QString& database, const ChunkSink& sink)
{
    start([&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_backup);
        spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
        // "stdout" as the backup file makes the engine send the backup through the service answers
        // instead of writing a file.
        spb->insertString(status, isc_spb_bkp_file, "stdout");
    });
    // Each query asks for as much of the stream as fits; the answer is the tag, a two-byte length,
    // the bytes and a flag byte.
    const unsigned char request[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> answer(AnswerSize);
    for (;;) {
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            m_service->query(status, 0, nullptr, sizeof(request), request, unsigned(answer.size()), answer.data());
        });
        const unsigned char* p = answer.data();
        if (*p != isc_info_svc_to_eof)
            throw ServiceJobError(false, QStringLiteral("unexpected service answer %1").arg(int(*p)));
        // Length bytes 00 10 give 4096 data bytes at p + 3 and the flag at p + 4099.
        const int length = Length(p + 1);
        const unsigned char flag = p[3 + length];
        if (length > 0)
            sink(reinterpret_cast<const char*>(p + 3), length);
        // Only an empty chunk with the end flag ends the stream; an empty chunk with another flag
        // means nothing was ready yet, and the loop asks again.
        if (flag == isc_info_end && length == 0)
            break;
    }
}

void FbService::restoreFromStream(const QString& database, const ChunkSource& source, const LineHandler& lines,
                                  bool replace)
{
    // replace decides whether an existing database may be overwritten; verbose is always on here,
    // so the closing line is required at the end.
    start([&](ThrowStatusWrapper* status, IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_restore);
        spb->insertString(status, isc_spb_bkp_file, "stdin");
        spb->insertString(status, isc_spb_dbname, database.toLocal8Bit().constData());
        spb->insertInt(status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        spb->insertTag(status, isc_spb_verbose);
    });
    OutputLines output(lines);
    // Each query asks how many bytes the engine wants on stdin and for a text line, while sending
    // the chunk prepared on the previous turn; sendLength is cleared right after, so each chunk
    // goes once.
    const unsigned char request[] = {isc_info_svc_stdin, isc_info_svc_line};
    std::vector<unsigned char> answer(AnswerSize);
    std::vector<unsigned char> send(AnswerSize);
    unsigned sendLength = 0;
    bool sourceEnded = false;
    for (;;) {
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            m_service->query(status, sendLength, sendLength ? send.data() : nullptr, sizeof(request), request,
                             unsigned(answer.size()), answer.data());
        });
        sendLength = 0;
        int wanted = 0;
        bool lineSeen = false;
        bool more = false;
        const unsigned char* p = answer.data();
        const unsigned char* end = p + answer.size();
        // Items are read up to the end tag; an unknown item stops the parse, since its length
        // format is not known.
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_stdin) {
                wanted = Number(p);
                p += 4;
            } else if (item == isc_info_svc_line) {
                const int length = Length(p);
                p += 2;
                if (length > 0) {
                    output.add(QString::fromLocal8Bit(reinterpret_cast<const char*>(p), length));
                    lineSeen = true;
                }
                p += length;
            } else if (item == isc_info_data_not_ready || item == isc_info_svc_timeout || item == isc_info_truncated) {
                more = true;
            } else {
                break;
            }
        }
        if (wanted > 0) {
            // Up to what the engine asked for; an ended source sends nothing more and
            // the engine finds the backup cut short.
            const qsizetype room = qMin<qsizetype>(wanted, qsizetype(send.size()) - 4);
            qsizetype got = 0;
            if (!sourceEnded) {
                got = source(reinterpret_cast<char*>(send.data()) + 3, room);
                // A source returning zero or less has ended; from then on every request gets an
                // empty chunk.
                if (got <= 0) {
                    sourceEnded = true;
                    got = 0;
                }
            }
            // The chunk is framed as a line item with its little-endian length and an end tag, and
            // the loop goes straight back to deliver it with the next query.
            send[0] = isc_info_svc_line;
            send[1] = static_cast<unsigned char>(got & 0xff);
            send[2] = static_cast<unsigned char>((got >> 8) & 0xff);
            send[3 + got] = isc_info_end;
            sendLength = unsigned(got + 4);
            continue;
        }
        // The job is over when the engine wants no data, sent no line and did not say more is
        // coming.
        if (!lineSeen && !more)
            break;
    }
    output.check(true);
}

void FbService::readOutput(const LineHandler& lines, bool requireEnd)
{
    // Lines until the engine says the job has ended; its failure comes back as
    // the status of the last query. A damaged backup can end "successfully" with
    // only its error lines to tell, or stop early without its closing line.
    const unsigned char request[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(32000);
    OutputLines output(lines);
    for (;;) {
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            m_service->query(status, 0, nullptr, sizeof(request), request, unsigned(answer.size()), answer.data());
        });
        const unsigned char* p = answer.data();
        // An answer starting with any other tag ends the reading.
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
        output.add(QString::fromLocal8Bit(reinterpret_cast<const char*>(p + 3), length));
    }
    // Without requireEnd a job may end without the closing line, but ERROR lines still fail it.
    output.check(requireEnd);
}
