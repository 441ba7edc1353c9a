#include "core/app/updatecheck.h"

#include <array>
#include <stdexcept>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/data/appversion.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "platform/net/httpclient.h"
#include "platform/text/inifile.h"
#include "platform/uikit/messages.h"

namespace {

// A version part as the original conversion reads it: an optional sign and
// decimal digits, nothing else.
bool readPart(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
}

bool splitVersion(QString text, std::array<int, 4>& parts, QString* error)
{
    for (int& part : parts) {
        const qsizetype dot = text.indexOf(u'.');
        const QString piece = dot >= 0 ? text.left(dot) : text;
        if (!readPart(piece, part)) {
            if (error)
                *error = UpdateTexts::kNotInteger.arg(piece);
            return false;
        }
        if (dot >= 0)
            text.remove(0, dot + 1);
    }
    return true;
}

struct UpdateInfo {
    QString version;
    QString date;
    QString downloadUrl;
};

}  // namespace

bool IsNewerVersion(const QString& local, const QString& remote, QString* conversionError)
{
    if (local == remote)
        return false;
    std::array<int, 4> l{}, r{};
    if (!splitVersion(local, l, conversionError) || !splitVersion(remote, r, conversionError))
        return false;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] != r[i])
            return r[i] > l[i];
    }
    return false;
}

UpdateCheckSettings UpdateCheckSettings::fromConfig(const InstallConfig& config)
{
    UpdateCheckSettings s;
    s.updateHost = config.updateHost;
    s.folder = ProgramFolder();
    // A relative CA file lies beside the program, like the file naming it.
    s.caFile = config.updateCaFile.trimmed();
    if (!s.caFile.isEmpty() && QFileInfo(s.caFile).isRelative())
        s.caFile = QDir(s.folder).filePath(s.caFile);
    s.localVersion = AppVersion(true, true);
    return s;
}

QString CheckForUpdate(bool verbose, const UpdateCheckSettings& settings)
{
    auto fail = [verbose](const QString& error) {
        if (verbose)
            orv::ui::showInformation(UpdateTexts::kConnectionError + error);
        return QString();
    };
    const QString origin = orv::net::httpsOrigin(settings.updateHost);
    if (origin.isEmpty())
        return fail(UpdateTexts::kUpdateHostNotUsable.arg(settings.updateHost));

    orv::net::Options options;
    options.timeoutMs = verbose ? settings.verboseTimeoutMs : settings.silentTimeoutMs;
    options.connectTimeoutMs = options.timeoutMs;
    options.stallTimeoutMs = options.timeoutMs;
    // The information file is a few lines of INI text.
    options.maxBodyBytes = UpdateCheckSettings::kMaxInfoBytes;
    options.caFile = settings.caFile;
    orv::net::HttpClient client(options);
    const orv::net::Result reply = client.get(origin + UpdateTexts::kInfoPath);
    if (!reply.ok())
        return fail(reply.error);

    // The information passes through "upt.ini" beside the program, read as
    // an INI file and removed whatever happens next.
    const QString infoPath = QDir(settings.folder).filePath(UpdateTexts::kInfoFile);
    UpdateInfo info;
    {
        QFile file(infoPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(reply.body) != reply.body.size()) {
            const QString error = file.errorString();
            file.close();
            QFile::remove(infoPath);
            return fail(UpdateTexts::kInfoNotSaved.arg(error));
        }
        file.close();
        const orv::text::IniFile ini(infoPath);
        info.version = ini.readString(UpdateTexts::kSection, u"updated_version").trimmed();
        info.date = ini.readString(UpdateTexts::kSection, u"updated_date").trimmed();
        info.downloadUrl = ini.readString(UpdateTexts::kSection, u"download_url").trimmed();
        QFile::remove(infoPath);
    }

    QString conversionError;
    const bool newer = IsNewerVersion(settings.localVersion, info.version, &conversionError);
    if (!conversionError.isEmpty()) {
        // From the menu the conversion error reaches the application's
        // handler; at start a version that does not read counts as no answer.
        if (verbose)
            throw std::runtime_error(conversionError.toStdString());
        return {};
    }
    if (!newer) {
        if (verbose)
            orv::ui::showInformation(UpdateTexts::kUpToDate);
        return {};
    }
    // The updater would refuse any other address and only start this
    // version again, so such an offer is not made at all.
    if (!orv::net::isOnOrigin(info.downloadUrl, origin))
        return fail(UpdateTexts::kNoDownloadOnHost.arg(info.downloadUrl));
    const orv::ui::Answer answer = orv::ui::ask(
        UpdateTexts::kQuestion.arg(settings.localVersion, info.version, info.date), orv::ui::Buttons::YesNoCancel);
    return answer == orv::ui::Answer::Yes ? info.downloadUrl : QString();
}

bool StartUpdater(const QString& address)
{
    const QString program = QDir(ProgramFolder()).filePath(UpdateTexts::kUpdaterProgram);
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // An argument list, not a command line: the address and the title reach
    // the updater as one argument each, whatever they contain.
    return QProcess::startDetached(program, {address, self, UpdateTexts::kTitle});
}
