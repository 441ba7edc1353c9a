/*
 * Builds the fixed-size dialog around the path box and hands the real work to the subclass through
 * askFileName() and aktar(). The text of the path box drives the start button, whether a click on
 * the box or typing put it there. During the run the subclass reports its position through
 * setProgress().
 */
#include "samples/exchange/swatchfilewindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Repainting after every one of a hundred thousand rows would cost more
// than the rows themselves.
constexpr int kRepaintEvery = 500;
}  // namespace

SwatchFileWindow::SwatchFileWindow(const QString& caption, const QString& heading, const QString& hint,
                                   const QString& pathCaption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* headingLabel = new QLabel(heading, this);
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    layout->addWidget(headingLabel);
    auto* hintLabel = new QLabel(hint, this);
    hintLabel->setWordWrap(true);
    layout->addWidget(hintLabel);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(pathCaption, this));
    EYol = new QLineEdit(this);
    EYol->setObjectName(QStringLiteral("EYol"));
    EYol->installEventFilter(this);
    layout->addWidget(EYol);
    layout->addWidget(new QLabel(kProgressCaption, this));
    PBar = new QProgressBar(this);
    PBar->setValue(0);
    layout->addWidget(PBar);
    auto* buttons = new QHBoxLayout;
    btnAktar = new QPushButton(kAktar, this);
    btnAktar->setDefault(true);
    btnKapat = new QPushButton(kKapat, this);
    buttons->addStretch(1);
    buttons->addWidget(btnAktar);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    // The height is taken from the finished layout, so this has to follow the last added widget.
    setFixedSize(460, sizeHint().height());
    // textChanged fires only on a change, so the initial state of the button, disabled for the
    // empty box, is set by hand.
    updateAktar();
    connect(EYol, &QLineEdit::textChanged, this, &SwatchFileWindow::updateAktar);
    connect(btnAktar, &QPushButton::clicked, this, [this] { aktar(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

bool SwatchFileWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees mouse events before the widget drops them for being disabled, hence the
    // explicit isEnabled() test.
    if (watched == EYol && EYol->isEnabled() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString fileName = askFileName();
        // An empty name leaves the path chosen earlier in place.
        if (!fileName.isEmpty())
            EYol->setText(fileName);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SwatchFileWindow::setProgress(int value)
{
    PBar->setValue(value);
    // True for 0, 500, 1000 and so on. User input stays queued meanwhile, so a click cannot start
    // or close anything in the middle of a run.
    if (value % kRepaintEvery == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SwatchFileWindow::updateAktar() { btnAktar->setEnabled(!EYol->text().isEmpty()); }
