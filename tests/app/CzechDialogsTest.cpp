// The standard dialogs and every question speak Czech, as the program installs them
// (InstallCzechDialogs in the suite's main): Qt's open, save and print dialogs by Qt's Czech
// translation, the message boxes, the library's and Qt's own, with "Ano", "Ne", "Storno", "OK".
#include "Cp1250.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// The texts of the dialog's buttons, accelerator marks removed.
std::set<std::string> ButtonTexts(QWidget *dialog)
{
    std::set<std::string> texts;
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
        for (QAbstractButton *button : box->buttons())
            if (button->isVisibleTo(dialog))
                texts.insert(button->text().remove(QLatin1Char('&')).toStdString());
    return texts;
}

// The buttons of the message box that `ask` opens, read while it is shown; it is then closed.
std::set<std::string> QuestionButtons(const std::function<void()> &ask)
{
    std::set<std::string> texts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen = true;
            for (QAbstractButton *button : box->buttons())
                texts.insert(button->text().toStdString());
            box->done(0);
        }
    });
    ask();
    EXPECT_TRUE(seen);
    return texts;
}

}  // namespace

TEST(CzechDialogsTest, OpenSaveAndPrintDialogsHaveCzechButtons)
{
    struct Case {
        const char *Name;
        std::function<QDialog *()> Make;
        std::set<std::string> Buttons;
    };
    const Case cases[] = {
        {"open",
         [] {
             auto *d = new QFileDialog(nullptr, ToQString("Otevřít"_cz));
             d->setOption(QFileDialog::DontUseNativeDialog);
             d->setAcceptMode(QFileDialog::AcceptOpen);
             return d;
         },
         {"Otevřít", "Zrušit"}},
        {"save",
         [] {
             auto *d = new QFileDialog(nullptr, ToQString("Výstup do PDF"_cz));
             d->setOption(QFileDialog::DontUseNativeDialog);
             d->setAcceptMode(QFileDialog::AcceptSave);
             return d;
         },
         {"Uložit", "Zrušit"}},
        {"print",
         [] {
             static QPrinter printer;
             return new QPrintDialog(&printer);
         },
         {"Tisk", "Zrušit"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> dialog(c.Make());
        dialog->show();
        QCoreApplication::processEvents();
        const std::set<std::string> shown = ButtonTexts(dialog.get());
        for (const std::string &wanted : c.Buttons)
            EXPECT_TRUE(shown.count(wanted)) << wanted << " in " << ::testing::PrintToString(shown);
        for (const char *english : {"Open", "Save", "Cancel", "Print"})
            EXPECT_FALSE(shown.count(english)) << english;
    }
}

TEST(CzechDialogsTest, EveryQuestionAnswersWithCzechButtons)
{
    // the library's boxes shown as the program shows them
    TQXMessageSinkGuard restore{TQXMessageSink()};
    InstallQtMessageSink();
    const struct {
        unsigned Flags;
        std::set<std::string> Buttons;
    } library[] = {
        {MB_OK | MB_ICONINFORMATION, {"OK"}},
        {MB_OKCANCEL, {"OK", "Storno"}},
        {MB_YESNO | MB_ICONQUESTION, {"Ano", "Ne"}},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {"Ano", "Ne", "Storno"}},
    };
    for (const auto &c : library)
        EXPECT_EQ(QuestionButtons([&] { QXMessageBox("Soubor již existuje."_cz, "Upozornění"_cz, c.Flags); }),
                  c.Buttons)
            << c.Flags;

    // Qt's own boxes, as some windows ask them
    EXPECT_EQ(QuestionButtons([] {
                  QMessageBox::question(nullptr, ToQString("Dotaz"), ToQString("Zrušit psaní e-mailové zprávy?"_cz),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
              }),
              (std::set<std::string>{"Ano", "Ne", "Storno"}));
    EXPECT_EQ(QuestionButtons([] { QMessageBox::information(nullptr, ToQString("Upozornění"_cz), ToQString("Hotovo")); }),
              (std::set<std::string>{"OK"}));
}
