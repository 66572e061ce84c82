// A scripted stand-in for the program's dialogs (IDialogs, QXDialogs.h): the answers a test
// queues are given in order, and every dialog asked is recorded with its caption and text.
// Constructing it installs it in the dialogs seam; destruction puts back the dialogs it found.
// The library's message boxes (QXMessageBox) reach it where the program's Qt sink is installed,
// or after TakeLibraryMessages.
//
// A notice (a box with only "OK") needs no answer and takes none. Any other dialog that finds no answer of its
// kind at the head of the queue fails the test and is answered as cancelled (IDNO for Yes/No,
// IDCANCEL, no file, Rejected), so a flow never hangs on a box nobody sees. A shown form
// (Show) is recorded and not shown.
//
// A double made for some kinds only (ScriptedDialogs files{DialogKind::File}) answers and records
// those; the others go to the dialogs it found, as before it came.
#pragma once

#include "QXDialogs.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

enum class DialogKind { Message, File, Folder, Date, Font, Color, Form, Shown };

struct AskedDialog {
    DialogKind Kind;
    // The message's, dialog's, font or colour dialog's caption; a form's object name.
    QString Caption;
    // The message's text; the start folder of a file or folder dialog; the colour shown (#rrggbb);
    // a form's title.
    QString Text;
    unsigned Flags = 0;
    TFileRequest File;
    QPointer<QWidget> Form;
    // What was answered: the button, the path chosen ("" when cancelled), the form's result.
    int Answer = 0;
    QString Chosen;
};

class ScriptedDialogs : public IDialogs {
public:
    // only: the kinds this double answers; empty: all.
    explicit ScriptedDialogs(std::initializer_list<DialogKind> only = {});
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // ---- answers, taken in order
    // The button of the next message: IDYES, IDNO, IDCANCEL or IDOK.
    ScriptedDialogs &Answer(int button);
    // filterIndex: the entry of the dialog's filter chosen with it (from 1); 0 leaves the one
    // the dialog showed.
    ScriptedDialogs &ChooseFile(const QString &path, int filterIndex = 0);
    ScriptedDialogs &ChooseFiles(const QStringList &paths);
    // The next file dialog is confirmed with the name it proposes (its folder and file name).
    ScriptedDialogs &ChooseProposed();
    ScriptedDialogs &ChooseFolder(const QString &folder);
    ScriptedDialogs &ChooseDate(const QDate &day);
    ScriptedDialogs &ChooseFont(const QFont &font);
    ScriptedDialogs &ChooseColor(const QColor &color);
    // The next file, folder, date, font, colour or form dialog is cancelled.
    ScriptedDialogs &Cancel();
    // The next modal form must be an F; act works in it as the user would. Its result is what
    // act returns, or for an act returning nothing, the form's result after it (accept() or
    // reject() called by act or by a button act clicked).
    template <class F, class Act>
    ScriptedDialogs &Form(Act act)
    {
        return Queue(DialogKind::Form, [&act](TAnswer &answer) {
            answer.Act = [act](QDialog &dialog) -> int {
                F *form = dynamic_cast<F *>(&dialog);
                if (!form)
                    return WrongForm(dialog);
                if constexpr (std::is_void_v<std::invoke_result_t<Act, F &>>) {
                    act(*form);
                    return dialog.result();
                } else {
                    return static_cast<int>(act(*form));
                }
            };
        });
    }

    // The library's message boxes come here too while the double lives; then the default sink
    // is put back (as TQXMessageSinkGuard does).
    void TakeLibraryMessages();

    // ---- what was asked
    const std::vector<AskedDialog> &Asked() const { return FAsked; }
    // The asked dialogs of one kind, in order.
    std::vector<AskedDialog> Asked(DialogKind kind) const;
    // The last form shown (Show) that is an F and still alive; null when none.
    template <class F>
    F *Shown() const
    {
        for (auto i = FAsked.rbegin(); i != FAsked.rend(); ++i)
            if (i->Kind == DialogKind::Shown)
                if (F *form = dynamic_cast<F *>(i->Form.data()))
                    return form;
        return nullptr;
    }
    // The requests of the file dialogs asked, in order.
    std::vector<TFileRequest> FileRequests() const;
    // Forgets what was asked so far (the answers queued stay).
    void ForgetAsked() { FAsked.clear(); }
    // The messages as "caption|text", in order.
    QStringList Messages() const;
    // Answers queued and not asked for.
    size_t Unused() const { return FQueue.size(); }

    int Message(QWidget *parent, const QString &caption, const QString &text, unsigned flags) override;
    bool ChooseFile(QWidget *parent, TFileRequest &request) override;
    QString ChooseFolder(QWidget *parent, const QString &caption, const QString &folder) override;
    QDate ChooseDate(QWidget *parent, const QString &caption, const QDate &shown) override;
    bool ChooseFont(QWidget *parent, const QString &caption, QFont &font) override;
    bool ChooseColor(QWidget *parent, const QString &caption, QColor &color) override;
    int RunModal(QDialog &form) override;
    void Show(QWidget &form) override;

private:
    struct TAnswer {
        explicit TAnswer(DialogKind kind) : Kind(kind) {}
        DialogKind Kind;
        int Button = 0;
        QStringList Paths;
        int FilterIndex = 0;
        bool Proposed = false;
        QDate Day;
        std::function<int(QDialog &)> Act;
        QFont Font;
        QColor Color;
        bool Cancel = false;
    };
    ScriptedDialogs &Queue(DialogKind kind, const std::function<void(TAnswer &)> &fill);
    // The head of the queue when it answers a dialog of kind; else the test fails (what names
    // the dialog) and there is no answer.
    std::optional<TAnswer> Take(DialogKind kind, const QString &what);
    static int WrongForm(QDialog &dialog);
    // A font or colour dialog: recorded with what it showed; take applies an answer that is not
    // a cancel and gives what was chosen.
    bool ChooseValue(DialogKind kind, const QString &caption, const QString &shown,
                     const std::function<QString(const TAnswer &)> &take);

    bool Answers(DialogKind kind) const { return FOnly.empty() || FOnly.contains(kind); }

    IDialogs *FPrevious;
    std::set<DialogKind> FOnly;
    bool FLibraryMessages = false;
    std::deque<TAnswer> FQueue;
    std::vector<AskedDialog> FAsked;
};

}  // namespace testsupport
