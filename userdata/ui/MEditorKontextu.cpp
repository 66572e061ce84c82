/*
 * Edits the user's context texts through a window with a context list and one text box. The box
 * holds the texts of the context named in FShown; StoreTexts copies them into FDocument when the
 * box loses focus, when another context is chosen and before saving. FDocument is the in-memory
 * copy, and the file is written only by Confirm, which then reloads the contexts. A single window
 * is reached through WEditorKontextu.
 */
#include "MEditorKontextu.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MMainWindow.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXTextWrap.h"
#include "TextContexts.h"
#include "UserDataUi.h"
#include "volby.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFEditorKontextu *WEditorKontextu = nullptr;

TFEditorKontextu::TFEditorKontextu(const std::string &programDir, const std::string &fileName, QWidget *parent)
    : TToolWindow(parent), FDocument(std::make_unique<TKontextyEditor>(fileName))
{
    setWindowTitle(ToQString("Editor kontextových nabídek"_cz));
    Contexts = new QListWidget;
    Texts = new QPlainTextEdit;
    Texts->setEnabled(false);
    Texts->installEventFilter(this);
    OkButton = new QPushButton(QStringLiteral("OK"));
    CancelButton = new QPushButton(ToQString("Zrušit"_cz));
    auto *contexts = new QGroupBox(QStringLiteral(" Kontexty "));
    (new QVBoxLayout(contexts))->addWidget(Contexts);
    auto *texts = new QGroupBox(QStringLiteral(" Texty "));
    (new QVBoxLayout(texts))->addWidget(Texts);
    auto *groups = new QHBoxLayout;
    groups->addWidget(contexts, 1);
    groups->addWidget(texts, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
    resize(620, 380);

    // Rows are filled before the signal is connected; selecting row 0 afterwards then runs Choose,
    // which fills the box for the first time.
    for (const std::string &name : FillContextNames(BuiltInContexts(programDir)))
        Contexts->addItem(ToQString(TQXString(name)));
    connect(Contexts, &QListWidget::currentItemChanged, this, &TFEditorKontextu::Choose);
    connect(OkButton, &QPushButton::clicked, this, &TFEditorKontextu::Confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    if (Contexts->count() > 0)
        Contexts->setCurrentRow(0);
}

TFEditorKontextu::~TFEditorKontextu()
{
    // Cleared only if it still points here, so destroying another instance leaves the shared
    // pointer alone.
    if (WEditorKontextu == this)
        WEditorKontextu = nullptr;
}

bool TFEditorKontextu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Texts && event->type() == QEvent::FocusOut)
        StoreTexts();
    return TToolWindow::eventFilter(watched, event);
}

// Does nothing until a context has been shown, so the first Choose cannot store an empty box under
// an empty name.
void TFEditorKontextu::StoreTexts()
{
    if (FHasShown)
        FDocument->StoreTexts(FShown, FromQString(Texts->toPlainText()).ToAnsiString());
}

void TFEditorKontextu::Choose()
{
    // the box belongs to the context it was filled for: its lines go there first
    StoreTexts();
    const QListWidgetItem *item = Contexts->currentItem();
    FHasShown = item != nullptr;
    Texts->setEnabled(FHasShown);
    if (!FHasShown) {
        Texts->clear();
        return;
    }
    // Set after StoreTexts has used the old name; setting it earlier would file the old texts
    // under the new context.
    FShown = FromQString(item->text()).ToAnsiString();
    ShowPlainText(Texts, ToQString(TQXString(FDocument->TextsOf(FShown))));
}

bool TFEditorKontextu::Confirm()
{
    // The box may still have the focus here, so its latest text is taken explicitly before the
    // save.
    StoreTexts();
    std::string error;
    if (!FDocument->Save(&error)) {
        QXMessageBox(error.c_str(), "Chyba", MB_OK | MB_ICONERROR);
        return false;
    }
    ReloadKontexty();
    close();
    return true;
}

void InstallContextEditorCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("Editorkontextovchnabdek1Click"), [&w] {
        // Created on first use; later commands reuse the window until its destructor clears the
        // pointer.
        if (!WEditorKontextu)
            WEditorKontextu = new TFEditorKontextu(os::ProgramDataDir(),
                                                   GetKontextyFileName(QXToUtf8(GetUserDataDir())), &w);
        WEditorKontextu->ShowWindow();
    });
}
