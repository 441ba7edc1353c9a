#include "core/ui/tfrmuseriu.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/data/dmodul.h"
#include "core/data/passwordhash.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/messages.h"

TfrmUserIU::TfrmUserIU(QWidget* parent) : TInsertEditForm(parent), m_groups(DataModul->cnn)
{
    setWindowTitle(QStringLiteral("Kullanıcı Ekle / Düzelt"));
    auto* form = new QFormLayout(body());
    form->setContentsMargins(16, 12, 16, 8);
    edUserName = new QLineEdit(body());
    edUserName->setObjectName(QStringLiteral("edUserName"));
    edUserName->setMaxLength(40);
    edAdiSoyadi = new QLineEdit(body());
    edAdiSoyadi->setObjectName(QStringLiteral("edAdiSoyadi"));
    edAdiSoyadi->setMaxLength(60);
    cbGrup = new orv::ui::LookupCombo(body());
    cbGrup->setObjectName(QStringLiteral("cbGrup"));
    m_groups.setSql(QStringLiteral("select ID_USER_GROUP, GRUP_ADI from user_groups order by GRUP_ADI"));
    cbGrup->setQuery(&m_groups, QStringLiteral("ID_USER_GROUP"), {QStringLiteral("GRUP_ADI")});
    cbDurum = new orv::ui::LookupCombo(body());
    cbDurum->setObjectName(QStringLiteral("cbDurum"));
    cbDurum->setItems({{0, QStringLiteral("Aktif")}, {1, QStringLiteral("Pasif")}});
    form->addRow(QStringLiteral("Kullanıcı Adı"), edUserName);
    form->addRow(QStringLiteral("Adı Soyadı"), edAdiSoyadi);
    form->addRow(QStringLiteral("Kullanıcı Grubu"), cbGrup);
    m_durumLabel = new QLabel(QStringLiteral("Durum"), body());
    form->addRow(m_durumLabel, cbDurum);
    setMinimumWidth(420);

    bindColumn(QStringLiteral("USERNAME"), edUserName);
    bindColumn(QStringLiteral("ADI_SOYADI"), edAdiSoyadi);
    requireField(edUserName, QStringLiteral("\"Kullanıcı Adı\" alanı boş geçilemez!"));
    requireField(edAdiSoyadi, QStringLiteral("\"Adı Soyadı\" alanı boş geçilemez!"));
    setTable(QStringLiteral("USERS"));
    setKey(QStringLiteral("ID_USER"), KeySource::Database);
    // Hand-written: the insert sets the password, the update the state.
    keyParam = QStringLiteral("recordkey");
    SQLStr.refresh = QStringLiteral("select * from users where ID_USER = :recordkey");
    SQLStr.modify = QStringLiteral(
        "UPDATE USERS SET ADI_SOYADI = :ADI_SOYADI, ID_USER_GROUP = :ID_USER_GROUP, "
        "PASIF = :PASIF WHERE ID_USER = :recordkey");
    SQLStr.insert = QStringLiteral(
        "INSERT INTO USERS (USERNAME, \"PASSWORD\", ADI_SOYADI, ID_USER_GROUP) "
        "VALUES (:USERNAME, :PW, :ADI_SOYADI, :ID_USER_GROUP)");
}

TfrmUserIU::~TfrmUserIU() = default;

void TfrmUserIU::showEvent(QShowEvent* event)
{
    const bool first = !m_prepared;
    m_prepared = true;
    if (first) {
        const bool update = RecordMode == u'u';
        cbDurum->setVisible(update);
        m_durumLabel->setVisible(update);
        edUserName->setEnabled(!update);
    }
    TInsertEditForm::showEvent(event);
    if (first)
        (RecordMode == u'u' ? edAdiSoyadi : edUserName)->setFocus();
}

void TfrmUserIU::loadRecord()
{
    TInsertEditForm::loadRecord();
    if (qrSelect.isEmpty())
        return;
    cbGrup->setValue(qrSelect.value(0, qrSelect.fieldIndex(u"ID_USER_GROUP")));
    cbDurum->setValue(qrSelect.value(0, qrSelect.fieldIndex(u"PASIF")).toInt());
    // Moving oneself to another group could take away the very right that
    // lets one undo it; the own group stays as stored.
    if (edUserName->text().compare(DataModul->UName, Qt::CaseInsensitive) == 0) {
        m_ownGroup = cbGrup->value();
        cbGrup->setEnabled(false);
    }
}

bool TfrmUserIU::validate()
{
    if (!TInsertEditForm::validate())
        return false;
    if (cbGrup->value().isNull()) {
        orv::ui::showError(QStringLiteral("\"Kullanıcı Grubu\" alanı boş geçilemez!"));
        cbGrup->setFocus();
        return false;
    }
    return true;
}

QVariant TfrmUserIU::extraParam(const QString& name) const
{
    if (name == u"PW")
        return PasswordHash(DataModul->config().initialUserPassword);
    if (name == u"ID_USER_GROUP")
        return m_ownGroup.isValid() ? m_ownGroup : cbGrup->value();
    if (name == u"PASIF")
        return cbDurum->value().isNull() ? QVariant(0) : cbDurum->value();
    return TInsertEditForm::extraParam(name);
}
