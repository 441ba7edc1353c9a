#include "platform/db/services.h"

#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "platform/db/fbclient.h"

namespace orv::db {

using fb::Status;

namespace {

// File names and the account go as UTF-8, flagged so in the attach block;
// the server then answers in UTF-8 too.
QByteArray utf8(const QString& text) { return text.toUtf8(); }

QByteArray bytesOf(Firebird::IXpbBuilder* b, Status& st)
{
    const unsigned len = b->getBufferLength(&st);
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer(&st)), len);
}

// The engine's verbose texts (English in every Firebird release), without
// the "gbak:" that a service puts before most of them.
QString plainLine(const QString& line)
{
    QString text = line.trimmed();
    if (text.startsWith(u"gbak:"))
        text = text.mid(5).trimmed();
    return text;
}

// A restore's last two steps; nothing but the second may follow the first.
const QString kRestoreFinishing = QStringLiteral("finishing, closing, and going home");
const QString kRestoreFlags = QStringLiteral("adjusting the ONLINE and FORCED WRITES flags");
const QString kBackupClosing = QStringLiteral("closing file, committing, and finishing");
const QString kRestoreCreated = QStringLiteral("created database");

bool isErrorLine(const QString& text)
{
    // "Done with volume #1 ... Press return to reopen that file": the file
    // ended before the backup did, and the engine asks for the next volume
    // nobody can give it through the service.
    return text.startsWith(u"ERROR:") || text.contains(u"Exiting before completion due to errors")
           || text.startsWith(u"Done with volume #");
}

// The embedded engine runs a service in this process. A restore that
// meets the end of its file before the backup's end asks for the next
// volume on the terminal (/dev/tty, else standard input) and waits for an
// answer for ever, or loops on one that keeps coming; nobody can answer it
// through the service. So the process's standard input reads as ended and
// the process gives up its controlling terminal: the question fails at
// once and the run ends as broken off. The program never reads a console.
void keepConsoleAway()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0)
            return;
        // A session leader that lets its terminal go hangs up its
        // foreground group; that must not end the program.
        struct sigaction ignore {};
        struct sigaction previous {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGHUP, &ignore, &previous);
        ::ioctl(tty, TIOCNOTTY);
        ::sigaction(SIGHUP, &previous, nullptr);
        ::close(tty);
    });
}

}  // namespace

bool isNoBackupFile(const DbError& error)
{
    return error.hasCode(isc_gbak_missing_bkup_desc) || error.hasCode(isc_gbak_inv_bkup_ver)
           || error.hasCode(isc_gbak_inv_bkup_ver2);
}

void ServiceOutputCheck::add(const QString& line)
{
    const QString text = plainLine(line);
    if (text.isEmpty())
        return;
    if (m_errorLine.isEmpty() && isErrorLine(text))
        m_errorLine = line.trimmed();
    if (text.startsWith(kRestoreCreated))
        m_begun = true;
    if (text == kRestoreFinishing)
        m_finishSeen = true;
    m_lastLine = text;
}

QString ServiceOutputCheck::fault() const
{
    if (!m_errorLine.isEmpty())
        return m_errorLine;
    const bool complete = m_action == Action::Restore
                              ? m_finishSeen && (m_lastLine == kRestoreFinishing || m_lastLine == kRestoreFlags)
                              : m_lastLine.startsWith(kBackupClosing);
    if (complete)
        return {};
    return QStringLiteral("the %1 output ended before the run was complete; last line: %2")
        .arg(m_action == Action::Restore ? QStringLiteral("restore") : QStringLiteral("backup"),
             m_lastLine.isEmpty() ? QStringLiteral("(none)") : m_lastLine);
}

ServiceManager::ServiceManager(QString server, QString user, QString password)
    : m_server(std::move(server)), m_user(std::move(user)), m_password(std::move(password))
{}

void ServiceManager::backup(const QString& databasePath, const QString& backupFile, const LineHandler& onLine)
{
    Status st;
    Firebird::IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, utf8(databasePath).constData());
    spb->insertString(&st, isc_spb_bkp_file, utf8(backupFile).constData());
    spb->insertTag(&st, isc_spb_verbose);
    const QByteArray start = bytesOf(spb, st);
    spb->dispose();
    st.check(QStringLiteral("backup"));
    ServiceOutputCheck check(ServiceOutputCheck::Action::Backup);
    run(start, QStringLiteral("backup"), onLine, &check);
}

void ServiceManager::restore(const QString& backupFile, const QString& databasePath, bool replace,
                             const LineHandler& onLine)
{
    Status st;
    Firebird::IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    spb->insertTag(&st, isc_action_svc_restore);
    spb->insertString(&st, isc_spb_bkp_file, utf8(backupFile).constData());
    spb->insertString(&st, isc_spb_dbname, utf8(databasePath).constData());
    spb->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    spb->insertTag(&st, isc_spb_verbose);
    const QByteArray start = bytesOf(spb, st);
    spb->dispose();
    st.check(QStringLiteral("restore"));
    ServiceOutputCheck check(ServiceOutputCheck::Action::Restore);
    run(start, QStringLiteral("restore"), onLine, &check);
}

void ServiceManager::shutdown(const QString& databasePath)
{
    Status st;
    Firebird::IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    spb->insertTag(&st, isc_action_svc_properties);
    spb->insertString(&st, isc_spb_dbname, utf8(databasePath).constData());
    const unsigned char mode = isc_spb_prp_sm_full;
    spb->insertBytes(&st, isc_spb_prp_shutdown_mode, &mode, 1);
    // Zero seconds of grace: with another attachment present the shutdown fails.
    spb->insertInt(&st, isc_spb_prp_attachments_shutdown, 0);
    const QByteArray start = bytesOf(spb, st);
    spb->dispose();
    st.check(QStringLiteral("shutdown"));
    run(start, QStringLiteral("shutdown"), {});
}

void ServiceManager::bringOnline(const QString& databasePath)
{
    Status st;
    Firebird::IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    spb->insertTag(&st, isc_action_svc_properties);
    spb->insertString(&st, isc_spb_dbname, utf8(databasePath).constData());
    const unsigned char mode = isc_spb_prp_sm_normal;
    spb->insertBytes(&st, isc_spb_prp_online_mode, &mode, 1);
    const QByteArray start = bytesOf(spb, st);
    spb->dispose();
    st.check(QStringLiteral("online"));
    run(start, QStringLiteral("online"), {});
}

void ServiceManager::run(const QByteArray& startSpb, const QString& what, const LineHandler& onLine,
                         ServiceOutputCheck* check)
{
    if (m_server.isEmpty())
        keepConsoleAway();
    Status st;
    Firebird::IXpbBuilder* attach = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
    attach->insertTag(&st, isc_spb_utf8_filename);
    attach->insertString(&st, isc_spb_user_name, utf8(m_user).constData());
    attach->insertString(&st, isc_spb_password, utf8(m_password).constData());
    const QByteArray attachSpb = bytesOf(attach, st);
    attach->dispose();
    st.check(what);

    const QByteArray name = utf8(m_server.isEmpty() ? QString() : m_server + u':') + "service_mgr";
    Firebird::IProvider* provider = fb::master()->getDispatcher();
    Firebird::IService* service =
        provider->attachServiceManager(&st, name.constData(), unsigned(attachSpb.size()),
                                       reinterpret_cast<const unsigned char*>(attachSpb.constData()));
    provider->release();
    st.check(what);

    service->start(&st, unsigned(startSpb.size()), reinterpret_cast<const unsigned char*>(startSpb.constData()));
    if (st.failed()) {
        DbError e = fb::errorFromStatus(st.get(), what, {});
        service->release();
        throw e;
    }

    // Ask for whatever output is ready rather than one line per call: the
    // service waits while its small output buffer is full, so reading line
    // by line makes a verbose backup wait on every line. Lines are handed
    // on whole as they complete.
    const unsigned char request[] = {isc_info_svc_to_eof};
    std::vector<char> buffer(32768);
    QByteArray pending;
    const auto hand = [&](const QString& line) {
        if (check)
            check->add(line);
        if (onLine)
            onLine(line);
    };
    for (;;) {
        service->query(&st, 0, nullptr, sizeof request, request, unsigned(buffer.size()),
                       reinterpret_cast<unsigned char*>(buffer.data()));
        if (st.failed())
            break;
        const char* p = buffer.data();
        if (*p++ != isc_info_svc_to_eof)
            break;
        const int len = int(isc_vax_integer(p, 2));
        p += 2;
        pending.append(p, len);
        for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1))
            hand(QString::fromUtf8(pending.constData(), nl));
        const bool more = p[len] == isc_info_truncated;
        if (len == 0 && !more)
            break;
    }
    if (!pending.isEmpty())
        hand(QString::fromUtf8(pending));
    if (st.failed()) {
        DbError e = fb::errorFromStatus(st.get(), what, {});
        service->release();
        if (check && check->begun())
            throw ServiceRunIncomplete(e.message(), what);
        throw e;
    }
    // The service may end "successfully" on a run the engine gave up.
    const QString fault = check ? check->fault() : QString();
    if (!fault.isEmpty()) {
        service->detach(&st);
        if (st.failed())
            service->release();
        throw ServiceRunIncomplete(fault, what);
    }
    service->detach(&st);
    if (st.failed())
        service->release();
}

}  // namespace orv::db
