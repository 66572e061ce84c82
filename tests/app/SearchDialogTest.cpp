/*
 * Drives the modal search dialog with simulated keys and clicks and records how it ended. A
 * zero-delay timer queues the steps, exec() blocks, and its event loop then runs them. The profile
 * text travels through a static pointer, set before the dialog is built and cleared after exec(),
 * so it does not outlive the caller's string.
 */
#include "MVyhledat.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcome {
    int Result = -1;
    QString Text;
    bool StillOpen = false;
};

// Runs the dialog modally; the steps act on it once it shows.
Outcome RunDialog(const std::function<void(TFVyhledat *)> &steps, QString *profile = nullptr)
{
    TFVyhledat::ProfileSearchText = profile;
    // Turns null if the dialog is deleted while the steps run, hence the check after them.
    QPointer<TFVyhledat> dialog = new TFVyhledat;
    Outcome out;
    QTimer::singleShot(0, [&] {
        steps(dialog);
        if (dialog) {
            out.StillOpen = dialog->isVisible();
            out.Text = dialog->SearchText();
            // Without this, exec() would not return for a dialog the steps left open.
            if (out.StillOpen)
                dialog->reject();
        }
    });
    out.Result = dialog->exec();
    TFVyhledat::ProfileSearchText = nullptr;
    return out;
}

TEST(SearchDialogTest, HandsOverTheTextAsTypedAndRefusesBlanks)
{
    QString profile;
    Outcome blank = RunDialog([](TFVyhledat *d) {
        QTest::keyClicks(d->Edit(), QStringLiteral("   "));
        d->SearchButton()->click();
    }, &profile);
    // The Rejected below comes from RunDialog closing the still open dialog, not from the click.
    EXPECT_TRUE(blank.StillOpen);
    EXPECT_EQ(blank.Result, QDialog::Rejected);
    EXPECT_TRUE(profile.isEmpty());

    Outcome found = RunDialog([](TFVyhledat *d) {
        EXPECT_EQ(d->focusWidget(), d->Edit());
        d->Edit()->insert(QStringLiteral(" Věcná hodnota "));
        QTest::keyClick(d->Edit(), Qt::Key_Return);
    }, &profile);
    EXPECT_EQ(found.Result, QDialog::Accepted);
    EXPECT_EQ(found.Text, QStringLiteral(" Věcná hodnota "));
    EXPECT_EQ(profile, QStringLiteral(" Věcná hodnota "));

    Outcome cancelled = RunDialog([](TFVyhledat *d) {
        QTest::keyClicks(d->Edit(), QStringLiteral("x"));
        d->CancelButton()->click();
    });
    EXPECT_EQ(cancelled.Result, QDialog::Rejected);
}

}  // namespace
