#include "updater/tfrmupdate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/text/formats.h"
#include "platform/uikit/messages.h"
#include "updater/programfile.h"
#include "updater/verifieddownload.h"

namespace {

QString megabytes(qint64 bytes) { return orv::text::formatFloat(double(bytes) / 1048576.0, u"#,##0.00"); }

qint64 now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

}  // namespace

TfrmUpdate::TfrmUpdate(const PelvaneArguments& arguments, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(kCaption);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = lblMessage->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblMessage->setFont(bold);
    lblMessage->setStyleSheet(QStringLiteral("color: navy;"));
    lblMessage->setAlignment(Qt::AlignCenter);

    cxProgressBar1 = new QProgressBar(this);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxProgressBar1->setRange(0, 100);
    cxProgressBar1->setValue(0);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("color: blue;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lblMessage);
    layout->addWidget(cxProgressBar1);
    layout->addWidget(lblStatus);
    setFixedSize(520, 140);

    current_dir = arguments.current_dir;
    downfile = arguments.downfile;
    app_file = arguments.app_file;
    messagestr = arguments.messagestr;
    tempfile = current_dir + kTempFile;
    m_caFile = arguments.caFile;
    if (arguments.outcome == PelvaneArguments::Outcome::AddressRefused)
        m_refusal = arguments.refusal;
    lblMessage->setText(messagestr);
    lblStatus->setText(kConnecting);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(500);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &TfrmUpdate::Timer1Timer);
}

TfrmUpdate::~TfrmUpdate() = default;

void TfrmUpdate::closeEvent(QCloseEvent* event)
{
    // Closing half-way would leave the program neither updated nor started.
    if (m_running || m_startedWith.isEmpty())
        event->ignore();
    else
        event->accept();
}

void TfrmUpdate::pause(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TfrmUpdate::progress(qint64 total, qint64 received)
{
    if (!m_connected) {
        m_connected = true;
        lblStatus->setText(kConnected);
    }
    // Without an announced length the total is what has arrived so far.
    const qint64 t = total > 0 ? total : received;
    const int percent = t > 0 ? int((received * 100 + t / 2) / t) : 0;
    const bool step = percent != cxProgressBar1->value();
    cxProgressBar1->setValue(percent);
    lblStatus->setText(kProgress.arg(megabytes(t), megabytes(received), megabytes(t - received)));
    // Repainting at every report would cost more than the transfer itself:
    // once a percent, and at least every tenth of a second.
    if (step || now() - m_lastPaint >= 100) {
        m_lastPaint = now();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (onProgress)
            onProgress();
    }
}

void TfrmUpdate::Timer1Timer()
{
    Timer1.stop();
    if (m_running || !m_startedWith.isEmpty())
        return;
    m_running = true;
    if (!m_refusal.isEmpty()) {
        failed(m_refusal);
        return;
    }
    if (!stage())
        return;
    VerifiedDownload download;
    download.url = downfile;
    download.caFile = m_caFile;
    download.limits = limits;
    // A reply that announces no length is cut off at a size fitting the
    // program it replaces, not at the outer limit.
    download.limits.maxFileBytes = VerifiedDownload::programLimit(QFileInfo(app_file).size(), limits.maxFileBytes);
    download.onProgress = [this](qint64 total, qint64 received) { progress(total, received); };
    download.onTransferEnd = [this] {
        lblStatus->setText(kDisconnected);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString digest;
    QString error = download.run(tempfile, &digest);
    if (!error.isEmpty()) {
        failed(error);
        return;
    }
    if (onVerified)
        onVerified();
    lblStatus->setText(kReplacing);
    pause(pauses.beforeReplace);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!programfile::replace(tempfile, app_file, digest, &error)) {
        orv::ui::showError(kReplaceFailed.arg(error));
        finish(kNotUpdated);
        return;
    }
    lblStatus->setText(kStarting);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pause(pauses.beforeStart);
    finish(kUpdated);
}

bool TfrmUpdate::stage()
{
    // What an earlier run left behind: its staging folders, and the download
    // file of the versions that staged it in the program folder itself.
    programfile::removeLeftoverStagingFolders(current_dir);
    QFile::remove(current_dir + kTempFile);
    QString error;
    m_staging = programfile::makeStagingFolder(current_dir, &error);
    if (m_staging.isEmpty()) {
        failed(VerifiedDownload::kNotSaved.arg(error));
        return false;
    }
    tempfile = m_staging + u'/' + kTempFile;
    return true;
}

void TfrmUpdate::failed(const QString& reason)
{
    // The download never replaces anything: what arrived is removed (a
    // partial file also gives back the space of a full disk) and the old
    // program starts again.
    programfile::removeStagingFolder(m_staging);
    orv::ui::showError(kDownloadFailed.arg(reason));
    pause(pauses.afterError);
    finish(kNotUpdated);
}

void TfrmUpdate::finish(const QString& argument)
{
    programfile::removeStagingFolder(m_staging);
    QFile::remove(current_dir + kInfoFile);
    m_startedWith = argument;
    QProcess::startDetached(app_file, {argument});
    m_running = false;
    emit finished();
}
