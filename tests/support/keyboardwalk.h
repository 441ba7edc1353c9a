#pragma once

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace orv::test {

// Walks a shown window's focus chain with the keys a clerk presses without
// looking, each key sent to whatever has the focus then:
// - Tab from the first control visits every control that takes Tab once
//   and comes back to it; Shift+Tab the same the other way;
// - Enter from every control one types into lands on another such control
//   (or saves), never on a button, and presses no button but the save;
// - Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab leave every memo and type
//   no tab character into it.
// A window that opens anything modal or a menu meanwhile has it closed and
// noted. Every problem is one line: "control: what happened".
class KeyboardWalk : public QObject {
public:
    // How a control is named in the lines.
    using Caption = std::function<QString(const QWidget*)>;

    // save: the button Enter from the last field may press (its clicks are
    // noted, not run, while Enter is walked); nullptr: the default button.
    KeyboardWalk(QWidget* window, Caption caption, QAbstractButton* save = nullptr)
        : m_window(window), m_caption(std::move(caption)), m_save(save)
    {
        m_watch.setInterval(15);
        connect(&m_watch, &QTimer::timeout, this, &KeyboardWalk::closeIntruders);
        m_watch.start();
    }

    QStringList run()
    {
        m_start = QApplication::focusWidget();
        tabWalk(1);
        tabWalk(-1);
        gridWalk();
        memoWalk();
        enterWalk();
        buttonWalk();
        return m_problems;
    }

    // A control that keeps Enter for itself by its window's rule (a capture
    // box runs its lookup and stays).
    static constexpr const char* kKeepsEnter = "enterStays";

    int controls() const { return int(chain().size()); }

private:
    bool takesTab(const QWidget* w) const
    {
        return w && w->window() == m_window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_window)
               && w->isEnabled() && !w->focusProxy();
    }

    QList<QWidget*> chain() const
    {
        QList<QWidget*> list;
        for (QWidget* w = m_window->nextInFocusChain(); w && w != m_window && list.size() < 2000;
             w = w->nextInFocusChain())
            if (takesTab(w) && !list.contains(w))
                list << w;
        return list;
    }

    // Controls a key may delete (a window rebuilds a part of itself).
    static QList<QPointer<QWidget>> guarded(const QList<QWidget*>& widgets)
    {
        QList<QPointer<QWidget>> list;
        for (QWidget* w : widgets)
            list << w;
        return list;
    }

    // The control of the chain the focus is in (a cell editor belongs to
    // its grid, a box to the composite that lends it the focus).
    QWidget* focused() const
    {
        QWidget* nearest = nullptr;
        for (QWidget* w = QApplication::focusWidget(); w && w != m_window; w = w->parentWidget()) {
            if (m_controls.contains(w))
                return w;
            if (!nearest && takesTab(w))
                nearest = w;
        }
        return nearest;
    }

    QString name(const QWidget* w) const
    {
        if (!w)
            return QStringLiteral("(hiçbiri)");
        if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
            return QStringLiteral("«%1» (%2)").arg(button->text(), QString::fromLatin1(w->metaObject()->className()));
        QString caption = m_caption ? m_caption(w) : QString();
        if (caption.isEmpty())
            caption = w->objectName();
        return QStringLiteral("«%1» (%2)").arg(caption, QString::fromLatin1(w->metaObject()->className()));
    }

    void problem(const QWidget* w, const QString& what) { m_problems << name(w) + QStringLiteral(": ") + what; }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    static bool isButton(const QWidget* w)
    {
        return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w)
               && !qobject_cast<const QRadioButton*>(w);
    }
    static bool isMemo(const QWidget* w)
    {
        return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
    }
    static bool isReadOnly(const QWidget* w)
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            return line->isReadOnly();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            return spin->isReadOnly();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return plain->isReadOnly();
        if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            return rich->isReadOnly();
        return false;
    }
    // A control one types or chooses a value in.
    static bool isEditable(const QWidget* w)
    {
        return !isButton(w) && !qobject_cast<const QTabBar*>(w) && !isReadOnly(w);
    }

    void tabWalk(int direction)
    {
        const QList<QWidget*> controls = chain();
        m_controls = controls;
        const QList<QPointer<QWidget>> alive = guarded(controls);
        if (controls.isEmpty())
            return;
        QWidget* start = m_start && controls.contains(m_start) ? m_start.data() : controls.first();
        start->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        const QString keyName = direction > 0 ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        QList<QWidget*> visited{start};
        QWidget* at = start;
        bool closed = false;
        m_intruders.clear();
        for (int i = 0; i < controls.size() * 2 + 4 && !closed; ++i) {
            if (direction > 0)
                press(Qt::Key_Tab);
            else
                press(Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* now = focused();
            if (qEnvironmentVariableIsSet("ORVELA_WALK_TRACE"))
                fprintf(stderr, "  %s -> %s (focus %s)\n", qPrintable(keyName), qPrintable(name(now)),
                        QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
            for (const QString& intruder : std::as_const(m_intruders))
                problem(at, keyName + QStringLiteral(" açıyor: ") + intruder);
            m_intruders.clear();
            if (!now) {
                problem(at, keyName + QStringLiteral(" pencerenin dışına çıkıyor"));
                return;
            }
            if (now == start) {
                closed = true;
            } else if (now == at) {
                problem(at, keyName + QStringLiteral(" burada kalıyor (çıkmaz)"));
                return;
            } else if (visited.contains(now)) {
                problem(now, keyName + QStringLiteral(" ilk kontrole dönmeden dönüyor"));
                return;
            } else {
                visited << now;
                at = now;
            }
        }
        if (!closed) {
            problem(at, keyName + QStringLiteral(" ilk kontrole dönmüyor"));
            return;
        }
        for (const QPointer<QWidget>& w : alive)
            if (w && !visited.contains(w) && takesTab(w))
                problem(w, keyName + QStringLiteral(" buraya hiç gelmiyor"));
    }

    // A grid whose Tab moves between its cells keeps Tab once it has rows,
    // even where the walk found it empty and passed through.
    void gridWalk()
    {
        for (QWidget* w : chain()) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view || !view->tabKeyNavigation() || view->property("enterMovesThroughCells").toBool())
                continue;
            const QString line = name(w) + QStringLiteral(": ");
            const bool found = std::any_of(m_problems.cbegin(), m_problems.cend(),
                                           [&](const QString& p) { return p.startsWith(line); });
            if (!found)
                problem(w, QStringLiteral("Tab satırları olan tabloda hücreden hücreye gidiyor, tablodan çıkmıyor"));
        }
    }

    void memoWalk()
    {
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        } keys[] = {{Qt::Key_Tab, Qt::NoModifier, "Tab"},
                    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
                    {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
                    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"}};
        m_controls = chain();
        for (const QPointer<QWidget>& w : guarded(m_controls)) {
            if (!w || !isMemo(w) || isReadOnly(w))
                continue;
            auto* plain = qobject_cast<QPlainTextEdit*>(w);
            auto* rich = qobject_cast<QTextEdit*>(w);
            const QString before = plain ? plain->toPlainText() : rich->toPlainText();
            for (const auto& k : keys) {
                w->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                press(k.key, k.modifiers);
                const QString after = plain ? plain->toPlainText() : rich->toPlainText();
                if (after.count(u'\t') > before.count(u'\t'))
                    problem(w, QString::fromLatin1(k.name) + QStringLiteral(" nota sekme karakteri yazıyor"));
                else if (focused() == w)
                    problem(w, QString::fromLatin1(k.name) + QStringLiteral(" nottan çıkmıyor"));
                if (after != before) {
                    if (plain)
                        plain->setPlainText(before);
                    else
                        rich->setPlainText(before);
                }
            }
        }
    }

    QAbstractButton* saveButton() const
    {
        if (m_save)
            return m_save;
        for (auto* b : m_window->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible())
                return b;
        return nullptr;
    }

    // Buttons' clicks are noted, not run: Enter is walked again and again
    // from every field, and a button it presses is a fault to see, not an
    // action to take.
    void takeOverButtons()
    {
        for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>()) {
            if (!isButton(b))
                continue;
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            connect(b, &QAbstractButton::clicked, this, [this, b] { m_clicked << b; });
        }
    }

    void enterWalk()
    {
        takeOverButtons();
        QAbstractButton* save = saveButton();
        m_controls = chain();
        auto isStop = [this](const QWidget* w) {
            return takesTab(w) && isEditable(w) && !isMemo(w) && !qobject_cast<const QAbstractItemView*>(w);
        };
        // Enter has nowhere to go from a window's only field while its
        // save cannot be pressed (a path still to be chosen).
        const bool alone =
            std::count_if(m_controls.cbegin(), m_controls.cend(), isStop) == 1 && !(save && save->isEnabled());
        for (const QPointer<QWidget>& at : guarded(m_controls)) {
            QWidget* w = at.data();
            if (!isStop(w))
                continue;
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (focused() != w)
                continue;  // its window moved the focus on arrival
            m_clicked.clear();
            m_intruders.clear();
            press(Qt::Key_Return);
            QWidget* now = focused();
            if (qEnvironmentVariableIsSet("ORVELA_WALK_TRACE"))
                fprintf(stderr, "  Enter %s -> %s\n", qPrintable(name(w)), qPrintable(name(now)));
            for (const QString& intruder : std::as_const(m_intruders))
                problem(w, QStringLiteral("Enter açıyor: ") + intruder);
            bool saved = false;
            for (const QPointer<QAbstractButton>& b : std::as_const(m_clicked)) {
                if (b && b == save)
                    saved = true;
                else if (b)
                    problem(w, QStringLiteral("Enter düğmeye basıyor: ") + name(b));
            }
            if (!m_window->isVisible()) {
                problem(w, QStringLiteral("Enter pencereyi kapatıyor"));
                return;
            }
            if (saved)
                continue;
            if (!now)
                problem(w, QStringLiteral("Enter odağı pencereden çıkarıyor"));
            else if (isButton(now))
                problem(w, QStringLiteral("Enter düğmede duruyor: ") + name(now));
            else if (qobject_cast<QTabBar*>(now))
                problem(w, QStringLiteral("Enter sayfa sekmelerinde duruyor"));
            else if (isReadOnly(now))
                problem(w, QStringLiteral("Enter salt okunur alanda duruyor: ") + name(now));
            else if (now == w && !alone && !w->property(kKeepsEnter).toBool())
                problem(w, QStringLiteral("Enter alanda kalıyor"));
        }
    }

    // Enter on a focused button presses that button (or opens its menu),
    // never another one: a default "Geri Yükle" must not answer an Enter
    // meant for "Kapat".
    void buttonWalk()
    {
        m_controls = chain();
        for (const QPointer<QWidget>& at : guarded(m_controls)) {
            auto* b = qobject_cast<QAbstractButton*>(at.data());
            if (!b || !isButton(b) || !takesTab(b) || !m_window->isVisible())
                continue;
            b->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != b)
                continue;
            m_clicked.clear();
            m_intruders.clear();
            m_opened.clear();
            press(Qt::Key_Return);
            auto* tool = qobject_cast<QToolButton*>(b);
            const bool menuShown = tool && tool->menu() && m_opened.contains(tool->menu());
            for (const QPointer<QAbstractButton>& other : std::as_const(m_clicked))
                if (other && other != b)
                    problem(b, QStringLiteral("Enter başka bir düğmeye basıyor: ") + name(other));
            if (!m_clicked.contains(b) && !menuShown)
                problem(b, QStringLiteral("Enter düğmeye basmıyor"));
            if (!m_window->isVisible())
                return;
        }
    }

    void closeIntruders()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            m_opened << popup;
            m_intruders << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_window) {
            m_intruders << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(" «")
                               + modal->windowTitle() + QStringLiteral("»");
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    QList<QPointer<QWidget>> m_opened;  // popups the watch closed
    QWidget* m_window;
    Caption m_caption;
    QAbstractButton* m_save;
    QPointer<QWidget> m_start;
    QList<QWidget*> m_controls;  // the chain as the walk began
    QTimer m_watch;
    QStringList m_problems;
    QStringList m_intruders;
    QList<QPointer<QAbstractButton>> m_clicked;
};

}  // namespace orv::test
