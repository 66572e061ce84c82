// The editing, tool and help commands of the main window.
#include "MToolCommands.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MCalc.h"
#include "MEditCommands.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXClipboard.h"
#include "QXDialogs.h"
#include "QXFormat.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "ShellTools.h"
#include "SpellChecker.h"
#include "WPQtDocument.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

// The desktop's opener tells that no viewer took the page only by its exit code, after the
// command has returned: the failure is then told by itself.
TQXSeam<std::function<bool(const QUrl &)>> OpenHelpUrl = [](const QUrl &url) {
    // Looked up at each call; without the command Qt's own opener is used and its answer is
    // returned directly.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Owned by the application, since the process has to live on after this function returns.
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        // Deletion is deferred because the process is still emitting its signal here; deleting it
        // at once would destroy the sender in the middle of the emission.
        process->deleteLater();
        if (code != 0 || status != QProcess::NormalExit)
            ShowToolMessage(FMainWindow, ToQString("Chyba"),
                            ToQString(HelpViewerFailedText(FromQString(url.toLocalFile()))), QMessageBox::Critical);
    });
    process->start(opener, {url.toString()});
    // True means only that the command started; a later failure is reported by the handler above.
    // A process that failed to start emits no finished signal, so that handler would not free it
    // and it is deleted here.
    if (process->waitForStarted())
        return true;
    delete process;
    return false;
};
// The started program runs independently of this one, so the result says whether it started and
// nothing about how it ended.
TQXSeam<std::function<bool(const QString &)>> StartProgram = [](const QString &program) {
    return QProcess::startDetached(program, {});
};

namespace {

// Ends with a slash, so callers append a bare file name.
QString ProgramFolder() { return QString::fromStdString(os::ProgramDataDir()) + QLatin1Char('/'); }

// Null when there is no active rich text or it is not a QTextEdit; callers have to test the
// result.
QTextEdit *ActiveText(TFMainWindow &w) { return qobject_cast<QTextEdit *>(w.ActiveRichText()); }

// The clipboard commands act on the control focused last, whatever kind of text it edits.
void Clipboard(TFMainWindow &w, const char *slot)
{
    QWidget *edit = w.ActiveEdit;
    // Only "paste" depends on what the clipboard offers; cut and copy go ahead regardless.
    if (!edit || (std::strcmp(slot, "paste") == 0 && !ClipboardOffersData()))
        return;
    // These three classes have slots of the same names but no common base that declares them, so
    // the slot is invoked by name and the string must match it exactly. A spin box has no such
    // slots itself; the command goes to the line edit inside it.
    if (qobject_cast<QLineEdit *>(edit) || qobject_cast<QTextEdit *>(edit) || qobject_cast<QPlainTextEdit *>(edit))
        QMetaObject::invokeMethod(edit, slot);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit))
        if (QLineEdit *line = spin->findChild<QLineEdit *>())
            QMetaObject::invokeMethod(line, slot);
}

void OpenHelp(TFMainWindow &w, const char *handler)
{
    // An unknown handler name does nothing. A missing file is told apart from a failing viewer by
    // testing the path first, as the opener would report both alike.
    const THelpTopic *topic = HelpTopicFor(handler);
    if (!topic)
        return;
    const QString path = ProgramFolder() + QString::fromLatin1(topic->File);
    if (!QFileInfo::exists(path))
        ShowToolMessage(&w, ToQString("Chyba"), ToQString(HelpMissingText(FromQString(path))), QMessageBox::Critical);
    else if (!OpenHelpUrl(QUrl::fromLocalFile(path)))
        ShowToolMessage(&w, ToQString("Chyba"), ToQString(HelpViewerFailedText(FromQString(path))),
                        QMessageBox::Critical);
}

// ---- colour buttons

struct TColourButton {
    // Name of the toolbar action, and also the stem of its widget action: "ToolButton12" leads to
    // "ToolButton12Widget".
    const char *Name;
    TColourMode Mode;
    // A picture number, not a colour: ColourOfPicture translates it, depending on the mode.
    int Picture;  // the colour shown first
};
const TColourButton kColourButtons[] = {
    {"ToolButton12", TColourMode::Text, 6},        // red text
    {"ToolButton13", TColourMode::Paragraph, 22},  // yellow paragraph
    {"ToolButton11", TColourMode::Highlight, 37},  // yellow highlight
};

QColor ColourOf(int colour)
{
    // The colour is packed with red in the highest of three bytes: 0xFF8000 gives red 255, green
    // 128, blue 0.
    const uint32_t rgb = WPColourRGB(colour);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QIcon Swatch(int colour, const QString &letter)
{
    QPixmap pm(20, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawText(QRect(0, 0, 20, 13), Qt::AlignCenter, letter);
    // Colour 0 stands for no colour and is drawn as an empty grey frame, the others as a filled
    // bar without outline.
    if (colour == 0)
        p.setPen(Qt::darkGray), p.setBrush(Qt::NoBrush);
    else
        p.setPen(Qt::NoPen), p.setBrush(ColourOf(colour));
    p.drawRect(1, 13, 17, 4);
    return QIcon(pm);
}

void ApplyColour(QTextEdit *edit, TColourMode mode, int colour)
{
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    if (mode == TColourMode::Paragraph) {
        QTextBlockFormat f;
        if (colour == 0)
            f.clearBackground();
        else
            f.setBackground(ColourOf(colour));
        // Merging can add or replace properties but not remove them: a format whose background was
        // cleared simply carries none, and the old one would survive. For colour 0 the block's
        // format is therefore read, cleared and set as a whole below.
        cursor.mergeBlockFormat(f);
        if (colour == 0) {
            QTextBlockFormat clear = cursor.blockFormat();
            clear.clearBackground();
            cursor.setBlockFormat(clear);
        }
        return;
    }
    // Merging cannot remove a character property either, so colour 0 is written as an explicit
    // value: the palette's text colour for text, an empty brush for the highlight.
    QTextCharFormat f;
    if (mode == TColourMode::Text)
        f.setForeground(colour == 0 ? QBrush(edit->palette().text()) : QBrush(ColourOf(colour)));
    else
        f.setBackground(colour == 0 ? QBrush(Qt::NoBrush) : QBrush(ColourOf(colour)));
    edit->mergeCurrentCharFormat(f);
}

void SetButtonPicture(QAction *action, TColourMode mode, int picture)
{
    // Indexed by the numeric value of TColourMode, so its order has to match the enum. The second
    // entry is written as UTF-8 bytes, which is why the letters are read with fromUtf8.
    static const char *const letters[] = {"A", "\xc2\xb6", "ab"};
    // This property is the one store of the button's current colour. It is set together with the
    // icon, so the colour shown and the colour applied agree.
    action->setProperty("Picture", picture);
    action->setIcon(Swatch(ColourOfPicture(mode, picture), QString::fromUtf8(letters[static_cast<int>(mode)])));
}

void InstallColourButtons(TFMainWindow &w)
{
    for (const TColourButton &b : kColourButtons) {
        QAction *action = w.Action(QString::fromLatin1(b.Name));
        if (!action)
            continue;
        const TColourMode mode = b.Mode;
        SetButtonPicture(action, mode, b.Picture);
        // The picture is read when the action fires, not when it is connected, so a colour picked
        // later in the tool window takes effect without a new connection.
        QObject::connect(action, &QAction::triggered, &w, [&w, action, mode] {
            ApplyColour(ActiveText(w), mode, ColourOfPicture(mode, action->property("Picture").toInt()));
        });
        // the drop-down part opens the tool window below the button
        QToolBar *bar = w.findChild<QToolBar *>(QStringLiteral("QXToolBar2"));
        // If the toolbar or the widget action is missing, the button still applies its colour but
        // gets no drop-down part.
        QAction *slot = bar ? bar->findChild<QAction *>(QString::fromLatin1(b.Name) + QStringLiteral("Widget")) : nullptr;
        auto *button = slot ? qobject_cast<QToolButton *>(bar->widgetForAction(slot)) : nullptr;
        if (!button)
            continue;
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The menu stays empty: it gives the button its arrow and supplies the aboutToShow signal,
        // which opens the tool window instead.
        auto *menu = new QMenu(button);
        button->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, &w, [&w, menu, button, action, mode] {
            // Both steps are queued because the menu is not open yet while aboutToShow is emitted.
            // It can be closed only once control is back in the event loop, and the modal tool
            // window is queued after that.
            QTimer::singleShot(0, menu, &QMenu::close);
            QTimer::singleShot(0, &w, [button, action, mode] {
                TToolWin tool(button);
                ShowToolWin(tool, static_cast<int>(mode), button);
                // Dismissing the window yields no value and changes nothing. After a choice the
                // picture is set before the trigger, since the triggered handler reads the colour
                // from it.
                if (const auto colour = ToolWinChoice(Dialogs().RunModal(tool))) {
                    SetButtonPicture(action, mode, ColourPicture(mode, *colour));
                    action->trigger();
                }
            });
        });
    }
}

// ---- zoom box

void InstallZoomBox(TFMainWindow &w)
{
    auto *box = w.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    if (!box)
        return;
    box->setInsertPolicy(QComboBox::NoInsert);  // a typed zoom is no new line of the list
    // activated is emitted for a choice by the user, not for a change of the index from code. The
    // index is checked against ZoomSteps because the lines of the box and the steps are separate
    // lists that have to run in parallel.
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), &w, [&w](int index) {
        const auto steps = ZoomSteps();
        if (QTextEdit *edit = ActiveText(w); edit && index >= 0 && index < static_cast<int>(steps.size()))
            SetRichTextZoom(edit, steps[static_cast<std::size_t>(index)]);
    });
    // Null when the box is not editable; typed zooms are then not handled.
    if (QLineEdit *line = box->lineEdit()) {
        QObject::connect(line, &QLineEdit::returnPressed, &w, [&w, line] {
            line->selectAll();
            const std::string text = FromQString(line->text()).ToCharPtr();
            int32_t number = 0;
            // number serves only to tell whether the text is an integer; the zoom itself comes
            // from TypedZoom. An integer that TypedZoom gives no value for is ignored without a
            // message.
            if (!TryStrToInt(text.c_str(), number)) {
                ShowToolMessage(&w, ToQString("Chyba"),
                                QStringLiteral("\"%1\" ").arg(line->text()) + ToQString("není platné celé číslo."_cz),
                                QMessageBox::Critical);
                return;
            }
            if (const auto zoom = TypedZoom(text))
                if (QTextEdit *edit = ActiveText(w))
                    SetRichTextZoom(edit, *zoom);
        });
    }
}

// ---- spelling

// Whether the character of a block is shown hidden text: a template command is no word.
bool ShownCommand(const QTextBlock &b, int offset)
{
    // Finds the first fragment that ends behind the character. Fragment positions count from the
    // start of the document and offset from the start of the block: with the block at 100 and
    // offset 5, a fragment at 100 of length 6 is the one, as 105 < 106.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (b.position() + offset < f.position() + f.length())
            return f.charFormat().property(WPHiddenCharProperty).isValid();
    }
    return false;
}

// Underlines unknown words in one text edit and remembers them. It is a child of the edit and is
// destroyed with it. The marks are extra selections, which are drawn over the text without
// altering the document, so marking neither enters the undo history nor sets off another check
// through textChanged.
class TSpellMarker : public QObject {
public:
    explicit TSpellMarker(QTextEdit *edit) : QObject(edit), FEdit(edit), FTimer(new QTimer(this))
    {
        setObjectName(QStringLiteral("SpellMarker"));
        // Each change restarts the single-shot timer, so the whole text is checked once typing has
        // paused for 300 ms, not at each keystroke.
        FTimer->setSingleShot(true);
        FTimer->setInterval(300);
        connect(FTimer, &QTimer::timeout, this, &TSpellMarker::Mark);
        connect(edit, &QTextEdit::textChanged, FTimer, qOverload<>(&QTimer::start));
        Mark();
    }
    void Mark()
    {
        QList<QTextEdit::ExtraSelection> marks;
        // Words and marks are rebuilt from nothing. With no dictionary open both end up empty,
        // which also removes marks set earlier.
        FWords.clear();
        TSpellChecker &spell = CzechSpellChecker();
        if (spell.IsOpen()) {
            QTextCharFormat format;
            format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            format.setUnderlineColor(Qt::red);
            for (QTextBlock b = FEdit->document()->begin(); b.isValid(); b = b.next()) {
                const QString text = b.text();
                int i = 0;
                // A word is an unbroken run of letters, so digits, hyphens and apostrophes
                // separate: "auto-moto 2x" is checked as "auto", "moto" and "x".
                while (i < text.size()) {
                    if (!text[i].isLetter()) {
                        ++i;
                        continue;
                    }
                    int j = i;
                    while (j < text.size() && text[j].isLetter())
                        ++j;
                    const QString word = text.mid(i, j - i);
                    // The walk through the fragments is made only for words the checker does not
                    // know, which keeps the common case short.
                    if (!spell.Check(word.toStdString()) && !ShownCommand(b, i)) {
                        QTextEdit::ExtraSelection s;
                        s.format = format;
                        s.cursor = QTextCursor(FEdit->document());
                        // Offsets within the block become document positions; moving on with
                        // KeepAnchor selects from the first letter to just behind the last.
                        s.cursor.setPosition(b.position() + i);
                        s.cursor.setPosition(b.position() + j, QTextCursor::KeepAnchor);
                        marks << s;
                        FWords << word;
                    }
                    i = j;
                }
            }
        }
        FEdit->setExtraSelections(marks);
    }
    // Unknown words in document order, one for each mark. Repeated words are kept, so the size is
    // the number of underlined places.
    QStringList FWords;

private:
    QTextEdit *FEdit;
    QTimer *FTimer;
};

// TSpellMarker has no Q_OBJECT, so its type cannot be told apart from a plain QObject here: the
// object name alone identifies it, and no other child of the edit may use that name.
TSpellMarker *MarkerOf(const QTextEdit *edit) { return edit->findChild<TSpellMarker *>(QStringLiteral("SpellMarker")); }

// Works on a copy of the cursor, so the user's caret and selection stay as they are. The selection
// is empty when no word is at the caret.
QTextCursor WordCursor(QTextEdit *edit)
{
    QTextCursor c = edit->textCursor();
    c.clearSelection();
    c.select(QTextCursor::WordUnderCursor);
    return c;
}

void RTFEditMenuItemClick(QTextEdit *edit, int tag, const QString &caption)
{
    // Null when the edit was destroyed while its menu was open, as the menu holds it through a
    // QPointer.
    if (!edit)
        return;
    auto *rich = dynamic_cast<TQXRichText *>(edit);
    switch (tag) {
    case 2: {
        // The caption is the replacement word itself. Its hotkey mark is removed first, and
        // inserting at a cursor with a selection replaces the selected word.
        QTextCursor c = WordCursor(edit);
        c.insertText(ToQString(RemoveHotkeyPrefix(FromQString(caption))));
        break;
    }
    case 3:
    case 4: {
        const std::string word = WordCursor(edit).selectedText().toStdString();
        // Skipping cannot fail here, while adding can and then reports its reason to the user.
        if (tag == 3) {
            CzechSpellChecker().Skip(word);
        } else {
            std::string error;
            if (!CzechSpellChecker().Add(word, &error))
                ShowToolMessage(edit, ToQString("Chyba"), QString::fromStdString(error), QMessageBox::Critical);
        }
        break;
    }
    case 10:
        if (rich)
            rich->Cut();
        else
            edit->cut();
        break;
    case 11: edit->copy(); break;
    case 12:
        if (ClipboardOffersData())
            edit->paste();
        break;
    case 20: {
        if (!rich)
            break;
        // The save format is switched for the whole step and put back below, whether or not the
        // selection gave a field name.
        const std::string saveFormat = rich->Text().GetSaveFormat();
        rich->Text().SetSaveFormat("ANSI");
        const std::string name = FieldNameOfSelection(rich->GetSelAsStr().ToCharPtr());
        if (!name.empty()) {
            edit->textCursor().removeSelectedText();
            // The selection was removed in the editor, but the field is inserted into the text
            // model. The edits have to be flushed before the model's position is read, or it would
            // refer to the text before the removal; RefreshView then brings the field back into
            // the editor.
            rich->FlushEdits();
            int32_t start = 0, length = 0;
            rich->GetModelSelection(start, length);
            rich->Text().SetCPPosition(start);
            rich->Text().InsertFieldAtCP(TQXString(name.c_str()));
            rich->RefreshView();
            rich->SetEdited();
        }
        rich->Text().SetSaveFormat(saveFormat);
        break;
    }
    default: break;
    }
    // Marks are renewed at once because skipping or adding a word changes the verdict without
    // changing the text, so the timer would not start.
    if (TSpellMarker *m = MarkerOf(edit))
        m->Mark();
}

// "Kontrola pravopisu": the text edited last checked at once; the user is told what was found,
// also when nothing was, and why nothing could be checked.
void SpellCheckCommand(TFMainWindow &w)
{
    QTextEdit *edit = ActiveText(w);
    if (!edit) {
        ShowToolMessage(&w, ToQString("Upozornění"_cz),
                        ToQString("Kontrolu pravopisu nelze provést: není vybrán žádný text. Klepněte do textu, který "
                                  "chcete zkontrolovat, a zvolte ji znovu."_cz),
                        QMessageBox::Information);
        return;
    }
    if (!CzechSpellChecker().IsOpen()) {
        ShowToolMessage(&w, ToQString("Chyba"),
                        ToQString("Kontrolu pravopisu nelze provést: český slovník není nainstalován."_cz),
                        QMessageBox::Warning);
        return;
    }
    AttachSpelling(edit);
    // Needed in addition to attaching: an edit that already has a marker is left alone by
    // AttachSpelling, and its last check may be older than the latest typing.
    MarkerOf(edit)->Mark();
    const QStringList words = MarkedWords(edit);
    if (words.isEmpty())
        ShowToolMessage(&w, ToQString("Kontrola pravopisu"),
                        ToQString("Kontrola pravopisu je dokončena. V textu nebyla nalezena žádná chyba."_cz),
                        QMessageBox::Information);
    else
        ShowToolMessage(
            &w, ToQString("Kontrola pravopisu"),
            ToQString("Kontrola pravopisu je dokončena. Neznámá slova jsou v textu podtržena (%1), opravit je lze "
                      "v místní nabídce textu:\n"_cz)
                    .arg(words.size()) +
                words.join(QStringLiteral(", ")),
            QMessageBox::Information);
}

// Rich texts take the spelling marks when they get the focus, and their context menu.
class TRichTextWatcher : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees the events of all objects and has to pick out rich
    // texts by a cast. Read-only texts get neither marks nor this menu.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *rich = dynamic_cast<TQXRichText *>(watched); rich && !rich->isReadOnly())
                AttachSpelling(rich);
        } else if (event->type() == QEvent::ContextMenu) {
            QWidget *w = qobject_cast<QWidget *>(watched);
            // The focus event reaches the rich text itself, but the context menu event arrives at
            // its viewport, so the parent is examined. Comparing with viewport() excludes other
            // child widgets.
            auto *rich = w ? dynamic_cast<TQXRichText *>(w->parentWidget()) : nullptr;
            if (rich && !rich->isReadOnly() && w == rich->viewport()) {
                auto *e = static_cast<QContextMenuEvent *>(event);
                // The caret moves to the click first, since CreateRTFEditMenu takes its word from
                // the caret.
                rich->setTextCursor(rich->cursorForPosition(e->pos()));
                std::unique_ptr<QMenu> menu(CreateRTFEditMenu(rich));
                menu->exec(e->globalPos());
                // Ends the handling here; passed on, the event would open the edit's standard menu
                // as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int RichTextZoom(const QTextEdit *edit)
{
    const auto *rich = dynamic_cast<const TQXRichText *>(edit);
    // Edits of other kinds have no zoom and count as 100 percent; SetRichTextZoom ignores them.
    return rich ? rich->GetZooming() : 100;
}

void SetRichTextZoom(QTextEdit *edit, int percent)
{
    if (auto *rich = dynamic_cast<TQXRichText *>(edit))
        rich->SetZooming(percent);
}

void AttachSpelling(QTextEdit *edit)
{
    // Can be called repeatedly: an edit gets one marker at most. The pointer is not kept because
    // the edit owns the marker and MarkerOf finds it again.
    if (!MarkerOf(edit))
        new TSpellMarker(edit);
}

QStringList MarkedWords(const QTextEdit *edit)
{
    const TSpellMarker *m = MarkerOf(edit);
    // Reports the last check without making a new one; an edit that never had a marker gives an
    // empty list.
    return m ? m->FWords : QStringList();
}

QMenu *CreateRTFEditMenu(QTextEdit *edit)
{
    // Lives on the stack, so it is valid for the call of BuildRTFEditMenu only. A null pointer in
    // its place tells that call that no dictionary is open.
    TSpellQuery spell;
    // the menu asks the main dictionary alone, as the marks ask all three
    spell.Check = [](const TQXString &w) { return CzechSpellChecker().CheckMain(ToQString(w).toStdString()); };
    spell.Suggest = [](const TQXString &w) {
        std::vector<TQXString> out;
        for (const std::string &s : CzechSpellChecker().Suggest(ToQString(w).toStdString()))
            out.push_back(FromQString(QString::fromStdString(s)));
        return out;
    };
    const QString word = WordCursor(edit).selectedText();
    const auto items = BuildRTFEditMenu(edit->textCursor().hasSelection(), FromQString(word),
                                        CzechSpellChecker().IsOpen() ? &spell : nullptr);
    auto *menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("QXPopupMenuRTFEdit"));
    for (const TRTFMenuItem &item : items) {
        if (item.Type == TRTFMenuItem::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(ToQString(item.Caption));
        a->setEnabled(item.Enabled);
        a->setData(item.Tag);
        // An item with tag 1 is shown but connected to nothing.
        if (item.Tag != 1) {
            const int tag = item.Tag;
            const QString caption = ToQString(item.Caption);
            // Guards against the edit being destroyed before the action fires: the pointer then
            // turns null and the click is ignored.
            QPointer<QTextEdit> target = edit;
            QObject::connect(a, &QAction::triggered, menu, [target, tag, caption] { RTFEditMenuItemClick(target, tag, caption); });
        }
    }
    return menu;
}

// Meant to run once for a window: a second call would connect the zoom box and colour buttons
// again and install another event filter. The handlers capture w by reference and look up the
// active edit when they run, so they follow the focus.
void InstallToolCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("BCutClick"), [&w] { Clipboard(w, "cut"); });
    w.SetHandler(QStringLiteral("BCopyClick"), [&w] { Clipboard(w, "copy"); });
    w.SetHandler(QStringLiteral("BPasteClick"), [&w] { Clipboard(w, "paste"); });
    // undo and redo of the rich text's own editor, not the library-wide stack
    w.SetHandler(QStringLiteral("UndoClick"), [&w] {
        QTextEdit *e = ActiveText(w);
        if (auto *rich = dynamic_cast<TQXRichText *>(e))
            rich->Undo();
        else if (e)
            e->undo();
    });
    w.SetHandler(QStringLiteral("RedoClick"), [&w] {
        QTextEdit *e = ActiveText(w);
        if (auto *rich = dynamic_cast<TQXRichText *>(e))
            rich->Redo();
        else if (e)
            e->redo();
    });
    w.SetHandler(QStringLiteral("SpellCheck"), [&w] { SpellCheckCommand(w); });
    w.SetHandler(QStringLiteral("Kalkulaka1Click"), [&w] { ShowCalculator(w.ActiveEdit); });
    w.SetHandler(QStringLiteral("Kalend1Click"), [&w] { ShowCalendar(w.ActiveEdit); });
    w.SetHandler(QStringLiteral("OprogramuClick"), [&w] {
        // Created at the first use and reused afterwards; the main window owns it.
        if (!WAbout)
            WAbout = new TFAbout(&w);
        Dialogs().RunModal(*WAbout);
    });
    for (const THelpTopic &t : HelpTopics()) {
        // The pointer is copied, not the text, so the handler name has to stay valid for as long
        // as the command can be called.
        const char *handler = t.Handler;
        w.SetHandler(QString::fromLatin1(handler), [&w, handler] { OpenHelp(w, handler); });
    }
    w.SetHandler(QStringLiteral("VzdalenaPomocClick"), [&w] {
        if (!StartProgram(ProgramFolder() + QStringLiteral("QuickHelp")))
            ShowToolMessage(
                &w, ToQString("Chyba"),
                ToQString("Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován."_cz),
                QMessageBox::Critical);
    });
    InstallZoomBox(w);
    InstallColourButtons(w);
    InstallEditCommands(w);
    // Being a child of the window, the watcher is destroyed with it, and Qt then drops it from the
    // application's filters.
    qApp->installEventFilter(new TRichTextWatcher(&w));
}
