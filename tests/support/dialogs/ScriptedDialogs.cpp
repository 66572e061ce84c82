/*
 * Answers the program's dialogs from a queue the test fills beforehand and logs what was asked.
 * The scripting calls append to the queue through one helper; each dialog override first checks
 * whether its kind is covered, passes it to the previous dialogs if not, and otherwise logs it.
 * Notices and shown forms take nothing from the queue. A dialog that does not fit the head of the
 * queue fails the test but lets it run on as if cancelled. Doubles that overlap must be destroyed
 * in reverse order, since each puts back the dialogs it found.
 */
#include "ScriptedDialogs.h"

#include "QXQt.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char *KindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return "message";
    case DialogKind::File:
        return "file dialog";
    case DialogKind::Folder:
        return "folder dialog";
    case DialogKind::Date:
        return "calendar";
    case DialogKind::Font:
        return "font dialog";
    case DialogKind::Color:
        return "colour dialog";
    case DialogKind::Form:
        return "modal form";
    case DialogKind::Shown:
        return "shown form";
    }
    return "?";
}

// The answer of a dialog nobody answered: as if cancelled.
int CancelButton(unsigned flags)
{
    // The mask drops the icon and default-button bits, so only the set of buttons decides. Yes/No
    // has no Cancel button, hence IDNO.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

}  // namespace

// The previous dialogs are read from the seam before Set replaces them. They are not owned here
// and must outlive this object.
ScriptedDialogs::ScriptedDialogs(std::initializer_list<DialogKind> only) : FPrevious(*DialogsSeam()), FOnly(only)
{
    DialogsSeam().Set(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // The sink captures this, so it must be gone before the object is. A double that never took
    // the library's messages leaves the sink alone.
    if (FLibraryMessages)
        SetQXMessageSink({});
    DialogsSeam().Set(FPrevious);
}

void ScriptedDialogs::TakeLibraryMessages()
{
    FLibraryMessages = true;
    // The sink gets the text first, while Message wants the caption first. Going through Message
    // also applies the filter by kind, so a double that does not cover messages passes these on as
    // well.
    SetQXMessageSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
        return Message(nullptr, ToQString(caption), ToQString(text), flags);
    });
}

QStringList ScriptedDialogs::Messages() const
{
    QStringList out;
    for (const AskedDialog &a : FAsked)
        if (a.Kind == DialogKind::Message)
            out << a.Caption + QLatin1Char('|') + a.Text;
    return out;
}

// fill runs before this returns, so the callers' lambdas may capture their arguments by reference.
ScriptedDialogs &ScriptedDialogs::Queue(DialogKind kind, const std::function<void(TAnswer &)> &fill)
{
    TAnswer answer(kind);
    fill(answer);
    FQueue.push_back(std::move(answer));
    return *this;
}

ScriptedDialogs &ScriptedDialogs::Answer(int button)
{
    return Queue(DialogKind::Message, [&](TAnswer &a) { a.Button = button; });
}

ScriptedDialogs &ScriptedDialogs::ChooseFile(const QString &path, int filterIndex)
{
    return Queue(DialogKind::File, [&](TAnswer &a) {
        a.Paths = {path};
        a.FilterIndex = filterIndex;
    });
}

ScriptedDialogs &ScriptedDialogs::ChooseProposed()
{
    // Only a flag is stored, because the proposed folder and name are known only when the dialog
    // is asked.
    return Queue(DialogKind::File, [](TAnswer &a) { a.Proposed = true; });
}

ScriptedDialogs &ScriptedDialogs::ChooseFiles(const QStringList &paths)
{
    return Queue(DialogKind::File, [&](TAnswer &a) { a.Paths = paths; });
}

ScriptedDialogs &ScriptedDialogs::ChooseFolder(const QString &folder)
{
    return Queue(DialogKind::Folder, [&](TAnswer &a) { a.Paths = {folder}; });
}

ScriptedDialogs &ScriptedDialogs::ChooseDate(const QDate &day)
{
    return Queue(DialogKind::Date, [&](TAnswer &a) { a.Day = day; });
}

ScriptedDialogs &ScriptedDialogs::ChooseFont(const QFont &font)
{
    return Queue(DialogKind::Font, [&](TAnswer &a) { a.Font = font; });
}

ScriptedDialogs &ScriptedDialogs::ChooseColor(const QColor &color)
{
    return Queue(DialogKind::Color, [&](TAnswer &a) { a.Color = color; });
}

// The kind Form is a placeholder: Take tests the Cancel flag before it looks at the kind. A
// failure text that names this entry still calls it a modal form.
ScriptedDialogs &ScriptedDialogs::Cancel()
{
    // a cancel answers whichever choice or form comes next
    return Queue(DialogKind::Form, [](TAnswer &a) { a.Cancel = true; });
}

std::vector<TFileRequest> ScriptedDialogs::FileRequests() const
{
    std::vector<TFileRequest> out;
    for (const AskedDialog &a : FAsked)
        if (a.Kind == DialogKind::File)
            out.push_back(a.File);
    return out;
}

std::vector<AskedDialog> ScriptedDialogs::Asked(DialogKind kind) const
{
    std::vector<AskedDialog> out;
    for (const AskedDialog &a : FAsked)
        if (a.Kind == kind)
            out.push_back(a);
    return out;
}

std::optional<ScriptedDialogs::TAnswer> ScriptedDialogs::Take(DialogKind kind, const QString &what)
{
    if (!FQueue.empty()) {
        const TAnswer &head = FQueue.front();
        // A cancel fits every kind but a message; any other entry must match exactly. On a
        // mismatch the entry stays: with Answer(IDYES) at the head, a file dialog fails, and the
        // next question still gets IDYES.
        if (head.Cancel ? kind != DialogKind::Message : head.Kind == kind) {
            // The answer is moved out first, since pop_front destroys the element that head refers
            // to.
            TAnswer answer = std::move(FQueue.front());
            FQueue.pop_front();
            return answer;
        }
    }
    // ADD_FAILURE does not end the test, so the caller must handle the empty result.
    ADD_FAILURE() << "a " << KindName(kind) << " nobody scripted: " << what.toStdString()
                  << (FQueue.empty() ? std::string(" (no answer left)")
                                     : std::string(" (the next answer is for a ") + KindName(FQueue.front().Kind) + ")");
    return std::nullopt;
}

int ScriptedDialogs::WrongForm(QDialog &dialog)
{
    // Reached from the act that Form builds, when the dialog is not of the type the test named.
    // The answer has already left the queue by then.
    ADD_FAILURE() << "the modal form " << dialog.objectName().toStdString() << " is not the one scripted";
    return QDialog::Rejected;
}

int ScriptedDialogs::Message(QWidget *parent, const QString &caption, const QString &text, unsigned flags)
{
    if (!Answers(DialogKind::Message))
        return FPrevious->Message(parent, caption, text, flags);
    AskedDialog asked{DialogKind::Message, caption, text, flags, {}, {}, IDOK, {}};
    // A box with only "OK" leaves nothing to choose, so the IDOK set above stands and the queue is
    // untouched.
    if ((flags & MB_TYPEMASK) != MB_OK) {
        const auto answer = Take(DialogKind::Message, caption + QStringLiteral(": ") + text);
        asked.Answer = answer ? answer->Button : CancelButton(flags);
    }
    FAsked.push_back(asked);
    return asked.Answer;
}

bool ScriptedDialogs::ChooseFile(QWidget *parent, TFileRequest &request)
{
    if (!Answers(DialogKind::File))
        return FPrevious->ChooseFile(parent, request);
    // The request is copied before the answer changes it, so FileRequests shows what the program
    // asked for, not what was chosen.
    AskedDialog asked{DialogKind::File, request.Title, request.Folder, 0, request, {}, 0, {}};
    const auto answer = Take(DialogKind::File, request.Title);
    QStringList paths;
    // A folder "/tmp/a" with the file name "b.txt" gives "/tmp/a/b.txt".
    if (answer && !answer->Cancel)
        paths = answer->Proposed ? QStringList{request.Folder + QLatin1Char('/') + request.FileName} : answer->Paths;
    // An answer without paths counts as cancelled and leaves the request unchanged. Paths exist
    // only when an answer was taken, so answer can be dereferenced in the block below.
    const bool chosen = !paths.isEmpty();
    if (chosen) {
        request.ChosenFiles = paths;
        request.Chosen = paths.first();
        if (answer->FilterIndex > 0)
            request.FilterIndex = answer->FilterIndex;
        asked.Chosen = request.Chosen;
    }
    FAsked.push_back(asked);
    return chosen;
}

QString ScriptedDialogs::ChooseFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    if (!Answers(DialogKind::Folder))
        return FPrevious->ChooseFolder(parent, caption, folder);
    AskedDialog asked{DialogKind::Folder, caption, folder, 0, {}, {}, 0, {}};
    // value(0) gives an empty string for an empty list, which the caller sees as a cancel.
    if (const auto answer = Take(DialogKind::Folder, caption); answer && !answer->Cancel)
        asked.Chosen = answer->Paths.value(0);
    FAsked.push_back(asked);
    return asked.Chosen;
}

QDate ScriptedDialogs::ChooseDate(QWidget *parent, const QString &caption, const QDate &shown)
{
    if (!Answers(DialogKind::Date))
        return FPrevious->ChooseDate(parent, caption, shown);
    AskedDialog asked{DialogKind::Date, caption, shown.toString(Qt::ISODate), 0, {}, {}, 0, {}};
    // A default QDate is invalid and prints as an empty string, so a cancel is logged with an
    // empty Chosen.
    QDate day;
    if (const auto answer = Take(DialogKind::Date, caption); answer && !answer->Cancel)
        day = answer->Day;
    asked.Chosen = day.toString(Qt::ISODate);
    FAsked.push_back(asked);
    return day;
}

// Shared by fonts and colours, which differ only in how an answer is applied. take runs only for a
// real answer, so a cancel leaves the caller's value as it was.
bool ScriptedDialogs::ChooseValue(DialogKind kind, const QString &caption, const QString &shown,
                                  const std::function<QString(const TAnswer &)> &take)
{
    AskedDialog asked{kind, caption, shown, 0, {}, {}, 0, {}};
    const auto answer = Take(kind, caption);
    const bool chosen = answer && !answer->Cancel;
    if (chosen)
        asked.Chosen = take(*answer);
    FAsked.push_back(asked);
    return chosen;
}

bool ScriptedDialogs::ChooseFont(QWidget *parent, const QString &caption, QFont &font)
{
    if (!Answers(DialogKind::Font))
        return FPrevious->ChooseFont(parent, caption, font);
    // The family shown is passed as a string before the lambda overwrites font, so the log keeps
    // both the old and the new one.
    return ChooseValue(DialogKind::Font, caption, font.family(), [&font](const TAnswer &answer) {
        font = answer.Font;
        return font.family();
    });
}

bool ScriptedDialogs::ChooseColor(QWidget *parent, const QString &caption, QColor &color)
{
    if (!Answers(DialogKind::Color))
        return FPrevious->ChooseColor(parent, caption, color);
    return ChooseValue(DialogKind::Color, caption, color.name(), [&color](const TAnswer &answer) {
        color = answer.Color;
        return color.name();
    });
}

int ScriptedDialogs::RunModal(QDialog &form)
{
    if (!Answers(DialogKind::Form))
        return FPrevious->RunModal(form);
    // recorded before the act, which may itself ask (a question inside the form)
    const size_t at = FAsked.size();
    FAsked.push_back({DialogKind::Form, form.objectName(), form.windowTitle(), 0, {}, &form, 0, {}});
    int result = QDialog::Rejected;
    // The form's answer leaves the queue before its act runs, so a question asked inside the form
    // finds the next entry: queue Form first, then Answer(IDYES).
    if (const auto answer = Take(DialogKind::Form, form.objectName()); answer && !answer->Cancel)
        result = answer->Act(form);
    // An index is used because dialogs asked inside the act may grow FAsked and move its elements.
    // The act must not call ForgetAsked, or the index would point past the end.
    FAsked[at].Answer = result;
    return result;
}

void ScriptedDialogs::Show(QWidget &form)
{
    if (!Answers(DialogKind::Shown)) {
        FPrevious->Show(form);
        return;
    }
    // Form is a QPointer, which turns null when the widget is destroyed, so Shown can pass over
    // dead forms.
    FAsked.push_back({DialogKind::Shown, form.objectName(), form.windowTitle(), 0, {}, &form, 0, {}});
}

}  // namespace testsupport
