// A wait window that writes down what it is told, installed through the factory seam for as
// long as the recorder lives (the test's hook guard puts the factory back).
#pragma once

#include "DataModuleDPN.h"
#include "HookGuard.h"
#include "QXHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class RecordingWaitWindows {
public:
    // One line per call: "texts <message>|<caption>", "message …", "percent …", "show",
    // "hide", "repaint", "modal <ms>", "percent visible 0/1"; each window's lines start with
    // "new".
    std::vector<std::string> Log;
    int Alive = 0;

    RecordingWaitWindows()
    {
        DpnWaitWindowFactory.Set([this] { return std::unique_ptr<IDpnWaitWindow>(new Window(*this)); });
    }

    std::string Joined() const
    {
        std::string out;
        for (const std::string &line : Log)
            out += (out.empty() ? "" : "\n") + line;
        return out;
    }

private:
    class Window final : public IDpnWaitWindow {
    public:
        explicit Window(RecordingWaitWindows &owner) : FOwner(owner)
        {
            ++FOwner.Alive;
            FOwner.Log.push_back("new");
        }
        ~Window() override { --FOwner.Alive; }
        void SetTexts(const TQXString &message, const TQXString &caption) override
        {
            FOwner.Log.push_back("texts " + QXToUtf8(message) + "|" + QXToUtf8(caption));
        }
        void SetMessage(const TQXString &message) override { FOwner.Log.push_back("message " + QXToUtf8(message)); }
        void SetPercentVisible(bool visible) override
        {
            FOwner.Log.push_back(std::string("percent visible ") + (visible ? "1" : "0"));
        }
        void SetPercent(const TQXString &text) override { FOwner.Log.push_back("percent " + QXToUtf8(text)); }
        void FormStaticShow() override { FOwner.Log.push_back("show"); }
        void FormStaticHide() override { FOwner.Log.push_back("hide"); }
        void Repaint() override { FOwner.Log.push_back("repaint"); }
        void ShowModalFor(uint32_t interval) override { FOwner.Log.push_back("modal " + std::to_string(interval)); }

    private:
        RecordingWaitWindows &FOwner;
    };

    HookGuard FGuard;
};

}  // namespace testsupport
