/*
 * Shows rows of a query, or a fixed list, in a combo box and gives the chosen row's key as the
 * value. setQuery() and setItems() fill the model, with the key stored on the item in column 0,
 * where value() and setValue() look for it. The optional button runs a handler and then reload(),
 * which reads the query again and restores the choice by key. Filling is silent towards
 * valueChanged; reload() reports a lost choice itself.
 */
#include "platform/uikit/editors/lookupcombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/editortext.h"

namespace orv::ui {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

// A misspelt field name is the window's fault and must show at once, not as
// an empty column or a lookup that never finds its key.
int requireField(const orv::db::Query& query, const QString& name)
{
    // An index below 0 means the query has no such field.
    const int index = query.fieldIndex(name);
    if (index < 0)
        throw orv::db::DbError(QStringLiteral("Alan bulunamadı: %1").arg(name), QStringLiteral("field"), query.sql());
    return index;
}

}  // namespace

LookupCombo::LookupCombo(QWidget* parent)
    : QWidget(parent),
      m_combo(new QComboBox(this)),
      m_button(new QToolButton(this)),
      m_model(new QStandardItemModel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_button);

    auto* view = new QTreeView(m_combo);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->hide();
    m_combo->setModel(m_model);
    m_combo->setView(view);
    m_combo->installEventFilter(this);
    setFocusProxy(m_combo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_button->setText(QStringLiteral("..."));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, &LookupCombo::runDefinition);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &LookupCombo::valueChanged);
}

void LookupCombo::setQuery(orv::db::Query* query, const QString& keyField, const QStringList& listFields)
{
    m_query = query;
    m_keyField = keyField;
    // The list is never left without a column: fill() puts the key on the first item of each row.
    m_listFields = listFields.isEmpty() ? QStringList{keyField} : listFields;
    if (m_query && !m_query->isOpen())
        m_query->open();
    fill();
}

void LookupCombo::setItems(const QList<std::pair<QVariant, QString>>& items)
{
    // Dropping the query makes reload() and fill() do nothing, so a fixed list survives
    // runDefinition().
    m_query = nullptr;
    const QSignalBlocker block(m_combo);
    m_model->clear();
    for (const auto& [key, text] : items) {
        auto* item = new QStandardItem(text);
        item->setData(key, kKeyRole);
        m_model->appendRow(item);
    }
    m_combo->setCurrentIndex(-1);
}

void LookupCombo::reload()
{
    if (!m_query)
        return;
    // The key is read before the query is reopened, since filling removes the rows that hold it.
    const QVariant kept = value();
    if (m_query->isOpen())
        m_query->reopen(false);
    else
        m_query->open();
    // Blocks only the combo's signals, so the swings to -1 and back stay unseen. The emit below
    // comes from this object and still goes out, once, when the kept key is gone.
    const QSignalBlocker block(m_combo);
    fill();
    m_combo->setCurrentIndex(-1);
    setValue(kept);
    if (value() != kept)
        emit valueChanged();
}

void LookupCombo::fill()
{
    if (!m_query)
        return;
    const QSignalBlocker block(m_combo);
    m_model->clear();
    // Runs after the model is cleared, so an unknown field name throws with the list empty.
    const int keyColumn = requireField(*m_query, m_keyField);
    QList<int> columns;
    for (const QString& name : m_listFields)
        columns << requireField(*m_query, name);
    m_model->setColumnCount(columns.size());
    // Clearing the model also removed its header labels, so the stored captions are set again on
    // every fill. This also lets setListCaptions() be called before setQuery().
    if (!m_captions.isEmpty())
        m_model->setHorizontalHeaderLabels(m_captions);
    for (int row = 0; row < m_query->recordCount(); ++row) {
        QList<QStandardItem*> items;
        for (int column : columns)
            items << new QStandardItem(editorText(m_query->value(row, column)));
        items.first()->setData(m_query->value(row, keyColumn), kKeyRole);
        m_model->appendRow(items);
    }
    // The cast relies on the constructor having given the combo a QTreeView.
    auto* view = static_cast<QTreeView*>(m_combo->view());
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        view->resizeColumnToContents(c);
        width += view->columnWidth(c);
    }
    // The popup is widened to show all columns, even when the box is narrower: columns of 80 and
    // 120 pixels give a minimum of 224.
    view->setMinimumWidth(width + 24);
    m_combo->setCurrentIndex(-1);
}

void LookupCombo::setListCaptions(const QStringList& captions)
{
    m_captions = captions;
    m_model->setHorizontalHeaderLabels(captions);
    auto* view = static_cast<QTreeView*>(m_combo->view());
    view->header()->setVisible(!captions.isEmpty());
    for (int c = 0; c < m_model->columnCount(); ++c)
        view->resizeColumnToContents(c);
}

void LookupCombo::setDefinitionHandler(std::function<void()> handler)
{
    m_definition = std::move(handler);
    m_button->setVisible(static_cast<bool>(m_definition));
}

void LookupCombo::runDefinition()
{
    if (!m_definition)
        return;
    m_definition();
    // The handler may have changed the rows behind the query, so they are read again once it
    // returns.
    reload();
    m_combo->setFocus();
}

QVariant LookupCombo::value() const
{
    const int row = m_combo->currentIndex();
    return row < 0 ? QVariant() : m_model->item(row, 0)->data(kKeyRole);
}

void LookupCombo::setValue(const QVariant& key)
{
    int found = -1;
    if (!key.isNull()) {
        for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
            const QVariant k = m_model->item(row, 0)->data(kKeyRole);
            // Keys of different types also match by their text, so the number 7 finds a row keyed
            // "7". Null row keys are kept out of that test, as their text would equal an empty
            // string key. The first match wins.
            if (k == key || (!k.isNull() && k.toString() == key.toString()))
                found = row;
        }
    }
    // A null or unknown key ends here as -1, which leaves nothing chosen.
    m_combo->setCurrentIndex(found);
}

QString LookupCombo::text() const { return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText(); }

int LookupCombo::count() const { return m_model->rowCount(); }

bool LookupCombo::eventFilter(QObject* watched, QEvent* event)
{
    // Modifiers aren't looked at, so Delete in every combination is consumed here and never
    // reaches the combo.
    if (watched == m_combo && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
