#pragma once

#include <QByteArray>
#include <QList>
#include <QListWidget>
#include <QString>

namespace orv::ui {

// Pictures shown as cards: each picture scaled to fit, its title below it.
// The title is edited on the card (a click on the chosen card, or F2); the
// picture itself is read-only and its menu copies it to the clipboard.
class PictureCards : public QListWidget {
    Q_OBJECT
public:
    static inline const QString kCopy = QStringLiteral("Kopyala");

    struct Card {
        QByteArray image;  // encoded picture (JPEG, PNG…); empty for none
        QString title;
    };

    explicit PictureCards(QWidget* parent = nullptr);

    // Replaces the cards; the same row stays current where it still exists.
    void setCards(const QList<Card>& cards);
    void setTitlesEditable(bool editable);
    bool titlesEditable() const { return m_editable; }
    void setTitleMaxLength(int length) { m_maxLength = length; }
    int titleMaxLength() const { return m_maxLength; }

    QString title(int row) const;
    QImage picture(int row) const;
    // Puts the picture of the row on the clipboard; false when it has none.
    bool copyPicture(int row);

signals:
    void titleEdited(int row, const QString& title);
    void cardActivated(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void onItemChanged(QListWidgetItem* item);

    QList<QByteArray> m_images;
    bool m_editable = true;
    bool m_filling = false;
    int m_maxLength = 0;
};

}  // namespace orv::ui
