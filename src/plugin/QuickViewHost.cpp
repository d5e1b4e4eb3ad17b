#include "plugin/QuickViewHost.h"

#include <QPointer>

#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"
#include "plugin/ListerSession.h"
#include "plugin/PluginTrace.h"
#include "windows/main/CommandEndpoint.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv {

TAShowQuiqForm* OpenQuickView(QWidget* parentWin, const std::string& fileName) {
    TInstanceRecord* record = SessionRecord();
    if (record) record->SetMode(pmQuickView);
    TAShowQuiqForm* view = CreateQuickView(parentWin, fileName);
    std::string error;
    std::unique_ptr<TCommandServer> server = TCommandServer::Create(wkQuickView, &error);
    if (!server) PluginTrace("quick view endpoint: " + error);
    const std::uint32_t id = server ? server->Id() : 0;
    const QPointer<TAShowQuiqForm> guard(view);
    auto* endpoint = new TCommandEndpoint(
        std::move(server),
        [guard](std::int32_t code, std::int32_t param, const std::string&) {
            return guard && guard->QuickCommand(code, param);
        },
        view);
    AddQuickView(view, id);

    view->OnEngineReady = [id](TAShowQuiqForm&) {
        if (TInstanceRecord* r = SessionRecord()) {
            r->SetMode(pmQuickView);
            if (id != 0) r->SetPlayerWnd(id);
        }
    };
    view->OnStopped = [id, endpoint](TAShowQuiqForm&) {
        // Others no longer reach it, and the record no longer names it (unless another player
        // took its place meanwhile).
        endpoint->Close();
        if (TInstanceRecord* r = SessionRecord()) r->ClearPlayerWnd(id);
    };
    // A close asked by a request (another process) or by a key: the file manager still holds
    // the widget and closes the quick view itself later, which then finds it gone.
    view->OnCloseRequest = [](TAShowQuiqForm& v) {
        v.StopVideo();
        v.hide();
        v.deleteLater();
    };
    PluginTrace("quick view " + fileName);
    return view;
}

void CloseQuickView(TAShowQuiqForm* view) {
    if (!view) return;
    view->StopVideo();
    delete view;
}

} // namespace qv
