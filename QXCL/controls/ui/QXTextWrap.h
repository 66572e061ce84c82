// Qt breaks a word longer than its line by looking for the word's end again on every line, so
// the layout of one word takes time growing with its square: 200 000 letters without a space
// take seconds, a megabyte minutes. A text holding such a word breaks its lines anywhere.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextOption>

class QTextDocument;

// Longer than any word a line could take whole: only pasted or foreign data holds one.
inline constexpr int kRunawayWord = 10000;

bool HasRunawayWord(QStringView text);
bool HasRunawayWord(const QTextDocument &doc);
QTextOption::WrapMode WordWrapFor(const QTextDocument &doc);

// Keeps the document breaking its lines anywhere while it holds a runaway word, and between
// words again once none is left; the switch comes before the change is laid out. Every text
// control of the program gets it when it is first polished; a control that keeps its own rule
// sets the property below.
void KeepLongWordsLinear(QTextDocument *doc);
// Qt lays a text that replaces a control's whole text out before it tells of the change: such a
// text goes through here.
void PrepareWordWrap(QTextDocument *doc, QStringView text);
template <class TEdit> void ShowPlainText(TEdit *edit, const QString &text)
{
    PrepareWordWrap(edit->document(), text);
    edit->setPlainText(text);
}
inline constexpr char kOwnsLongWordWrap[] = "valmeroOwnsLongWordWrap";
