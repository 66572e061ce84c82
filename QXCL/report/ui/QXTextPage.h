// Pages that hold a rich text: the text editor frame the program hands in at start-up (rulers,
// the text store's "+" shortcuts, spelling, merge fields), a bare rich text where none is.
#pragma once

#include "QXHooks.h"

#include <cstdint>

class QWidget;
class TQXRichText;

// A frame owned by owner in parent whose rich text is bound to item (text receives it).
using TTextEditorFrameFactory = QWidget *(*)(QWidget *owner, QWidget *parent, const char *item, TQXRichText *&text);
TQXSeam<TTextEditorFrameFactory> &TextEditorFrameFactory();

// The editor frame (a bare rich text without one) in parent, bound to item; frame receives
// the outer widget.
TQXRichText *CreateTextEditor(QWidget *owner, QWidget *parent, const char *item, QWidget *&frame);
// Fills page with the editor bound to item; its rich text offers the stored texts of the
// text store's category context.
TQXRichText *FillTextPage(QWidget *owner, QWidget *page, const char *item, uint16_t context);
