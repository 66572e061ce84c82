#include "CommandFailure.h"

#include "Cp1250.h"
#include "QXException.h"
#include "QXMessageSink.h"

#include <new>

void ShowCommandFailure(std::exception_ptr error)
{
    const TQXString caption("Nastala výjimka"_cz);
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        ShowExceptionChain(e);
    } catch (const std::bad_alloc &) {
        QXMessageBox("Příkaz nebyl dokončen: pro jeho provedení není dost paměti."_cz, caption,
                     MB_OK | MB_ICONERROR | MB_TASKMODAL);
    } catch (const std::exception &e) {
        QXMessageBox(TQXString("Příkaz nebyl dokončen kvůli vnitřní chybě programu: "_cz) +
                         ShortOutsideText(TQXString(e.what())),
                     caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    } catch (...) {
        QXMessageBox("Příkaz nebyl dokončen kvůli neznámé chybě programu."_cz, caption,
                     MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
}

bool TValmeroApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // the event counts as handled: nothing else acts on a command that failed
        ShowCommandFailure(std::current_exception());
        return true;
    }
}
