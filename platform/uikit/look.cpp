/*
 * Puts a proxy style over Fusion that changes how focus and the default button look. Qt calls the
 * overrides as it measures and paints: sizeFromContents reserves width for the bold caption,
 * drawControl paints that caption, and drawPrimitive draws the button panel and the focus frame.
 * What they don't handle goes on to Fusion unchanged. installLook sets the style for the whole
 * application.
 */
#include "platform/uikit/look.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace orv::ui {

namespace {

constexpr int kFocusWidth = 2;

// Qt marks the focus only once the keyboard has moved it, as the platform
// styles do.
bool keyboardFocus(const QStyleOption* option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

class LookStyle : public QProxyStyle {
public:
    LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { setObjectName(kName); }

    // Doubles as the style's object name, by which installLook tells that the style is already in
    // place.
    static inline const QString kName = QStringLiteral("orvela");

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand) {
            // Fusion frames the default button as it frames the focused one.
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                // The option is const and belongs to the caller, so the flag is cleared on a copy;
                // the other features stay as they were.
                QStyleOptionButton plain(*button);
                plain.features &= ~QStyleOptionButton::DefaultButton;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                // The frame goes on after the panel, which would otherwise paint over it.
                if (keyboardFocus(option))
                    drawFocusFrame(option->rect.adjusted(1, 1, -1, -1), option->palette, painter);
                return;
            }
        }
        if (element == PE_FrameFocusRect) {
            // The faint frame around a check box's or radio button's text.
            drawFocusFrame(option->rect, option->palette, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == CE_PushButtonLabel && button && (button->features & QStyleOptionButton::DefaultButton)) {
            painter->save();
            QFont bold = painter->font();
            bold.setBold(true);
            painter->setFont(bold);
            QStyleOptionButton copy(*button);
            copy.fontMetrics = QFontMetrics(bold);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // The bold caption of the default button needs its own width.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (type == CT_PushButton && button && (button->features & QStyleOptionButton::DefaultButton)) {
            QFont bold = widget ? widget->font() : QApplication::font();
            bold.setBold(true);
            const QString text = QString(button->text).remove(u'&');
            // Only the difference is added, since the plain caption is already counted: 40 pixels
            // plain and 44 bold widen the button by 4. The '&' that marks a shortcut is left out
            // of both measurements.
            result.rwidth() += QFontMetrics(bold).horizontalAdvance(text) - button->fontMetrics.horizontalAdvance(text);
        }
        return result;
    }

private:
    static void drawFocusFrame(const QRect& rect, const QPalette& palette, QPainter* painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPen pen(palette.color(QPalette::Highlight), kFocusWidth);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width, 1 for a pen of 2, is taken off each
        // side to keep the stroke inside the rectangle.
        const qreal inset = kFocusWidth / 2.0;
        painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 2, 2);
        painter->restore();
    }
};

}  // namespace

void installLook()
{
    // Without an application object, or with one that has no widgets, the cast gives null and
    // nothing is set.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QApplication::style()->objectName() == LookStyle::kName)
        return;
    QApplication::setStyle(new LookStyle);
}

}  // namespace orv::ui
