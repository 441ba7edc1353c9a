#include "core/ui/tfrmusergrupiu.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dmodul.h"

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

// Codes 1000 to 1029 separate their words by no-break spaces, as the
// database seed and the schema upgrade write them.
QString rightName(const QString& code, const QString& name)
{
    const int n = code.toInt();
    if (n < 1000 || n > 1029)
        return name;
    QString nbsp = name;
    return nbsp.replace(u' ', kNoBreakSpace);
}

}  // namespace

const QList<TfrmUserGrupIU::DefaultRight>& TfrmUserGrupIU::defaultRights()
{
    static const QList<DefaultRight> rights = [] {
        const QList<std::pair<const char*, const char*>> plain = {
            {"1000", "[AYARLAR] Program Ayarları"},
            {"1001", "[AYARLAR] Kullanıcı Tanımları"},
            {"1002", "[AYARLAR] Fuar İşlemleri"},
            {"1004", "[BAKIM] Yedek Al"},
            {"1005", "[BAKIM] Geri Yükle"},
            {"1006", "[TANIMLAR] Firma Tanımları"},
            {"1007", "[TANIMLAR] Makine Tanımları"},
            {"1008", "[TANIMLAR] İplik Tanımları"},
            {"1009", "[TANIMLAR] Kumaş Cinsleri"},
            {"1010", "[TANIMLAR] Kumaş Tanımları"},
            {"1011", "[TANIMLAR] Boya İşlem Tanımları"},
            {"1012", "[TANIMLAR] Yer Tanımları"},
            {"1013", "[ÜRÜN] Ürün Parametreleri"},
            {"1014", "[ÜRÜN İSTEK] Ürün İstek Formu (Fuar)"},
            {"1015", "[ÜRÜN İSTEK] Ürün İstek Formu (Showroom)"},
            {"1016", "[ÜRÜN İSTEK] Gönderi Takibi"},
            {"1017", "[RAPORLAR] Ürün İstek Raporu"},
            {"1018", "[RAPORLAR] Ürün İstek Detayları"},
            {"1019", "[RAPORLAR] Ürün İstek Analizi"},
            {"1020", "[STOK TAKİP] Stok Kartları"},
            {"1021", "[STOK TAKİP] Stok Fişi - Giriş"},
            {"1022", "[STOK TAKİP] Stok Fişi - Çıkış"},
            {"1023", "[STOK TAKİP] Hareket Sorgula"},
            {"1024", "[STOK TAKİP] Stok Raporu"},
            {"1025", "[FİYAT LİSTESİ] İplik Fiyatları"},
            {"1026", "[FİYAT LİSTESİ] Boya İşlem Fiyatları"},
            {"1027", "[FİYAT LİSTESİ] Fiyat Parametreleri"},
            {"1028", "[FİYAT LİSTESİ] Fiyat Listesi"},
            {"1029", "[SİPARİŞ] Siparişler"},
            {"1101", "[STOK] Ürün Grupları"},
            {"1102", "[STOK] Stok Kartları"},
            {"1103", "[STOK] Stok Hareket İşlemleri"},
            {"1104", "[STOK] Stok Ekstresi"},
            {"1105", "[STOK] Stok Raporu"},
            {"1106", "[STOK] Depo Karşılaştırma Raporu"},
            {"1030", "[ÜRÜN] Fuar Ürün Fiyatları"},
        };
        QList<DefaultRight> list;
        for (const auto& [code, name] : plain)
            list << DefaultRight{QString::fromLatin1(code),
                                 rightName(QString::fromLatin1(code), QString::fromUtf8(name))};
        return list;
    }();
    return rights;
}

TfrmUserGrupIU::TfrmUserGrupIU(QWidget* parent) : TInsertEditForm(parent)
{
    setWindowTitle(QStringLiteral("Grup Ekle/Düzelt"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 8);
    auto* form = new QFormLayout;
    edGrupAdi = new QLineEdit(body());
    edGrupAdi->setObjectName(QStringLiteral("edGrupAdi"));
    edGrupAdi->setMaxLength(40);
    edAciklama = new QLineEdit(body());
    edAciklama->setObjectName(QStringLiteral("edAciklama"));
    edAciklama->setMaxLength(150);
    form->addRow(QStringLiteral("Grup Adı"), edGrupAdi);
    form->addRow(QStringLiteral("Açıklama"), edAciklama);
    layout->addLayout(form);

    grdRights = new QTableWidget(0, ColumnCount, body());
    grdRights->setObjectName(QStringLiteral("grdRights"));
    grdRights->setHorizontalHeaderLabels({QStringLiteral("ID_USER_GROUP_RIGHT"), QStringLiteral("RIGHT_CODE"),
                                          QStringLiteral("Yetki Tanımı"), QStringLiteral("Görebilir"),
                                          QStringLiteral("Değiştirebilir"), QStringLiteral("Sıra")});
    for (int hidden : {ColKey, ColCode, ColSira})
        grdRights->setColumnHidden(hidden, true);
    grdRights->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    grdRights->setColumnWidth(ColView, 80);
    grdRights->setColumnWidth(ColEdit, 100);
    grdRights->verticalHeader()->setDefaultSectionSize(22);
    grdRights->verticalHeader()->hide();
    grdRights->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdRights, 1);
    resize(560, 560);

    bindColumn(QStringLiteral("GRUP_ADI"), edGrupAdi);
    bindColumn(QStringLiteral("ACIKLAMA"), edAciklama);
    requireField(edGrupAdi, QStringLiteral("\"Grup Adı\" alanı boş geçilemez!"));
    requireField(edAciklama, QStringLiteral("\"Açıklama\" alanı boş geçilemez!"));
    setClientKey(QStringLiteral("USER_GROUPS"), QStringLiteral("ID_USER_GROUP"), 1);
    keyParam = QStringLiteral("recordkey");
    SQLStr.refresh = QStringLiteral("select * from user_groups where ID_USER_GROUP = :recordkey");
    SQLStr.modify = QStringLiteral(
        "UPDATE USER_GROUPS SET GRUP_ADI = :GRUP_ADI, ACIKLAMA = :ACIKLAMA WHERE ID_USER_GROUP = :recordkey");
    SQLStr.insert = QStringLiteral(
        "INSERT INTO USER_GROUPS (ID_USER_GROUP, GRUP_ADI, ACIKLAMA) VALUES (:ID_USER_GROUP, :GRUP_ADI, :ACIKLAMA)");
}

TfrmUserGrupIU::~TfrmUserGrupIU() = default;

void TfrmUserGrupIU::showEvent(QShowEvent* event)
{
    const bool first = !m_prepared;
    m_prepared = true;
    if (first && RecordMode == u'i') {
        int sira = 0;
        for (const DefaultRight& right : defaultRights())
            addRightRow(QVariant(), right.code, right.name, true, true, sira++);
    }
    TInsertEditForm::showEvent(event);
    if (first)
        edGrupAdi->setFocus();
}

void TfrmUserGrupIU::loadRecord()
{
    TInsertEditForm::loadRecord();
    orv::db::Query rights(
        DataModul->cnn, QStringLiteral("select * from user_group_rights where ID_USER_GROUP=:recordkey order by SIRA"));
    rights.setParams({RecordKey});
    rights.execute();
    for (int r = 0; r < rights.recordCount(); ++r) {
        auto value = [&](QStringView field) { return rights.value(r, rights.fieldIndex(field)); };
        addRightRow(value(u"ID_USER_GROUP_RIGHT"), value(u"RIGHT_CODE").toString(), value(u"RIGHT_NAME").toString(),
                    value(u"ISVIEW").toInt() == 1, value(u"ISEDIT").toInt() == 1, value(u"SIRA").toInt());
    }
}

void TfrmUserGrupIU::addRightRow(const QVariant& key, const QString& code, const QString& name, bool view, bool edit,
                                 int sira)
{
    const int row = grdRights->rowCount();
    grdRights->insertRow(row);
    auto* keyItem = new QTableWidgetItem(key.toString());
    keyItem->setData(Qt::UserRole, key);
    grdRights->setItem(row, ColKey, keyItem);
    grdRights->setItem(row, ColCode, new QTableWidgetItem(code));
    grdRights->setItem(row, ColName, new QTableWidgetItem(name));
    for (auto [column, ticked] : {std::pair{ColView, view}, std::pair{ColEdit, edit}}) {
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        grdRights->setItem(row, column, check);
    }
    grdRights->setItem(row, ColSira, new QTableWidgetItem(QString::number(sira)));
}

bool TfrmUserGrupIU::isTicked(int row, int column) const
{
    return grdRights->item(row, column)->checkState() == Qt::Checked;
}

void TfrmUserGrupIU::saveDetails()
{
    orv::db::Query insert(
        DataModul->cnn, QStringLiteral("insert into USER_GROUP_RIGHTS (ID_USER_GROUP, RIGHT_CODE, RIGHT_NAME, ISVIEW, "
                                       "ISEDIT, SIRA) values (?, ?, ?, ?, ?, ?)"));
    orv::db::Query update(
        DataModul->cnn,
        QStringLiteral("update USER_GROUP_RIGHTS set ISVIEW = ?, ISEDIT = ? where ID_USER_GROUP_RIGHT = ?"));
    for (int row = 0; row < grdRights->rowCount(); ++row) {
        const int view = isTicked(row, ColView) ? 1 : 0;
        const int edit = isTicked(row, ColEdit) ? 1 : 0;
        const QVariant key = grdRights->item(row, ColKey)->data(Qt::UserRole);
        if (key.isNull()) {
            insert.setParams({RecordKey, grdRights->item(row, ColCode)->text(), grdRights->item(row, ColName)->text(),
                              view, edit, grdRights->item(row, ColSira)->text().toInt()});
            insert.execute();
        } else {
            update.setParams({view, edit, key});
            update.execute();
        }
    }
}
