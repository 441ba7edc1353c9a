#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace orv::ui {

// The line between the header and the rows where a text typed under a
// column filters on it. While every box is empty the hint runs across it.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    explicit FilterRow(QTableView* view, QWidget* parent = nullptr);

    void setHint(const QString& hint);
    const QString& hint() const { return m_hint; }
    void rebuild(int columnCount);
    void clearTexts();
    void setFixedColumns(int count);
    QLineEdit* editor(int column) const { return m_editors.value(column); }

    QSize sizeHint() const override;

signals:
    void textChanged(int column, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();
    bool allEmpty() const;

    QTableView* m_view;
    QString m_hint;
    QList<QLineEdit*> m_editors;
    int m_fixed = 0;
};

}  // namespace orv::ui
