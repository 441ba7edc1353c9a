#include "core/kit/listframe.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

ListFrame::ListFrame(QWidget* owner) : QWidget(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("pnlFilter"));
    m_row = new QHBoxLayout(this);
    // The gap before "Menü" takes the free width; the boxes keep theirs.
    m_row->addStretch(1);
    m_menu = new QMenu(this);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("btnMenu"));
    m_menuButton->setText(kMenu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(m_menu);
    m_row->addWidget(m_menuButton);
}

// Before the stretch and "Menü", on the screen and in the Tab walk: "Menü"
// is made with the frame, so without this Tab would reach it before the
// filters the window adds afterwards.
void ListFrame::insertBeforeMenu(QWidget* widget)
{
    m_row->insertWidget(m_row->count() - 2, widget);
    if (widget->focusPolicy() & Qt::TabFocus)
        QWidget::setTabOrder(widget, m_menuButton);
}

void ListFrame::addFilter(const QString& caption, std::initializer_list<QWidget*> boxes)
{
    if (!caption.isEmpty())
        insertBeforeMenu(new QLabel(caption, this));
    for (QWidget* box : boxes)
        insertBeforeMenu(box);
}

void ListFrame::widen(QWidget* box) { m_row->setStretchFactor(box, 1); }

QPushButton* ListFrame::addButton(const QString& text, std::function<void()> run)
{
    auto* button = new QPushButton(text, this);
    insertBeforeMenu(button);
    connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    return button;
}

QAction* ListFrame::addCommand(QAction* action)
{
    m_menu->addAction(action);
    return action;
}

QAction* ListFrame::addCommand(const QString& text, std::function<void()> run, const QKeySequence& key)
{
    auto* action = new QAction(text, m_owner);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_owner->addAction(action);
    }
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return addCommand(action);
}

QMenu* ListFrame::addSubmenu(const QString& text) { return m_menu->addMenu(text); }

void ListFrame::addSeparator() { m_menu->addSeparator(); }
