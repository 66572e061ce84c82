/*
 * Takes a search text from the user and hands it over in two ways: SearchClick keeps it in FText
 * and, if ProfileSearchText is set, also writes it there before accepting.
 */
#include "MVyhledat.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString *TFVyhledat::ProfileSearchText = nullptr;

TFVyhledat::TFVyhledat(QWidget *parent)
    : QDialog(parent), FEdit(new QLineEdit(this)), FSearch(new QPushButton(QStringLiteral("Vyhledat"), this)),
      FCancel(new QPushButton(QStringLiteral("Zrušit"), this))
{
    setWindowTitle(QStringLiteral("Vyhledat v šablonách text"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FSearch);
    buttons->addWidget(FCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FEdit);
    layout->addLayout(buttons);
    // As the default button it also answers Enter in the text line.
    FSearch->setDefault(true);
    resize(360, sizeHint().height());
    connect(FSearch, &QPushButton::clicked, this, &TFVyhledat::SearchClick);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFVyhledat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the parent's top-level window: one of 1000 by 800 at 0,0 puts a 360 by 100 dialog
    // at 320,350.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    FEdit->setFocus();
}

void TFVyhledat::SearchClick()
{
    if (FEdit->text().trimmed().isEmpty())
        return;
    FText = FEdit->text();
    if (ProfileSearchText)
        *ProfileSearchText = FText;
    accept();
}
