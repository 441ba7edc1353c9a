/*
 * Shows each message as a modal QMessageBox with Turkish button labels and turns the click back
 * into an Answer. show() takes the icon from the kind, adds the buttons of the requested set,
 * marks the ones that Enter and Escape press, then blocks in exec() until the box closes.
 * installTurkishTranslations covers Qt's own texts and needs the application object to exist.
 */
#include "platform/uikit/messagebox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace orv::ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Error:
            return QStringLiteral("Hata");
        case MessageKind::Warning:
            return QStringLiteral("Uyarı");
        case MessageKind::Information:
            return QStringLiteral("Bilgi");
        case MessageKind::Question:
            return QStringLiteral("Onay");
    }
    return {};
}

}  // namespace

Answer MessageBoxSink::show(MessageKind kind, const QString& text, Buttons buttons, const QString& caption)
{
    // An empty caption takes the default for the kind. The text goes through displayText so that
    // its line breaks show as single ones.
    QMessageBox box(iconOf(kind), caption.isEmpty() ? defaultCaption(kind) : caption, displayText(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    auto add = [&box](const QString& label, QMessageBox::ButtonRole role, Answer a) {
        QPushButton* b = box.addButton(label, role);
        // The answer travels with the button as a property, so the click can be read back without
        // comparing labels or keeping pointers.
        b->setProperty("answer", int(a));
        return b;
    };
    QPushButton* preferred = nullptr;
    switch (buttons) {
        case Buttons::Ok:
            preferred = add(QStringLiteral("Tamam"), QMessageBox::AcceptRole, Answer::Ok);
            box.setEscapeButton(preferred);
            break;
        case Buttons::OkCancel:
            preferred = add(QStringLiteral("Tamam"), QMessageBox::AcceptRole, Answer::Ok);
            box.setEscapeButton(add(QStringLiteral("İptal"), QMessageBox::RejectRole, Answer::Cancel));
            break;
        case Buttons::YesNo:
            preferred = add(QStringLiteral("Evet"), QMessageBox::YesRole, Answer::Yes);
            box.setEscapeButton(add(QStringLiteral("Hayır"), QMessageBox::NoRole, Answer::No));
            break;
        case Buttons::YesNoDefaultNo:
            add(QStringLiteral("Evet"), QMessageBox::YesRole, Answer::Yes);
            // No is both the default and the escape button here, so Yes takes a deliberate choice.
            preferred = add(QStringLiteral("Hayır"), QMessageBox::NoRole, Answer::No);
            box.setEscapeButton(preferred);
            break;
        case Buttons::YesNoCancel:
            preferred = add(QStringLiteral("Evet"), QMessageBox::YesRole, Answer::Yes);
            add(QStringLiteral("Hayır"), QMessageBox::NoRole, Answer::No);
            box.setEscapeButton(add(QStringLiteral("İptal"), QMessageBox::RejectRole, Answer::Cancel));
            break;
    }
    box.setDefaultButton(preferred);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No clicked button counts as Ok only for an Ok box; the other sets give Cancel, even YesNo,
    // which has no such button.
    if (!clicked)
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return Answer(clicked->property("answer").toInt());
}

void MessageBoxSink::beep() { QApplication::beep(); }

void installTurkishTranslations()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_tr", "qt_tr"}) {
        // installTranslator does not take ownership, so the application is made the parent and
        // keeps the translator alive; one that fails to load is deleted at once.
        auto* t = new QTranslator(qApp);
        if (t->load(QLatin1String(name), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

}  // namespace orv::ui
