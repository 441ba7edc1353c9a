#pragma once

#include <functional>
#include <initializer_list>

#include <QKeySequence>
#include <QString>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;

// The bar over a list: its filters (a caption and its boxes), the buttons
// that run them, and "Menü" at its end with the window's commands. Things
// stand in the order they are added.
class ListFrame : public QWidget {
    Q_OBJECT
public:
    static inline const QString kMenu = QStringLiteral("Menü");

    // The commands' shortcuts work anywhere in owner, the list's window.
    explicit ListFrame(QWidget* owner);

    // A caption (none when empty) and its boxes; a range has two.
    void addFilter(const QString& caption, std::initializer_list<QWidget*> boxes);
    void addFilter(const QString& caption, QWidget* box) { addFilter(caption, {box}); }
    // A box of the bar that shares its free width with the gap before
    // "Menü" (a long name, as the fair prices' place); others keep their size.
    void widen(QWidget* box);
    // A button of the bar, such as "Sorgula".
    QPushButton* addButton(const QString& text, std::function<void()> run);

    // An action the window already has (the toolbar's "Ekle", say) as a
    // command of "Menü".
    QAction* addCommand(QAction* action);
    // A new command; with a key, the key works while the menu is closed.
    QAction* addCommand(const QString& text, std::function<void()> run, const QKeySequence& key = {});
    QMenu* addSubmenu(const QString& text);
    void addSeparator();

    QMenu* menu() const { return m_menu; }
    QToolButton* menuButton() const { return m_menuButton; }

private:
    void insertBeforeMenu(QWidget* widget);

    QWidget* m_owner;
    QHBoxLayout* m_row = nullptr;
    QMenu* m_menu = nullptr;
    QToolButton* m_menuButton = nullptr;
};
