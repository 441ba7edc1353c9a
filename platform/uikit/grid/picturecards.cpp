/*
 * Shows a list of encoded pictures as icon cards with editable titles. setCards makes a scaled
 * icon for each card and keeps the original bytes in m_images, one entry per row, from which
 * picture and copyPicture decode the full size on demand. Changes made by the class itself run
 * with m_filling set, so titleEdited is sent for edits on the card and not for filling.
 */
#include "platform/uikit/grid/picturecards.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace orv::ui {

namespace {

constexpr int kPictureSide = 160;

// The title editor takes no more than its column holds.
class TitleDelegate : public QStyledItemDelegate {
public:
    // The limit is read when an editor opens, so a new one applies from the next edit; 0 means no
    // limit.
    explicit TitleDelegate(PictureCards* cards) : QStyledItemDelegate(cards), m_cards(cards) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_cards->titleMaxLength() > 0)
            line->setMaxLength(m_cards->titleMaxLength());
        return editor;
    }

private:
    PictureCards* m_cards;
};

// Fits the picture into a square of 160 and keeps its proportions: 320 x 240 becomes 160 x 120,
// and 40 x 80 is enlarged to 80 x 160. Empty or unreadable bytes give a null pixmap.
QPixmap scaledPicture(const QByteArray& bytes)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return {};
    return QPixmap::fromImage(image.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

PictureCards::PictureCards(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setWordWrap(true);
    setUniformItemSizes(true);
    setIconSize(QSize(kPictureSide, kPictureSide));
    // The cell is larger than the icon, which leaves room for the title below it.
    setGridSize(QSize(kPictureSide + 24, kPictureSide + 48));
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TitleDelegate(this));
    setTitlesEditable(true);
    connect(this, &QListWidget::itemChanged, this, &PictureCards::onItemChanged);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit cardActivated(row(item)); });
}

void PictureCards::setCards(const QList<Card>& cards)
{
    const int kept = currentRow();
    // The items join the list on creation, so setting their alignment and flags fires itemChanged;
    // the flag keeps those from going out as title edits.
    m_filling = true;
    clear();
    m_images.clear();
    for (const Card& card : cards) {
        auto* item = new QListWidgetItem(QIcon(scaledPicture(card.image)), card.title, this);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setFlags(m_editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        // Added even when the bytes are empty or unreadable, so that row numbers fit both lists.
        m_images << card.image;
    }
    m_filling = false;
    // With row 4 current and three new cards, row 2 becomes current; with none current before, -1
    // becomes 0.
    if (count() > 0)
        setCurrentRow(qBound(0, kept, count() - 1));
}

void PictureCards::setTitlesEditable(bool editable)
{
    m_editable = editable;
    // A double-click opens the picture, so a click on the chosen card edits.
    setEditTriggers(editable ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // Changing flags fires itemChanged too, though no title has changed.
    m_filling = true;
    for (int r = 0; r < count(); ++r) {
        QListWidgetItem* it = item(r);
        it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
    }
    m_filling = false;
}

QString PictureCards::title(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

// Decodes the stored bytes at each call; a bad row or unreadable bytes give a null image, which
// copyPicture takes as nothing to copy.
QImage PictureCards::picture(int row) const
{
    QImage image;
    if (row >= 0 && row < m_images.size())
        image.loadFromData(m_images[row]);
    return image;
}

bool PictureCards::copyPicture(int row)
{
    const QImage image = picture(row);
    if (image.isNull())
        return false;
    QApplication::clipboard()->setImage(image);
    return true;
}

void PictureCards::contextMenuEvent(QContextMenuEvent* event)
{
    // A click beside the cards finds no row and opens no menu.
    const int row = indexAt(event->pos()).row();
    if (row < 0)
        return;
    setCurrentRow(row);
    QMenu menu(this);
    QAction* copy = menu.addAction(kCopy, this, [this, row] { copyPicture(row); });
    // The picture is decoded here once just to learn whether there is anything to copy.
    copy->setEnabled(!picture(row).isNull());
    menu.exec(event->globalPos());
}

void PictureCards::onItemChanged(QListWidgetItem* item)
{
    if (!m_filling)
        emit titleEdited(row(item), item->text());
}

}  // namespace orv::ui
