// A document and a document window standing in for the program's own (appraisal, text and
// picture documents and their windows), so the code that handles documents is tested without
// them. Header only: the targets that include it link the controls library.
#pragma once

#include "QXAppStatus.h"
#include "QXDocument.h"

#include <memory>

namespace testsupport {

// A document window as the application status sees it: the caption kept, each show counted.
class TTestWindow : public TQXAppWindow {
public:
    TTestWindow() = default;
    explicit TTestWindow(const TQXString &caption) : Caption(caption) {}
    TQXString GetCaption() const override { return Caption; }
    void SetCaption(const TQXString &caption) override { Caption = caption; }
    void ShowWindow() override { ++ShowCount; }

    TQXString Caption;
    int ShowCount = 0;
};

// Content: one text in its stream form, so a damaged length is caught by the reader. Each
// class name (`Name`, e.g. "TQXReview") is a class of its own, registered by Register().
template <const char *const *Name>
class TTestDocument : public TQXDocument {
public:
    static inline TQXClassDesc *class_desc = nullptr;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    static TQXBasic *Create() { return new TTestDocument; }
    static TQXBasic *Copy(const TQXBasic *) { return new TTestDocument; }
    // Registers the class under its name once (the document base first).
    static void Register()
    {
        RegisterQXDocument();
        if (!class_desc)
            class_desc = TQXClass::RegistryClass(*Name, "TQXDocument", Create, Copy);
    }

    void Write(TStream &stream) const override { Text.Write(stream); }
    void Read(TStream &stream) override
    {
        if (OnRead)
            OnRead();
        Text.Read(stream);
    }
    TQXAppWindow *CreateWindow() override
    {
        if (MakeWindow)
            return MakeWindow();
        FWindow = std::make_unique<TTestWindow>();
        return FWindow.get();
    }
    TTestWindow *TestWindow() const { return FWindow.get(); }

    TQXString Text;
    // Another window (a real form, which Qt owns; none at all), and a look at the screen
    // while the document reads. Set for one test and put back.
    static inline TQXAppWindow *(*MakeWindow)() = nullptr;
    static inline void (*OnRead)() = nullptr;

private:
    std::unique_ptr<TTestWindow> FWindow;
};

}  // namespace testsupport
