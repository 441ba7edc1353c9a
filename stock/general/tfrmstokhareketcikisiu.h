#pragma once

#include <optional>

#include "core/kit/tinserteditform.h"
#include "platform/db/query.h"
#include "stock/general/stockdoclines.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class StockDocHeader;

namespace orv::ui {
class ChildRowGrid;
class DataGrid;
}  // namespace orv::ui

// The issue dialog: goods leave a depot by lines picked from the current
// balances, each written at once. The header is saved as soon as the focus
// enters the lines, so a line always has its document. The depot-transfer
// dialog is the same dialog with a target depot.
class TfrmStokHareketCikisIU : public TInsertEditForm {
    Q_OBJECT
public:
    explicit TfrmStokHareketCikisIU(QWidget* parent = nullptr);
    ~TfrmStokHareketCikisIU() override;

    void setCikisMiktari(double miktar) { m_cikisMiktari = miktar; }
    void setHedefDepo(int depot) { m_hedefDepo = depot; }
    double CikisMiktari() const { return m_cikisMiktari; }

    // Checks and writes the header; false (the user told) when a required
    // field is empty or the write failed.
    bool headerSave();
    // Enter in the code box, or a card chosen in the picker.
    void kodAra();
    void cikisYap();
    void geriAl();
    void kapat();

    // The balance row the user stands on: card, unit and depot with names.
    struct BalanceRow {
        qint64 card = 0;
        QVariant unit;
        int depot = 0;
        QString itemName;
        QString unitName;
        QString depotName;
        double miktar = 0;
    };
    std::optional<BalanceRow> currentBalance() const;

    StockDocHeader* header = nullptr;
    QWidget* pnlLines = nullptr;
    QLineEdit* edKod = nullptr;
    QToolButton* btnKartSec = nullptr;
    orv::ui::DataGrid* gridBakiye = nullptr;
    QPushButton* btnCikisYap = nullptr;
    QPushButton* btnGeriAl = nullptr;
    orv::ui::ChildRowGrid* gridLines = nullptr;
    orv::db::Query& balances() { return m_balance; }

protected:
    TfrmStokHareketCikisIU(QChar way, QWidget* parent);

    // Asks for the quantity (and a transfer's target); true on OK.
    virtual bool chooseQuantity(const BalanceRow& row);
    virtual StockDocLines::OutLine outLine(const BalanceRow& row) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadRecord() override;
    void accept() override;

    double m_cikisMiktari = 0;
    int m_hedefDepo = 0;

private:
    void build();
    void focusMoved(QWidget* old, QWidget* now);
    void pickCard();
    void showBalances(const QString& code);
    void reopenBalances();
    int balanceRowOf(const BalanceRow& balance) const;  // -1: not listed
    void reopenLines();
    void afterLineChange(int lineRow);
    QString lineChanged(int row);

    QChar m_way;
    orv::db::Query m_balance;
    orv::db::Query m_cards;
    orv::db::Query m_lines;
    QString m_code;  // what the balance grid was last read for
    bool m_headerOnly = false;
    bool m_saved = false;
    bool m_shown = false;
    bool m_inHeaderSave = false;
};
