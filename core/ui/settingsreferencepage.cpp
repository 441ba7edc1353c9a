#include "core/ui/settingsreferencepage.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "core/data/reportstore.h"
#include "core/schema/restorefactoryreport.h"
#include "platform/uikit/editors/keyrules.h"
#include "platform/uikit/messages.h"

namespace {

// The statement and alias columns of the advanced grid, with how each is
// stored (masters in the code page, details and alias lists as UTF-8).
struct SqlColumn {
    QString name;
    BlobEncoding encoding;
    bool aliasList;
};

QList<SqlColumn> sqlColumns()
{
    QList<SqlColumn> columns;
    for (int n = 1; n <= 5; ++n)
        columns.append({QStringLiteral("SQL%1").arg(n), BlobEncoding::Ansi, false});
    for (int m = 1; m <= 2; ++m)
        for (int d = 1; d <= 3; ++d)
            columns.append({QStringLiteral("SQL%1_S%2").arg(m).arg(d), BlobEncoding::Utf8, false});
    for (int n = 1; n <= 5; ++n)
        columns.append({QStringLiteral("SQL%1_FA").arg(n), BlobEncoding::Utf8, true});
    for (int m = 1; m <= 2; ++m)
        for (int d = 1; d <= 3; ++d)
            columns.append({QStringLiteral("SQL%1_S%2_FA").arg(m).arg(d), BlobEncoding::Utf8, true});
    return columns;
}

QString decodeColumn(const SqlColumn& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (column.aliasList)
        return decodeAliasList(value.toString());
    const QByteArray bytes = value.toByteArray();
    return column.encoding == BlobEncoding::Ansi ? decodeMasterSql(bytes) : decodeDetailSql(bytes);
}

// A statement cell is edited in a memo that is larger than the cell.
class MemoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QPlainTextEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QPlainTextEdit*>(editor)->setPlainText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QPlainTextEdit*>(editor)->toPlainText(), Qt::EditRole);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(QRect(option.rect.topLeft(), QSize(std::max(option.rect.width(), 420), 220)));
    }
};

}  // namespace

SettingsReferencePage::SettingsReferencePage(QWidget* parent) : SettingsPage(parent)
{
    EErisimKodu = SettingsPages::lineEdit(this, QStringLiteral("EErisimKodu"));
    EErisimKodu->setEchoMode(QLineEdit::Password);
    EErisimKodu->setMaximumWidth(160);
    EErisimKodu->installEventFilter(this);
    orv::ui::setKeepsEnter(EErisimKodu);  // the key after the code opens the panel
    grdGelismis = new QTableWidget(this);
    grdGelismis->setObjectName(QStringLiteral("grdGelismis"));
    grdGelismis->setItemDelegate(new MemoDelegate(grdGelismis));
    grdGelismis->setWordWrap(false);
    connect(grdGelismis, &QTableWidget::itemChanged, this, &SettingsReferencePage::advancedEdited);
    btnRPEtiket = new QPushButton(QStringLiteral("RP:EtiketTasarımarı"), this);
    btnRPEtiket->setObjectName(QStringLiteral("btnRPEtiket"));
    btnRPEtiket->setAutoDefault(false);
    connect(btnRPEtiket, &QPushButton::clicked, this, &SettingsReferencePage::RPEtiketTasarimlari);
    auto* top = new QHBoxLayout;
    top->addWidget(EErisimKodu);
    top->addStretch();
    top->addWidget(btnRPEtiket);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdGelismis, 1);
}

// The code is read from the installation file at every opening, so a code
// set there takes effect without a restart; it is never shown or logged.
void SettingsReferencePage::load()
{
    m_accessCode = InstallConfig::load().reportAccessCode;
    setAdvancedVisible(false);
    loadAdvanced();
}

void SettingsReferencePage::setAdvancedVisible(bool visible)
{
    grdGelismis->setVisible(visible);
    btnRPEtiket->setVisible(visible);
}

bool SettingsReferencePage::advancedVisible() const { return !grdGelismis->isHidden(); }

// The content before the key takes effect is compared, so the panel opens
// on the first key after the full code (Enter, say). A code that is not
// eight digits opens nothing.
bool SettingsReferencePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EErisimKodu && event->type() == QEvent::KeyPress) {
        static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
        setAdvancedVisible(eightDigits.match(m_accessCode).hasMatch() && EErisimKodu->text() == m_accessCode);
    }
    return SettingsPage::eventFilter(watched, event);
}

void SettingsReferencePage::loadAdvanced()
{
    const QList<SqlColumn> columns = sqlColumns();
    QStringList names = {QStringLiteral("\"ReportID\""), QStringLiteral("NAME")};
    QStringList captions = {QStringLiteral("ReportID"), QStringLiteral("NAME")};
    for (const SqlColumn& c : columns) {
        names << c.name;
        captions << c.name;
    }
    orv::db::Query all(DataModul->cnn,
                       QStringLiteral("select ") + names.join(u", ") + QStringLiteral(" from \"reports\" order by 1"));
    all.execute();
    m_loadingAdvanced = true;
    grdGelismis->clear();
    grdGelismis->setColumnCount(int(captions.size()));
    grdGelismis->setHorizontalHeaderLabels(captions);
    grdGelismis->setRowCount(all.recordCount());
    for (int r = 0; r < all.recordCount(); ++r) {
        for (int c = 0; c < captions.size(); ++c) {
            auto* item = new QTableWidgetItem;
            if (c < 2) {
                item->setText(all.value(r, c).toString());
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            } else {
                item->setData(Qt::EditRole, decodeColumn(columns.at(c - 2), all.value(r, c)));
            }
            grdGelismis->setItem(r, c, item);
        }
    }
    // Statements run to many lines: a cell shows their start, the memo all.
    grdGelismis->verticalHeader()->setDefaultSectionSize(grdGelismis->fontMetrics().height() * 3);
    grdGelismis->horizontalHeader()->setDefaultSectionSize(180);
    m_loadingAdvanced = false;
}

// Each edited cell is written and committed at once; an emptied cell
// becomes NULL again, since an empty statement would still count as one.
void SettingsReferencePage::advancedEdited(QTableWidgetItem* item)
{
    if (m_loadingAdvanced || !item || item->column() < 2)
        return;
    const SqlColumn column = sqlColumns().at(item->column() - 2);
    const QString id = grdGelismis->item(item->row(), 0)->text();
    const QString text = item->data(Qt::EditRole).toString();
    QString result;
    if (text.isEmpty())
        result = ExecuteSQL(
            QStringLiteral("update \"reports\" set ") + column.name + QStringLiteral(" = null where \"ReportID\" = ?"),
            {id});
    else
        result = WriteBlobFromStrings(column.name, QStringLiteral("reports"), QStringLiteral("ReportID"), id,
                                      text.split(u'\n'), int(column.encoding));
    if (result != u"0")
        orv::ui::showError(QStringLiteral("Hata: ") + result);
}

// The label statements of the knitted and woven labels and of the two
// manager reports that print labels and prices, from the built-in texts.
void SettingsReferencePage::RPEtiketTasarimlari()
{
    struct Write {
        const char16_t* report;
        const char16_t* column;
        const char16_t* text;
        BlobEncoding encoding;
    };
    static constexpr Write kWrites[] = {
        {u"RK0001", u"SQL1", u"RK0001S1", BlobEncoding::Ansi},
        {u"RK0001", u"SQL1_S1", u"RK0001S11", BlobEncoding::Utf8},
        {u"RK0001", u"SQL1_S2", u"RK0001S12", BlobEncoding::Utf8},
        {u"RK0001", u"SQL1_FA", u"RK0001S1A", BlobEncoding::Utf8},
        {u"RK0005", u"SQL1", u"RK0001S1", BlobEncoding::Ansi},
        {u"RK0005", u"SQL1_S1", u"RK0001S11", BlobEncoding::Utf8},
        {u"RK0005", u"SQL1_S2", u"RK0001S12", BlobEncoding::Utf8},
        {u"RK0005", u"SQL1_FA", u"RK0001S1A", BlobEncoding::Utf8},
        {u"RK0003", u"SQL1", u"RK0003S1", BlobEncoding::Ansi},
        {u"RK0003", u"SQL1_S1", u"RK0003S11", BlobEncoding::Utf8},
        {u"RK0003", u"SQL1_S2", u"RK0003S12", BlobEncoding::Utf8},
        {u"RK0003", u"SQL1_FA", u"RK0003S1A", BlobEncoding::Utf8},
        {u"RP1007", u"SQL1", u"RP1007S1", BlobEncoding::Ansi},
        {u"RP1008", u"SQL1", u"RP1008S1", BlobEncoding::Ansi},
    };
    for (const Write& w : kWrites)
        WriteBlobFromStrings(QString::fromUtf16(w.column), QStringLiteral("reports"), QStringLiteral("ReportID"),
                             QString::fromUtf16(w.report), Tfrmupdatedb_modul::text(QString::fromUtf16(w.text)),
                             int(w.encoding));
    loadAdvanced();
}
