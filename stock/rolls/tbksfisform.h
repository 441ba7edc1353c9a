#pragma once

#include <QChar>
#include <QKeySequence>
#include <QList>

#include "core/kit/recordbinding.h"
#include "core/kit/tparkform.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/gridcolumn.h"

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QVBoxLayout;

namespace orv::ui {
class DataGrid;
class DateEdit;
class DistinctCombo;
class LookupCombo;
}  // namespace orv::ui

// What the receipt and the issue window share: the document header of
// CEKILIST_STOK_ANA in one direction ('G' or 'C') with its toolbar, type
// rules and required fields, and the grid of the current document's lines.
// The header is edited in place: "Ekle" starts a new one, typing starts an
// edit, "Kaydet" or leaving the header panel posts it, "Vazgeç" drops it.
class TBKSFisForm : public TParkForm {
    Q_OBJECT
public:
    enum class State { Browse, Insert, Edit };

    TBKSFisForm(QChar direction, const QString& rightCode, QWidget* parent = nullptr);
    ~TBKSFisForm() override;

    QAction* actEkle = nullptr;
    QAction* actSil = nullptr;
    QAction* actDuzelt = nullptr;
    QAction* actKaydet = nullptr;
    QAction* actVazgec = nullptr;
    QAction* actSec = nullptr;
    QAction* actTazele = nullptr;
    QList<QAction*> navigation;

    QWidget* pnlHeader = nullptr;
    orv::ui::LookupCombo* cbFisTipi = nullptr;
    QLineEdit* edFisNo = nullptr;
    orv::ui::DateEdit* deFisTarihi = nullptr;
    orv::ui::DateEdit* deSevkTarihi = nullptr;  // issue window only
    orv::ui::DistinctCombo* cbMusteri = nullptr;
    QLabel* lblFisTipi = nullptr;
    QLabel* lblFisNo = nullptr;
    QLabel* lblFisTarihi = nullptr;
    QLabel* lblMusteri = nullptr;
    QLabel* lblSevkTarihi = nullptr;
    orv::ui::DataGrid* gridLines = nullptr;

    State state() const { return m_state; }
    bool canEdit() const { return m_canEdit; }
    int currentHeaderId() const;  // 0 when there is none
    int headerCount() const { return m_headers.recordCount(); }
    orv::db::Query& lines() { return m_lines; }
    const orv::db::Query& lines() const { return m_lines; }

    // Posts the header being inserted or edited; false (after its message)
    // when a required field is empty or the database refused it.
    bool post();
    void cancel();
    void startInsert();
    // Reopens the headers and shows the one with this ID (the first when gone).
    void moveToHeader(int id);
    void refreshLines();
    void tazele();
    void sec();
    void deleteHeader();
    // A line needs a saved document: posts the header being typed and says
    // so when there is none. False when no line may be added.
    bool savedHeaderReady();
    QList<int> selectedLineIds() const;

protected:
    // Enables and relabels the header fields for the movement type.
    virtual void applyTypeRules(int type) = 0;
    // Window-specific required fields after type, number and date.
    virtual bool checkMoreFields() { return true; }
    virtual void afterLinesLoaded() {}

    void addHeaderField(QLabel*& label, const QString& caption, QWidget* editor);
    void setLinesSql(const QString& sql, QList<orv::ui::GridColumn> columns);
    QToolBar* toolBar() const { return m_toolBar; }
    QVBoxLayout* lineButtons() const { return m_lineButtons; }
    QWidget* linePanel() const { return m_linePanel; }
    QVBoxLayout* body() const { return m_body; }
    bool requireFilled(QWidget* editor, const QLabel* label);
    static QString caption(const QLabel* label);
    QChar direction() const { return m_direction; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildHeaderPanel();
    void openLists();
    void showHeader();
    void headerEdited();
    void typeChanged();
    void focusChanged(QWidget* old, QWidget* now);
    void bindHeader();
    void giveKeys();
    void giveKeys(QAction* action, const QList<QKeySequence>& keys);
    void beginInsert();
    bool writeHeader();  // false when the row was changed or deleted meanwhile
    void moveBy(int which);

    QChar m_direction;
    QString m_rightCode;
    bool m_canEdit = false;
    State m_state = State::Browse;
    bool m_loading = false;
    bool m_posting = false;
    RecordBinding m_header;  // the document shown in the header panel
    orv::db::Query m_types;
    orv::db::Query m_firms;
    orv::db::Query m_headers;
    orv::db::Query m_lines;
    QToolBar* m_toolBar = nullptr;
    QGridLayout* m_headerGrid = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_linePanel = nullptr;
    QVBoxLayout* m_lineButtons = nullptr;
};
