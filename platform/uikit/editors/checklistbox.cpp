/*
 * Keeps a key beside each list item's check box and turns the checked items into a list of keys, a
 * joined text or a bound value. The reading methods walk the rows in list order through
 * isChecked() and key(), so nothing is cached outside the items.
 */
#include "platform/uikit/editors/checklistbox.h"

namespace orv::ui {

namespace {
constexpr int kItemKeyRole = Qt::UserRole + 1;
}

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, &CheckListBox::checksChanged);
}

void CheckListBox::addItem(const QString& text, const QVariant& key, bool checked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The item is already in the list here, so adding items also raises itemChanged and with it
    // checksChanged.
    item->setData(kItemKeyRole, key);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool CheckListBox::isChecked(int row) const { return item(row) && item(row)->checkState() == Qt::Checked; }

void CheckListBox::setChecked(int row, bool checked)
{
    if (item(row))
        item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QVariant CheckListBox::key(int row) const { return item(row) ? item(row)->data(kItemKeyRole) : QVariant(); }

QVariantList CheckListBox::checkedKeys() const
{
    QVariantList keys;
    for (int row = 0; row < count(); ++row)
        if (isChecked(row))
            keys << key(row);
    return keys;
}

QString CheckListBox::text() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        if (isChecked(row))
            texts << item(row)->text();
    return texts.join(QStringLiteral(", "));
}

QVariant CheckListBox::value() const
{
    const QVariantList keys = checkedKeys();
    return keys.isEmpty() ? QVariant() : QVariant(keys);
}

void CheckListBox::setValue(const QVariant& keys)
{
    const QVariantList wanted = keys.toList();
    // A null or empty value gives an empty list and so unchecks every item.
    for (int row = 0; row < count(); ++row)
        setChecked(row, wanted.contains(key(row)));
}

}  // namespace orv::ui
