/*
 * Asks the user for the name of a new paragraph tag: Ask builds the window, points Result at the
 * caller's string and runs it modally, and the OK handler writes the typed text through that
 * pointer.
 */
#include "QXParTagName.h"

#include "QXDialogs.h"
#include "QXParTags.h"
#include "QXQt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

TFParTagProp::TFParTagProp(QWidget *parent) : TQXForm(parent)
{
    setFixedSize(300, 100);
    auto *label = new QLabel(QStringLiteral("Jméno značky:"), this);
    label->setGeometry(12, 12, 276, 18);
    NameEdit = new QLineEdit(this);
    NameEdit->setGeometry(12, 32, 276, 24);
    // a byte a character in Windows-1250: the name stays within what the tag file keeps
    NameEdit->setMaxLength(static_cast<int>(ParTagMaxName));
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setGeometry(132, 66, 75, 25);
    CancelButton = new QPushButton(QStringLiteral("Zrušit"), this);
    CancelButton->setGeometry(213, 66, 75, 25);
    SetDefaultButton(OkButton, true);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // Result stays null in a window built without Ask; OK then only closes it. The name is
        // written before done, so it is in place when the modal run ends.
        if (Result)
            *Result = FromQString(NameEdit->text());
        done(mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFParTagProp::showEvent(QShowEvent *event)
{
    TQXForm::showEvent(event);
    NameEdit->setFocus();
}

bool TFParTagProp::Ask(QWidget *parent, TQXString &name)
{
    // freed when it closes
    auto window = std::make_unique<TFParTagProp>(parent);
    window->setWindowTitle(QStringLiteral("Nová značka odstavce"));
    window->NameEdit->clear();
    // The window keeps only this pointer, so name has to outlive the modal run.
    window->Result = &name;
    return Dialogs().RunModal(*window) == mrOk;
}
