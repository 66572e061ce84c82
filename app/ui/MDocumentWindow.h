// TDocumentView: what the text and photo windows share, a widget of the main window's work
// area showing one document. Closing the window ends its document; a document deleted first
// detaches itself (DetachDocument).
#pragma once

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "QXQt.h"
#include "TextDocuments.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

template <class Interface, class Document> class TDocumentView : public QWidget, public Interface {
public:
    TDocumentView(Document *doc, QWidget *parent) : QWidget(parent), FDoc(doc)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~TDocumentView() override
    {
        if (FDoc && FDoc->Window == this)
            FDoc->Window = nullptr;
        // A window destroyed with the main window, not closed, must not stay in the registry
        // (nor as its active window) with its document.
        if (QXCLBasedApplication)
            QXCLBasedApplication->DeleteWnd(this);
    }
    TQXString GetCaption() const override { return FromQString(windowTitle()); }
    void SetCaption(const TQXString &caption) override { setWindowTitle(ToQString(caption)); }
    // As the work area shows it: its frame brought back and made the area's active window.
    void ShowWindow() override
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (!frame || !frame->mdiArea()) {
            show();
            raise();
            activateWindow();
            return;
        }
        show();
        // shown first in the state it was made in (a text window maximised), later as it was left
        if (frame->isMinimized())
            frame->showNormal();
        else if (frame->isHidden())
            frame->show();
        frame->mdiArea()->setActiveSubWindow(frame);
    }
    void DetachDocument() override { FDoc = nullptr; }

protected:
    // Whether the window may close; a window whose document can be unsaved asks here.
    virtual bool CloseQuery() { return true; }

    void closeEvent(QCloseEvent *event) override
    {
        if (!CloseQuery()) {
            event->ignore();
            return;
        }
        if (FDoc && FMainWindow && FDoc->Window == this) {
            FDoc->Window = nullptr;
            FMainWindow->ValApplication().DeleteDocWnd(this);
            FDoc = nullptr;
        }
        QWidget::closeEvent(event);
    }

    Document *FDoc;
};
