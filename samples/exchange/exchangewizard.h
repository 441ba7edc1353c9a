#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The frame of the fair-request export and import: three pages, one shown
// at a time, each with its title and hint, and the buttons "< Geri",
// "İleri >" (captioned "Son" on the second page) and "Kapat". The wizards
// say what the forward button does on each page.
class ExchangeWizard : public QDialog {
    Q_OBJECT
public:
    static inline const QString kGeri = QStringLiteral("< Geri");
    static inline const QString kIleri = QStringLiteral("İleri >");
    static inline const QString kSon = QStringLiteral("Son");
    static inline const QString kKapat = QStringLiteral("Kapat");
    static inline const QString kDoneTitle = QStringLiteral("İşlem Tamamlandı");
    static inline const QString kDoneText = QStringLiteral("Veriler başarılya aktarıldı");
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 480;
    static constexpr int kPageCount = 3;

    int currentPage() const;  // 0, 1 or 2
    QLabel* pageTitle(int page) const { return m_titles.value(page); }

    QPushButton* btnGeri = nullptr;
    QPushButton* btnIleri = nullptr;
    QPushButton* btnKapat = nullptr;

protected:
    ExchangeWizard(const QString& caption, QWidget* parent);

    // Adds the next page and returns the layout its content goes into.
    QVBoxLayout* addPage(const QString& title, const QString& hint);
    void addDonePage();

    // Page 2: "Son" forward, back enabled.
    void showSecondPage();
    // Page 1 again: back disabled, "İleri >" forward.
    void showFirstPage();
    // The last page: only "Kapat" is left.
    void showDonePage();

    virtual void forward() = 0;  // "İleri >" on page 1, "Son" on page 2
    virtual void back();

private:
    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_titles;
};
