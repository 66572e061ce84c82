// TFTextEditorFrame: the rich-text editing frame of the text windows: one data-bound rich
// text with its context menu and spelling, page set-up from the options, a read-only switch,
// the text store's shortcuts typed with "+", and the values of mail-merge fields.
#pragma once

#include "QXViewOptions.h"
#include "RPFrame.h"

#include <cstdint>
#include <string>

class QMenu;
class TQXRichText;
class TWPRuler;

// The options an editable text shows and a read-only one does not.
inline constexpr uint32_t kEditingViewOptions = wpShowGridlines | wpShowCR | wpShowFF | wpShowNL | wpShowSPC |
                                                wpShowHardSPC | wpShowTAB | wpShowInvisibleText;

class TFTextEditorFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFTextEditorFrame(QWidget *owner, QWidget *parent = nullptr);
    ~TFTextEditorFrame() override;

    TQXRichText *QXRichText1;
    // Rulers in centimetres: above the text always, at its left in full layout only.
    TWPRuler *WPRuler1;
    TWPRuler *WPVertRuler1;

    // Margins from the options' page group, layout mode from "Format stranky".
    void ApplyPageSettings();
    // Read-only: no marks of paragraphs, breaks, blanks, tabs, grid lines or hidden text;
    // editable: all of them again. The view shows paragraph marks, blanks and tabs while one
    // of their options is on (the control's formatting marks, Ctrl+W). Hidden text is on
    // yellow while editable, on white when read-only.
    void SetReadOnly(bool readOnly);
    // The rich text's view options.
    uint32_t ViewOptions() const;
    void SetViewOptions(uint32_t options);

    // The word before the cursor as a shortcut of the text store (the rich text's context or
    // a general text): replaced by the stored text; false when it is none.
    bool ExpandShortcut();
    // The context menu at the cursor, rebuilt at every pop-up; owned by the caller.
    QMenu *CreatePopupMenu();
    // The value of a mail-merge field of this frame's text (contents unchanged when the frame
    // has no data and the name is none of the fixed ones).
    void MailMergeGetText(const TQXString &name, TQXString &contents);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutModeChanged();
};

// Background of hidden text (the template commands) in an editable frame.
inline constexpr int64_t kHiddenTextBackground = 0xFFE793;

// The one spell check of the program's rich texts: false when no dictionary takes the word.
// What keeps the check from working is told once per process; then it stays silent.
bool CheckSpelling(const std::string &word);
// Tells (once) why spelling cannot work as it should; the frames call it before they check.
void TellSpellingProblem();
